// The font check: installed families and fontconfig's metric-compatible aliases.
#include "app/frmMain.h"
#include "document/InstalledFonts.h"

#include <QFontDatabase>
#include <gtest/gtest.h>

// Takes whichever family the machine lists first, so the test needs no particular font for the
// letter-case check.
TEST(InstalledFonts, InstalledFamiliesCountWhateverTheirLetterCase) {
    const QStringList families = QFontDatabase::families();
    // Calling first() on an empty list is not allowed, so the test has to stop here when no family
    // is found.
    ASSERT_FALSE(families.isEmpty());
    const QString family = families.first();
    EXPECT_TRUE(InstalledFonts::isAvailable(family));
    EXPECT_TRUE(InstalledFonts::isAvailable(family.toUpper()));
    EXPECT_TRUE(InstalledFonts::isAvailable(family.toLower()));
}

// The aliases can only resolve when Liberation is installed, so that is asserted first; a missing
// package then shows up as such and not as a fault in the alias check.
TEST(InstalledFonts, MetricCompatibleAliasesCount) {
    // fonts-liberation2 stands in for these with identical metrics.
    ASSERT_TRUE(InstalledFonts::isAvailable(QStringLiteral("Liberation Sans")));
    for (const char* family : {"Arial", "arial", "Times New Roman", "Courier New"})
        EXPECT_TRUE(InstalledFonts::isAvailable(QString::fromLatin1(family))) << family;
}

// Fontconfig offers some font for nearly any name, so getting a match is not enough. The generic
// "sans-serif" and the empty name must be refused too.
TEST(InstalledFonts, AMereFallbackDoesNotCount) {
    for (const char* family : {"NoSuchFont", "Comic Sans Nowhere", "sans-serif", ""})
        EXPECT_FALSE(InstalledFonts::isAvailable(QString::fromLatin1(family))) << family;
}

TEST(InstalledFonts, TheMainWindowAsksTheSameQuestion) {
    EXPECT_TRUE(frmMain::FontAvailable(QStringLiteral("Arial")));
    EXPECT_FALSE(frmMain::FontAvailable(QStringLiteral("NoSuchFont")));
}
