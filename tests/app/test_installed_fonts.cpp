// The font check: installed families and fontconfig's metric-compatible aliases.
#include "app/frmMain.h"
#include "document/CmFont.h"
#include "document/InstalledFonts.h"

#include <QFontDatabase>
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

TEST(InstalledFonts, TheMainWindowAsksTheSameQuestion) {
    EXPECT_TRUE(frmMain::FontAvailable(QStringLiteral("Arial")));
    EXPECT_FALSE(frmMain::FontAvailable(QStringLiteral("NoSuchFont")));
}
