// The preferences module: read order and defaults, the save order, a real settings file.
#include "preferences/Preferences.h"

#include "support/HangGuard.h"
#include "support/QtPrinters.h"
#include "support/ScopedPreferenceStore.h"
#include <QDir>
#include <QTemporaryDir>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// Exercises loading and saving of preferences, first against an in-memory store that records the
// keys it is asked for, then against real paths on disk. The preference values are static and
// outlive a test, so the fixture resets them before each one and pins the check date to a fixed
// moment. Fonts and the last seen version are not static: they belong to the fixture and are
// handed to the read and save helpers. A typical test fills the store or the statics, calls a
// helper, and compares both values and key order. Round trips wipe the values in between, so that
// a match can come from the store alone.
class PreferencesTest : public testing::Test {
protected:
    void SetUp() override {
        Preferences::resetToInitial();
        // The fixed date must be set after the reset, or the reset could overwrite it. Tests that
        // expect the date to be left alone compare with this value.
        startedAt = QDateTime(QDate(2026, 12, 16), QTime(10, 30));
        Preferences::dtCheck = startedAt;
    }

    // Fills the statics and also writes into the three fixture members passed in braces, so a
    // second call in one test starts from what the first one left there.
    void read() {
        Preferences::ReadPreferences(QStringLiteral("FernLark"), QStringLiteral("Quarnix"),
                                     {clockFont, annotationFont, lastVersionChecked});
    }
    void save() {
        Preferences::SavePreferences(QStringLiteral("FernLark"), QStringLiteral("Quarnix"),
                                     clockFont, annotationFont);
    }

    // Declared before the scope object that refers to it. Members are destroyed in reverse order,
    // so the store outlives its use.
    MemoryStore store;
    ScopedPreferenceStore storeInUse{store};
    QDateTime startedAt;
    cmFont clockFont{QStringLiteral("Arial"), 0, 12};
    cmFont annotationFont{QStringLiteral("Arial"), 0, 10};
    // Starts at -1, a value that reading an empty store does not give, so a later 0 proves that
    // the read assigned it.
    qint64 lastVersionChecked = -1;
};

TEST_F(PreferencesTest, EmptyStoreGivesTheDefaultsInReadOrder) {
    read();
    EXPECT_EQ(Preferences::iPaperSize, 0);
    EXPECT_EQ(Preferences::iTextRadius, 50);
    EXPECT_EQ(Preferences::iOrientation, 0);
    EXPECT_EQ(Preferences::iCheckUpdates, 0);
    EXPECT_EQ(Preferences::dtCheck, startedAt);
    EXPECT_EQ(clockFont, cmFont(QStringLiteral("Arial"), 0, 12));
    EXPECT_EQ(annotationFont, cmFont(QStringLiteral("Arial"), 0, 10));
    EXPECT_FALSE(Preferences::bAllowOverScheduling);
    // The member held -1 until now, so 0 is the default for the missing key and not a leftover.
    EXPECT_EQ(lastVersionChecked, 0);
    // Font details and the check date are only read when they matter.
    EXPECT_EQ(store.readKeys, QStringList({"PDFPaperSize", "textRadius", "orientation",
                                           "checkUpdates", "clockFontName", "annotationFontName",
                                           "AllowOverSchedule", "NewVersionCheck"}));
}

TEST_F(PreferencesTest, TextRadiusZeroReadsAsFiftyOthersAsStored) {
    // A stored 0 gives the same radius as a missing key, so 0 cannot be kept as a setting of its
    // own. Other values pass through unchanged.
    for (const auto& [stored, expected] :
         {std::pair<qint64, qint64>{0, 50}, {10, 10}, {200, 200}}) {
        store.setIntegerValue(QStringLiteral("textRadius"), stored);
        read();
        EXPECT_EQ(Preferences::iTextRadius, expected) << stored;
    }
}

TEST_F(PreferencesTest, LastCheckReadOnlyUnderTheWeeklySchedule) {
    store.setStringValue(QStringLiteral("LastCheck"), QStringLiteral("2026-11-30"));
    // A valid date is in the store the whole time, but under schedules 0 and 2 it must be ignored
    // and the start-up date kept.
    for (qint64 schedule : {0, 2}) {
        store.setIntegerValue(QStringLiteral("checkUpdates"), schedule);
        read();
        EXPECT_EQ(Preferences::dtCheck, startedAt) << schedule;
    }
    store.setIntegerValue(QStringLiteral("checkUpdates"), 1);
    read();
    // Compares the date alone, since the stored text carries no time of day.
    EXPECT_EQ(Preferences::dtCheck.date(), QDate(2026, 11, 30));
}

