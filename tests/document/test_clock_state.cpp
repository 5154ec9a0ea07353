// The open clock's initial values, the dirty mark and the font record.
#include "document/ClockState.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Checks the title and dirty flag that ClockState keeps, the tooltip SegmentTable derives from a
// row, and the way cmFont stores a name. The title tests run a fixed sequence: an edit through
// addSegment sets the mark, markSaved or startNewClock removes it, and a further edit must set it
// again. The table and font tests work on values alone, without a clock. Each test builds its own
// objects, so none depends on another having run.
TEST(ClockStateTest, InitialValues) {
    ClockState clock;
    EXPECT_EQ(clock.szClockName(), "Untitled");
    EXPECT_EQ(clock.iClock(), 3600);
    EXPECT_EQ(clock.iClockOrientation(), 0);
    EXPECT_EQ(clock.iClockVersion(), 3);
    EXPECT_DOUBLE_EQ(clock.iRunningTime(), 0.0);
    // With no segments the remaining time is the whole clock: 3600 - 0 seconds. Adding a segment
    // of 180 would leave 3420.
    EXPECT_DOUBLE_EQ(clock.iRemainingTime(), 3600.0);
    EXPECT_FALSE(clock.isDirty());
    EXPECT_TRUE(clock.fClockFile().isEmpty());
    EXPECT_TRUE(clock.imgLogo().isNull());
    EXPECT_TRUE(clock.szPictureData().isEmpty());
    EXPECT_EQ(clock.fntClock(), cmFont());
    EXPECT_EQ(clock.fntDefaultAnnotation(), cmFont());
    EXPECT_EQ(clock.rows().count(), 0);
    EXPECT_EQ(clock.title(), "Quarnix");
}

TEST(DirtyMarkTest, AppendsTheMarkOnce) {
    ClockState clock;
    ASSERT_FALSE(clock.addSegment(SegmentRow::ofDuration(60), false));
    ASSERT_FALSE(clock.addSegment(SegmentRow::ofDuration(60), false));
    // Two edits leave a single ":*", so an edit must not append the mark to a title that already
    // has it.
    EXPECT_EQ(clock.title(), "Quarnix:*");
    EXPECT_TRUE(clock.isDirty());
}

TEST(DirtyMarkTest, SavedUnderANewTitleThenChangedAgain) {
    ClockState clock;
    ASSERT_FALSE(clock.addSegment(SegmentRow::ofDuration(60), false));
    clock.markSaved(QStringLiteral("/tmp/x/morning.clock"));
    // The title shows only the last part of the path, while fClockFile keeps the path whole.
    EXPECT_EQ(clock.title(), "Quarnix - morning.clock");
    EXPECT_EQ(clock.fClockFile(), "/tmp/x/morning.clock");
    EXPECT_FALSE(clock.isDirty());
    ASSERT_FALSE(clock.addSegment(SegmentRow::ofDuration(60), false));
    EXPECT_EQ(clock.title(), "Quarnix - morning.clock:*");
}

TEST(DirtyMarkTest, ANewClockIsCleanUntilItsFirstChange) {
    ClockState clock;
    // This edit gives the new clock a mark to remove; without it the two checks after
    // startNewClock would hold for an untouched clock anyway.
    ASSERT_FALSE(clock.addSegment(SegmentRow::ofDuration(60), false));
    clock.startNewClock(clock.newClockProperties(0));
    EXPECT_EQ(clock.title(), "Quarnix");
    EXPECT_FALSE(clock.isDirty());
    ASSERT_FALSE(clock.addSegment(SegmentRow::ofDuration(60), false));
    EXPECT_EQ(clock.title(), "Quarnix:*");
}

