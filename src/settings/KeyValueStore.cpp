/*
 * Reads and writes typed values by key, either through QSettings or in a container held in memory.
 * Both kinds hold variants and convert on reading, so a missing key reads as 0, false or an empty
 * string rather than failing. The memory store also logs the key of each typed read and write, in
 * call order.
 */
#include "settings/KeyValueStore.h"

SettingsStore::SettingsStore()
    : settings(std::make_unique<QSettings>(QStringLiteral("FernLark"), QStringLiteral("Quarnix"))) {
}

SettingsStore::SettingsStore(const QString& iniFile)
    : settings(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

// An INI file hands values back as text, so the conversion also parses: "42" gives 42, and text
// that is no number gives 0. Only contains() tells a stored 0 from a missing key.
qint64 SettingsStore::integerForKey(const QString& key) const {
    return settings->value(key).toLongLong();
}

bool SettingsStore::boolForKey(const QString& key) const {
    return settings->value(key).toBool();
}

QString SettingsStore::stringForKey(const QString& key) const {
    return settings->value(key).toString();
}

void SettingsStore::setIntegerValue(const QString& key, qint64 value) {
    settings->setValue(key, value);
}

void SettingsStore::setBoolValue(const QString& key, bool value) {
    settings->setValue(key, value);
}

void SettingsStore::setStringValue(const QString& key, const QString& value) {
    settings->setValue(key, value);
}

bool SettingsStore::contains(const QString& key) const {
    return settings->contains(key);
}

// Writes pending changes out and takes in those other processes have made.
void SettingsStore::sync() {
    settings->sync();
}

qint64 MemoryStore::integerForKey(const QString& key) const {
    // The log grows even in a const read, hence the cast; the key is noted whether or not it has a
    // value, and again on each repeat.
    const_cast<MemoryStore*>(this)->readKeys.append(key);
    return values.value(key).toLongLong();
}

bool MemoryStore::boolForKey(const QString& key) const {
    const_cast<MemoryStore*>(this)->readKeys.append(key);
    return values.value(key).toBool();
}

QString MemoryStore::stringForKey(const QString& key) const {
    const_cast<MemoryStore*>(this)->readKeys.append(key);
    return values.value(key).toString();
}

void MemoryStore::setIntegerValue(const QString& key, qint64 value) {
    values.insert(key, value);
    writtenKeys.append(key);
}

void MemoryStore::setBoolValue(const QString& key, bool value) {
    values.insert(key, value);
    writtenKeys.append(key);
}

void MemoryStore::setStringValue(const QString& key, const QString& value) {
    values.insert(key, value);
    writtenKeys.append(key);
}