TEST_F(PreferencesTest, UnreadableLastCheckKeepsTheStartUpDate) {
    store.setIntegerValue(QStringLiteral("checkUpdates"), 1);
    // Covers an empty text, a word, and a text with the shape of a date whose month 13 and day 45
    // do not exist.
    for (const char* text : {"", "yesterday", "2026-13-45"}) {
        store.setStringValue(QStringLiteral("LastCheck"), QString::fromLatin1(text));
        // Put back on each round, so that one text cannot affect the result of the next.
        Preferences::dtCheck = startedAt;
        read();
        EXPECT_EQ(Preferences::dtCheck, startedAt) << text;
    }
}

TEST_F(PreferencesTest, FontKeysOnlyReadAfterANonEmptyName) {
    // An empty name counts as no font at all. The weight 3 and size 30 stored beside it must not
    // reach the font, which keeps Arial at 12.
    store.setStringValue(QStringLiteral("clockFontName"), QString());
    store.setIntegerValue(QStringLiteral("clockFontWeight"), 3);
    store.setIntegerValue(QStringLiteral("clockFontSize"), 30);
    store.setStringValue(QStringLiteral("annotationFontName"), QStringLiteral("Liberation Serif"));
    read();
    EXPECT_EQ(clockFont, cmFont(QStringLiteral("Arial"), 0, 12));
    EXPECT_FALSE(store.readKeys.contains("clockFontWeight"));
    // A name without its two other keys gives weight 0 and size 0.
    EXPECT_EQ(annotationFont, cmFont(QStringLiteral("Liberation Serif"), 0, 0));
}

TEST_F(PreferencesTest, AFontNameWithItsFoundryReadsAsItsFamily) {
    // A trailing foundry in square brackets is dropped together with the space before it, in
    // either letter case, so "C059 [urw]" reads as "C059".
    store.setStringValue(QStringLiteral("clockFontName"), QStringLiteral("C059 [urw]"));
    store.setStringValue(QStringLiteral("annotationFontName"), QStringLiteral("Z003 [UKWN]"));
    read();
    EXPECT_EQ(clockFont.FontName(), "C059");
    EXPECT_EQ(annotationFont.FontName(), "Z003");
}

TEST_F(PreferencesTest, SaveWritesTheTwelveKeysInOrder) {
    read();
    store.writtenKeys.clear();
    // Planted so that the end of the test can show that saving leaves this key as it was.
    store.setIntegerValue(QStringLiteral("NewVersionCheck"), 377);
    // Cleared again after planting the value, so that the list compared below holds the keys of
    // one save and nothing else.
    store.writtenKeys.clear();
    save();
    EXPECT_EQ(store.writtenKeys,
              QStringList({"PDFPaperSize", "checkUpdates", "textRadius", "LastCheck",
                           "clockFontName", "clockFontWeight", "clockFontSize",
                           "annotationFontName", "annotationFontWeight", "annotationFontSize",
                           "AllowOverSchedule", "orientation"}));
    // The last check is written even though the schedule is 0 and a read would skip it. It is
    // stored as a plain date, so 10:30 is lost. The numbers are compared as 64-bit integers and
    // the over-scheduling flag as a boolean.
    const std::pair<const char*, QVariant> written[] = {
        {"PDFPaperSize", qint64(0)},         {"checkUpdates", qint64(0)},
        {"textRadius", qint64(50)},          {"LastCheck", QStringLiteral("2026-12-16")},
        {"clockFontName", "Arial"},          {"clockFontWeight", qint64(0)},
        {"clockFontSize", qint64(12)},       {"annotationFontName", "Arial"},
        {"annotationFontWeight", qint64(0)}, {"annotationFontSize", qint64(10)},
        {"AllowOverSchedule", false},        {"orientation", qint64(0)}};
    for (const auto& [key, value] : written)
        EXPECT_EQ(store.value(QString::fromLatin1(key)), value) << key;
    // Saving again and again never touches the What's New key.
    save();
    save();
    EXPECT_EQ(store.value("NewVersionCheck").toLongLong(), 377);
}

TEST_F(PreferencesTest, CheckDateComesBackOnlyUnderTheWeeklySchedule) {
    Preferences::iCheckUpdates = 2;
    Preferences::iPaperSize = 2;
    // This date does go into the store, but schedule 2 keeps the later read from taking it up.
    Preferences::dtCheck = QDateTime(QDate(2026, 1, 31), QTime(18, 0));
    save();
    // Wipes the values just saved, so that the two 2s checked below must come from the store. The
    // date then needs setting again, as in the fixture.
    Preferences::resetToInitial();
    Preferences::dtCheck = startedAt;
    read();
    EXPECT_EQ(Preferences::iCheckUpdates, 2);
    EXPECT_EQ(Preferences::iPaperSize, 2);
    EXPECT_EQ(Preferences::dtCheck, startedAt);
}

