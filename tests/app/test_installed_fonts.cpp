// The font check: installed families and fontconfig's metric-compatible aliases.
#include "app/frmMain.h"
#include "document/ClockWriter.h"
#include "document/CmFont.h"
#include "document/InstalledFonts.h"
#include "support/FakeUiServices.h"

#include <QFontDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(InstalledFonts, InstalledFamiliesCountWhateverTheirLetterCase) {
    const QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());
    const QString family = families.first();
    EXPECT_TRUE(InstalledFonts::isAvailable(family));
    EXPECT_TRUE(InstalledFonts::isAvailable(family.toUpper()));
    EXPECT_TRUE(InstalledFonts::isAvailable(family.toLower()));
}

TEST(InstalledFonts, MetricCompatibleAliasesCount) {
    // fonts-liberation2 stands in for these with identical metrics.
    ASSERT_TRUE(InstalledFonts::isAvailable(QStringLiteral("Liberation Sans")));
    for (const char* family : {"Arial", "arial", "Times New Roman", "Courier New"})
        EXPECT_TRUE(InstalledFonts::isAvailable(QString::fromLatin1(family))) << family;
}

// A name as the font database gives it for a family of several foundries, kept by an earlier
// version, names its family.
TEST(InstalledFonts, AFoundryInBracketsNamesTheFamily) {
    for (const char* family : {"Liberation Sans [1ASC]", "Arial [urw]", "DejaVu Serif [PfEd]"})
        EXPECT_TRUE(InstalledFonts::isAvailable(QString::fromLatin1(family))) << family;
    EXPECT_FALSE(InstalledFonts::isAvailable(QStringLiteral("NoSuchFont [urw]")));
}

// Each family once, by its plain name, however many foundries make it.
TEST(InstalledFonts, FamiliesAreListedOnceByTheirPlainNames) {
    const QStringList families = InstalledFonts::families();
    ASSERT_FALSE(families.isEmpty());
    for (const QString& family : families) {
        EXPECT_FALSE(family.endsWith(u']')) << family.toStdString();
        EXPECT_EQ(families.count(family), 1) << family.toStdString();
    }
    for (const QString& listed : QFontDatabase::families())
        EXPECT_TRUE(families.contains(cmFont::plainFamilyName(listed))) << listed.toStdString();
}

TEST(InstalledFonts, AMereFallbackDoesNotCount) {
    for (const char* family : {"NoSuchFont", "Comic Sans Nowhere", "sans-serif", ""})
        EXPECT_FALSE(InstalledFonts::isAvailable(QString::fromLatin1(family))) << family;
}

// Opening a clock asks the same question of its fonts: an installed family in other letters
// passes, a missing one brings the warning.
TEST(InstalledFonts, TheMainWindowAsksTheSameQuestion) {
    FakeUiServices ui;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("fonts.clock"));
    const QString installed = QStringLiteral("liberation sans");
    for (const QString& family : {installed, QStringLiteral("NoSuchFont")}) {
        SCOPED_TRACE(family.toStdString());
        ClockState written;
        written.takeDocument({.clockFont = cmFont(family, 0, 12),
                              .annotationFont = cmFont(QStringLiteral("Arial"), 0, 10),
                              .rows = {SegmentRow::ofDuration(60)}});
        ASSERT_TRUE(ClockWriter().writeFile(written, file));
        frmMain& window = frmMain::instance();
        ui.messages.clear();
        window.LoadClock(file, frmMain::DocumentSource::Desktop);
        EXPECT_EQ(ui.messages.isEmpty(), family == installed);
    }
    delete &frmMain::instance();
}
