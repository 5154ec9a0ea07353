#pragma once

#include "document/CmFont.h"
#include "preferences/KeyValueStore.h"

#include <QDateTime>

// The application-wide preferences, held for the life of the process.
class Preferences {
public:
    // What the preferences move besides their own values.
    struct Targets {
        cmFont& defaultClock;
        cmFont& defaultAnnotation;
        qint64& lastVersionChecked;
    };

    inline static qint64 iPaperSize = 0;    // 0 US Letter, 1 US Tabloid, 2 A4, 3 A3
    inline static qint64 iTextRadius = 50;  // PDF text radius in points
    inline static qint64 iOrientation = 0;  // 0 portrait, 1 landscape
    inline static qint64 iCheckUpdates = 0; // 0 on start-up, 1 weekly, 2 manual
    inline static QDateTime dtCheck;        // date of the last weekly update check
    inline static bool bAllowOverScheduling = false;

    // The store the two operations use; the user's QSettings unless replaced (tests).
    static KeyValueStore& store();
    // nullptr restores the user's store. Returns the replacement it takes the place of.
    static KeyValueStore* setStore(KeyValueStore* replacement);

    // Reads every key in its fixed order; the two texts are the brand and the product.
    static void ReadPreferences(const QString& brand, const QString& product, Targets targets);
    // Writes the twelve preference keys in their fixed order ("NewVersionCheck" never).
    static void SavePreferences(const QString& brand, const QString& product,
                                const cmFont& defaultClock, const cmFont& defaultAnnotation);

    // Back to the values at program start.
    static void resetToInitial();

    static QString sqlDate(const QDateTime& when);
};