TEST_F(PreferencesTest, RoundTripThroughARealSettingsFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("Quarnix.conf"));
    {
        // While this block lasts, the settings file takes the place of the fixture's memory store.
        // The block ends before the file is opened again, so the first store is gone and the
        // second has to load what was written.
        SettingsStore settings(file);
        ScopedPreferenceStore settingsInUse(settings);
        Preferences::iPaperSize = 3;
        Preferences::iTextRadius = 120;
        Preferences::iOrientation = 1;
        Preferences::iCheckUpdates = 1;
        Preferences::dtCheck = QDateTime(QDate(2026, 1, 31), QTime(18, 0));
        Preferences::bAllowOverScheduling = true;
        clockFont = cmFont(QStringLiteral("Liberation Serif"), FontStyle::Bold, 18);
        annotationFont = cmFont(QStringLiteral("Liberation Mono"), FontStyle::Italic, 9);
        save();
        // Pushes pending changes out to the file while the store is still alive.
        settings.sync();
    }
    // From here on the statics and both fonts hold values other than the saved ones, so each match
    // below shows that the file was read.
    Preferences::resetToInitial();
    Preferences::dtCheck = startedAt;
    clockFont = cmFont(QStringLiteral("Arial"), 0, 12);
    annotationFont = cmFont(QStringLiteral("Arial"), 0, 10);

    SettingsStore settings(file);
    ScopedPreferenceStore settingsInUse(settings);
    read();
    EXPECT_EQ(Preferences::iPaperSize, 3);
    EXPECT_EQ(Preferences::iTextRadius, 120);
    EXPECT_EQ(Preferences::iOrientation, 1);
    EXPECT_EQ(Preferences::iCheckUpdates, 1);
    EXPECT_EQ(Preferences::dtCheck.date(), QDate(2026, 1, 31));
    EXPECT_TRUE(Preferences::bAllowOverScheduling);
    EXPECT_EQ(clockFont, cmFont(QStringLiteral("Liberation Serif"), FontStyle::Bold, 18));
    EXPECT_EQ(annotationFont, cmFont(QStringLiteral("Liberation Mono"), FontStyle::Italic, 9));
    // Saving does not write the version key, so even after a full round trip it reads as 0.
    EXPECT_EQ(lastVersionChecked, 0);
}

// A settings path that holds a named pipe or a folder: start-up must not block on it, the
// defaults are used, and what is saved stays in memory instead of replacing it.
TEST_F(PreferencesTest, ASettingsPathThatIsNoFileGivesTheDefaultsAndIsLeftAlone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pipe = dir.filePath(QStringLiteral("pipe.conf"));
    // Opening a pipe for reading normally waits until something opens it for writing, and nothing
    // here does. That makes it the case that would hang.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = dir.filePath(QStringLiteral("folder.conf"));
    ASSERT_TRUE(QDir().mkdir(folder));
    for (const QString& file : {pipe, folder}) {
        // Created inside the loop, so the pipe and the folder each get a guard of their own.
        HangGuard guard(20);
        Preferences::resetToInitial();
        // Set back to -1 for both paths, otherwise the 0 left by the first round would satisfy the
        // check in the second.
        lastVersionChecked = -1;
        {
            SettingsStore settings(file);
            EXPECT_TRUE(settings.inMemoryOnly());
            ScopedPreferenceStore settingsInUse(settings);
            read();
            EXPECT_EQ(Preferences::iTextRadius, 50);
            EXPECT_EQ(lastVersionChecked, 0);
            Preferences::iPaperSize = 3;
            save();
            // Syncing is the step that would normally write to the path, so it has to leave the
            // pipe or folder untouched.
            settings.sync();
            // Changes the static after the save, so that the 3 read back can come only from the
            // store's memory.
            Preferences::iPaperSize = 0;
            read();
            EXPECT_EQ(Preferences::iPaperSize, 3) << "kept for this run";
        }
        struct stat info {};
        // Looks at the path after the store's block has closed, so anything written on destruction
        // would show up too.
        ASSERT_EQ(stat(QFile::encodeName(file).constData(), &info), 0);
        EXPECT_EQ(file == pipe ? S_ISFIFO(info.st_mode) : S_ISDIR(info.st_mode), true);
        // Checked on both rounds: no settings or temporary file may be left inside the folder.
        EXPECT_TRUE(QDir(folder).isEmpty());
    }
}

} // namespace