TEST(SegmentTableTest, AnnotationTipShowsTheAnnotationOnlyWhenItIsShown) {
    SegmentTable table;
    SegmentRow row;
    row[SegmentRow::Annotation] = QStringLiteral("Read live");
    // The flag is text and its case does not matter: "TRUE" here and "true" below both show the
    // annotation. An empty flag counts as not shown.
    for (const auto& [flag, tip] : {std::pair<const char*, const char*>{"TRUE", "Read live"},
                                    {"False", "No Annotation"},
                                    {"", "No Annotation"}}) {
        row[SegmentRow::ShowAnnotation] = QString::fromLatin1(flag);
        // The braces copy the row, so a later change to it reaches the table only through another
        // setRows.
        table.setRows({row});
        EXPECT_EQ(table.index(0, SegmentRow::AnnotationTip).data(Qt::ToolTipRole).toString(),
                  QString::fromLatin1(tip))
            << flag;
    }
    row[SegmentRow::ShowAnnotation] = QStringLiteral("true");
    // The flag alone decides: a shown but empty annotation gives an empty tip, not "No
    // Annotation".
    row[SegmentRow::Annotation].clear();
    table.setRows({row});
    EXPECT_EQ(table.index(0, SegmentRow::AnnotationTip).data(Qt::ToolTipRole).toString(), "");
}

TEST(CmFontTest, CopiesAreIndependent) {
    cmFont source(QStringLiteral("Arial"), FontStyle::Bold, 12);
    cmFont copy = source;
    copy.setFontName(QStringLiteral("Liberation Serif"));
    copy.FontSize = 20;
    EXPECT_EQ(source.FontName(), "Arial");
    EXPECT_EQ(source.FontSize, 12);
}

TEST(CmFontTest, NameKeepsAtMostFiftyBytesOnCharacterBoundaries) {
    const QString fifty(50, u'a');
    EXPECT_EQ(cmFont(fifty, 0, 0).FontName(), fifty);
    EXPECT_EQ(cmFont(fifty + u'b', 0, 0).FontName(), fifty);
    // 24 two-byte letters take 48 bytes; a further one would end at byte 50 exactly.
    const QString twoByte(25, QChar(0x00E9));
    // The limit counts UTF-8 bytes, not characters: 25 letters of 2 bytes fill all 50, and a 26th
    // would end at 52.
    EXPECT_EQ(cmFont(twoByte, 0, 0).FontName(), twoByte);
    EXPECT_EQ(cmFont(twoByte + QChar(0x00E9), 0, 0).FontName(), twoByte);
    // A three-byte letter that would cross byte 50 is left out whole.
    const QString name = QString(49, u'a') + QChar(0x20AC);
    // 49 + 3 = 52 bytes, so the result stays at 49 rather than ending in part of a letter.
    EXPECT_EQ(cmFont(name, 0, 0).FontName(), QString(49, u'a'));
}

// The font database names a family made by several foundries "Family [foundry]"; a font keeps
// the family alone. Brackets that name no foundry stay.
TEST(CmFontTest, AFoundryInBracketsIsLeftOut) {
    // A bracket is dropped only at the end of the name, after a blank and with a family before it.
    // "[urw]" has no family, "Arial[urw]" no blank, and "Arial [a]b]" a further bracket inside, so
    // these stay whole.
    const std::pair<const char*, const char*> cases[] = {
        {"C059 [urw]", "C059"},
        {"C059 [UKWN]", "C059"},
        {"URW Bookman [urw]", "URW Bookman"},
        {"Nimbus Sans Narrow  [UKWN] ", "Nimbus Sans Narrow"},
        {"Arial", "Arial"},
        {"C059", "C059"},
        {"[urw]", "[urw]"},
        {"Arial[urw]", "Arial[urw]"},
        {"Arial [urw] Bold", "Arial [urw] Bold"},
        {"Arial [a]b]", "Arial [a]b]"},
        {"Arial []", "Arial"},
        {"", ""},
    };
    for (const auto& [name, family] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(cmFont::plainFamilyName(QString::fromUtf8(name)), QString::fromUtf8(family));
        // The constructor must apply the same rule as plainFamilyName, so each name goes through
        // both.
        EXPECT_EQ(cmFont(QString::fromUtf8(name), 0, 12).FontName(), QString::fromUtf8(family));
    }
}

} // namespace
