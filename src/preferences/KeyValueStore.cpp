/*
 * Implements the typed key-value interface twice: over a QSettings file, and over a hash that also
 * logs the keys it is asked for. SettingsStore picks one of the two in its constructor and then
 * forwards each typed call to `values`, so callers see no difference. `settings` stays null in the
 * in-memory case, and sync() goes by that. Conversion is left to QVariant in both.
 */
#include "preferences/KeyValueStore.h"

#include "document/RegularFile.h"

#include <QDebug>
#include <QDir>
#include <QStandardPaths>

namespace {
// Reads and writes through QSettings, one typed value per key.
class QSettingsAccess : public KeyValueStore {
public:
    explicit QSettingsAccess(QSettings& settings) : settings(settings) {}
    qint64 integerForKey(const QString& key) const override {
        // An absent key gives an invalid QVariant, which converts to 0, and so does text that is
        // not a number. A caller that must tell a stored 0 from no value has to ask contains().
        return settings.value(key).toLongLong();
    }
    bool boolForKey(const QString& key) const override { return settings.value(key).toBool(); }
    QString stringForKey(const QString& key) const override {
        return settings.value(key).toString();
    }
    void setIntegerValue(const QString& key, qint64 value) override {
        settings.setValue(key, value);
    }
    void setBoolValue(const QString& key, bool value) override { settings.setValue(key, value); }
    void setStringValue(const QString& key, const QString& value) override {
        settings.setValue(key, value);
    }
    bool contains(const QString& key) const override { return settings.contains(key); }

private:
    // Not owned. The QSettings must outlive this object, which SettingsStore arranges by the order
    // of its members.
    QSettings& settings;
};
} // namespace

SettingsStore::SettingsStore() : SettingsStore(userFile()) {}

SettingsStore::SettingsStore(const QString& iniFile) {
    QString what;
    // Tested before a QSettings exists for the path. Returning with `settings` still null is what
    // marks the store as memory-only.
    if (RegularFile::existsAsOtherKind(iniFile, &what)) {
        qWarning().noquote() << "The settings file" << QDir::toNativeSeparators(iniFile)
                             << "could not be opened." << what
                             << "The preferences are not kept after Quarnix quits.";
        values = std::make_unique<MemoryStore>();
        return;
    }
    settings = std::make_unique<QSettings>(iniFile, QSettings::IniFormat);
    // The accessor keeps a reference to *settings, so `settings` must be set first and not be
    // replaced while `values` lives.
    values = std::make_unique<QSettingsAccess>(*settings);
}

// Members go in reverse order of declaration: `values` first, then the `settings` it refers to.
// Swapping the two declarations would break that.
SettingsStore::~SettingsStore() = default;

QString SettingsStore::userFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/FernLark/Quarnix.conf");
}

qint64 SettingsStore::integerForKey(const QString& key) const {
    return values->integerForKey(key);
}

bool SettingsStore::boolForKey(const QString& key) const {
    return values->boolForKey(key);
}

QString SettingsStore::stringForKey(const QString& key) const {
    return values->stringForKey(key);
}

void SettingsStore::setIntegerValue(const QString& key, qint64 value) {
    values->setIntegerValue(key, value);
}

void SettingsStore::setBoolValue(const QString& key, bool value) {
    values->setBoolValue(key, value);
}

void SettingsStore::setStringValue(const QString& key, const QString& value) {
    values->setStringValue(key, value);
}

bool SettingsStore::contains(const QString& key) const {
    return values->contains(key);
}

void SettingsStore::sync() {
    if (settings)
        settings->sync();
}

qint64 MemoryStore::integerForKey(const QString& key) const {
    // The log is an ordinary member, so this const read casts constness away to append to it.
    // Reads of absent keys are logged too.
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
    // Writing a key again replaces its value but logs it once more: writes to a, b, a leave two
    // values and three log entries.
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
