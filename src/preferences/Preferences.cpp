/*
 * Moves the preferences between static fields and whichever store is current. ReadPreferences
 * fills the fields and writes fonts and the last checked version straight into the caller's
 * objects through Targets; SavePreferences takes the fonts as arguments and writes them back. Both
 * go through store(), so a replacement must be set before they are called.
 */
#include "preferences/Preferences.h"

#include <utility>

namespace {
// Not owned: whoever sets a replacement keeps it alive until it is taken out again.
KeyValueStore* replacementStore = nullptr;

void readFont(KeyValueStore& store, const QString& prefix, cmFont& font) {
    const QString name = store.stringForKey(prefix + QStringLiteral("FontName"));
    // The name decides for all three values. Without one, the caller's font stays whole and the
    // other two keys are not read; with one, an absent weight or size overwrites the font's own
    // with 0.
    if (name.isEmpty())
        return;
    font.setFontName(name);
    font.FontWeight = store.integerForKey(prefix + QStringLiteral("FontWeight"));
    font.FontSize = store.integerForKey(prefix + QStringLiteral("FontSize"));
}

void writeFont(KeyValueStore& store, const QString& prefix, const cmFont& font) {
    store.setStringValue(prefix + QStringLiteral("FontName"), font.FontName());
    store.setIntegerValue(prefix + QStringLiteral("FontWeight"), font.FontWeight);
    store.setIntegerValue(prefix + QStringLiteral("FontSize"), font.FontSize);
}
} // namespace

KeyValueStore& Preferences::store() {
    if (replacementStore)
        return *replacementStore;
    // Built on the first call that gets here, so a replacement set early enough keeps the user's
    // file from being opened at all.
    static SettingsStore userStore;
    return userStore;
}

KeyValueStore* Preferences::setStore(KeyValueStore* replacement) {
    return std::exchange(replacementStore, replacement);
}

void Preferences::ReadPreferences(const QString&, const QString&, Targets targets) {
    KeyValueStore& s = store();
    iPaperSize = s.integerForKey(QStringLiteral("PDFPaperSize"));
    iTextRadius = s.integerForKey(QStringLiteral("textRadius"));
    iOrientation = s.integerForKey(QStringLiteral("orientation"));
    // An absent key reads as 0, so 0 stands for "not set" and becomes the default 50. A stored 0
    // therefore cannot survive a read.
    if (iTextRadius == 0)
        iTextRadius = 50;
    iCheckUpdates = s.integerForKey(QStringLiteral("checkUpdates"));
    // "LastCheck" matters only to the weekly setting; with other settings it is not read and
    // dtCheck keeps its value.
    if (iCheckUpdates == 1) {
        // A date that does not parse keeps the start-up date.
        const QDate stored =
            QDate::fromString(s.stringForKey(QStringLiteral("LastCheck")), Qt::ISODate);
        if (stored.isValid())
            dtCheck = QDateTime(stored, QTime(0, 0));
    }
    readFont(s, QStringLiteral("clock"), targets.defaultClock);
    readFont(s, QStringLiteral("annotation"), targets.defaultAnnotation);
    bAllowOverScheduling = s.boolForKey(QStringLiteral("AllowOverSchedule"));
    targets.lastVersionChecked = s.integerForKey(QStringLiteral("NewVersionCheck"));
}

void Preferences::SavePreferences(const QString&, const QString&, const cmFont& defaultClock,
                                  const cmFont& defaultAnnotation) {
    KeyValueStore& s = store();
    s.setIntegerValue(QStringLiteral("PDFPaperSize"), iPaperSize);
    s.setIntegerValue(QStringLiteral("checkUpdates"), iCheckUpdates);
    s.setIntegerValue(QStringLiteral("textRadius"), iTextRadius);
    // Written whatever the update setting is. An unset dtCheck gives empty text, which the next
    // weekly read rejects as no valid date.
    s.setStringValue(QStringLiteral("LastCheck"), sqlDate(dtCheck));
    writeFont(s, QStringLiteral("clock"), defaultClock);
    writeFont(s, QStringLiteral("annotation"), defaultAnnotation);
    s.setBoolValue(QStringLiteral("AllowOverSchedule"), bAllowOverScheduling);
    s.setIntegerValue(QStringLiteral("orientation"), iOrientation);
}

// Touches the fields only, not the store or its replacement. The values repeat the initialisers in
// the class, so change both together.
void Preferences::resetToInitial() {
    iPaperSize = 0;
    iTextRadius = 50;
    iOrientation = 0;
    iCheckUpdates = 0;
    dtCheck = QDateTime();
    bAllowOverScheduling = false;
}

QString Preferences::sqlDate(const QDateTime& when) {
    return when.date().toString(QStringLiteral("yyyy-MM-dd"));
}
