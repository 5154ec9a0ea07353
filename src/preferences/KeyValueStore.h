#pragma once

#include <QHash>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

// The user's defaults store as the preferences use it: typed values under keys.
// An absent key reads as 0, false or the empty text.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual qint64 integerForKey(const QString& key) const = 0;
    virtual bool boolForKey(const QString& key) const = 0;
    virtual QString stringForKey(const QString& key) const = 0;
    virtual void setIntegerValue(const QString& key, qint64 value) = 0;
    virtual void setBoolValue(const QString& key, bool value) = 0;
    virtual void setStringValue(const QString& key, const QString& value) = 0;
    virtual bool contains(const QString& key) const = 0;
};

// A store held in memory that remembers the order of its writes (tests).
class MemoryStore : public KeyValueStore {
public:
    qint64 integerForKey(const QString& key) const override;
    bool boolForKey(const QString& key) const override;
    QString stringForKey(const QString& key) const override;
    void setIntegerValue(const QString& key, qint64 value) override;
    void setBoolValue(const QString& key, bool value) override;
    void setStringValue(const QString& key, const QString& value) override;
    bool contains(const QString& key) const override { return values.contains(key); }

    QVariant value(const QString& key) const { return values.value(key); }
    QStringList writtenKeys; // every write, in order
    QStringList readKeys;    // every read, in order

private:
    QHash<QString, QVariant> values;
};

// The application's store: QSettings in the INI file "FernLark/Quarnix.conf" of the user's
// configuration folder, or a settings file of its own (tests). When that path holds something
// other than a regular file (a named pipe would block start-up for good), the store keeps its
// values in memory for this run: the defaults are read and nothing is written over it.
class SettingsStore : public KeyValueStore {
public:
    SettingsStore();
    explicit SettingsStore(const QString& iniFile);
    ~SettingsStore() override;
    qint64 integerForKey(const QString& key) const override;
    bool boolForKey(const QString& key) const override;
    QString stringForKey(const QString& key) const override;
    void setIntegerValue(const QString& key, qint64 value) override;
    void setBoolValue(const QString& key, bool value) override;
    void setStringValue(const QString& key, const QString& value) override;
    bool contains(const QString& key) const override;
    void sync();

    // The user's settings file.
    static QString userFile();
    // True when the values live in memory only, because the file is no regular file.
    bool inMemoryOnly() const { return !settings; }

private:
    std::unique_ptr<QSettings> settings;   // none when the file is no regular file
    std::unique_ptr<KeyValueStore> values; // over `settings`, or in memory in its place
};
