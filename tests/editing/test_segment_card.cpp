// Segment cards painted into pictures: fills, frame, colour dot, icons and the dark base.
#include "app/frmMain.h"
#include "document/TextForms.h"
#include "editing/SegmentCard.h"
#include "editing/SegmentListView.h"
#include "preferences/Preferences.h"
#include "support/ScopedPreferenceStore.h"
#include "ui-kit/Appearance.h"
#include "ui-kit/ImageResources.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The pixel positions in the tests below are measured against a cell of this size, so changing it
// moves what they sample.
const QSize CellSize(282, 60);
// It has to differ from whatever a card paints, since drawnIn cannot tell a part drawn in this
// very colour from untouched ground.
const QColor Blank(0x12, 0x34, 0x56); // the list's own background in these pictures

SegmentCard::Pictures pictures() {
    return {ImageResources::picture(QStringLiteral("pic_lines")),
            ImageResources::picture(QStringLiteral("img_annotation")),
            ImageResources::picture(QStringLiteral("img_notes"))};
}

// With the defaults the flag is "False" and the notes are empty, so neither icon is due and a test
// passes just what it needs.
SegmentRow segment(const QString& flag = QStringLiteral("False"), const QString& notes = {}) {
    SegmentRow row;
    row[SegmentRow::Description] = QStringLiteral("News");
    row[SegmentRow::Color] = TextForms::colorText(QColor(0xC0, 0x39, 0x2B));
    row[SegmentRow::StartTime] = QStringLiteral("03:00");
    row[SegmentRow::Duration] = QStringLiteral("00:00");
    row[SegmentRow::ShowAnnotation] = flag;
    row[SegmentRow::Notes] = notes;
    return row;
}

// The picture is filled with Blank before the cell is painted, so a pixel of another colour
// afterwards came from paintCell. An index at or past count asks for a row beyond the last one.
QImage paint(const SegmentRow& row, bool selected, bool dark, int index = 0, int count = 1) {
    QImage image(CellSize, QImage::Format_ARGB32);
    image.fill(Blank);
    QPainter g(&image);
    SegmentCard::paintCell(g, {CellSize, index, SegmentRow::Card, count, selected, dark}, row,
                           pictures());
    return image;
}

// True when some pixel of the rectangle differs from the colour.
bool drawnIn(const QImage& image, const QRect& area, const QColor& background) {
    // QRect's bottom and right are inclusive: an area 16 high from 35 is scanned from 35 to 50.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) != background)
                return true;
    return false;
}

TEST(SegmentCardTest, SelectionFillFollowsTheLookAndTheFrameStaysBlack) {
    struct Case {
        bool selected, dark;
        QColor fill;
    };
    // An unselected card in the light look has no fill of its own, so the list's background is
    // expected to show through.
    for (const Case& c :
         {Case{true, false, QColor(0xAD, 0xD8, 0xE6)}, Case{true, true, QColor(0x60, 0x82, 0xB6)},
          Case{false, false, Blank}, Case{false, true, QColor(0x42, 0x42, 0x42)}}) {
        const QImage card = paint(segment(), c.selected, c.dark);
        SCOPED_TRACE(testing::Message() << "selected " << c.selected << " dark " << c.dark);
        // This corner lies above the frame's top edge at y 4, so it shows the cell's fill.
        EXPECT_EQ(card.pixelColor(1, 1), c.fill);
        EXPECT_EQ(card.pixelColor(120, 4), QColor(Qt::black)); // top edge of the frame
    }
}

TEST(SegmentCardTest, ColourDotHasTheSegmentsBackground) {
    const QImage card = paint(segment(), false, false);
    // The dot is sampled at x 252, half way down the 60 pixel cell; the colour has been through
    // its text form in the row.
    EXPECT_EQ(card.pixelColor(CellSize.width() - 30, 30), QColor(0xC0, 0x39, 0x2B));
}

TEST(SegmentCardTest, IconsFollowTheFlagAndTheNotes) {
    struct Case {
        const char* flag;
        const char* notes;
        bool annotationIcon, notesIcon;
    };
    const QRect annotationArea(180, 35, 16, 16), notesArea(200, 35, 16, 16);
    // The flag counts in whatever case it is written, but "yes" and an empty text do not. A single
    // space is enough to count as notes.
    for (const Case& c : {Case{"TrUe", "", true, false}, Case{"false", " ", false, true},
                          Case{"", "", false, false}, Case{"yes", "call", false, true}}) {
        const QImage card =
            paint(segment(QString::fromLatin1(c.flag), QString::fromLatin1(c.notes)), false, false);
        SCOPED_TRACE(c.flag);
        // The second text line ends before the icons for these short texts.
        EXPECT_EQ(drawnIn(card, annotationArea, Blank), c.annotationIcon);
        EXPECT_EQ(drawnIn(card, notesArea, Blank), c.notesIcon);
    }
}

TEST(SegmentCardTest, RowsBeyondTheLastGetOnlyTheDarkBase) {
    // Index 3 with a count of 2 lies past the last row, so the row's data must leave no trace.
    const QImage light = paint(segment(), false, false, 3, 2);
    EXPECT_FALSE(drawnIn(light, QRect(QPoint(0, 0), CellSize), Blank));
    const QImage dark = paint(segment(), false, true, 3, 2);
    EXPECT_FALSE(drawnIn(dark, QRect(QPoint(0, 0), CellSize), QColor(0x42, 0x42, 0x42)));
}

// A document may carry megabytes of description; only its start can show on the card.
TEST(SegmentCardTest, AVeryLongDescriptionShowsAsItsElidedStart) {
    SegmentRow shortRow = segment();
    shortRow[SegmentRow::Description] = QString(40, u'W') + QStringLiteral("\nnews");
    SegmentRow longRow = shortRow;
    // The rows differ only after the shared start, so equal pictures mean the four million extra
    // characters changed nothing on the card.
    longRow[SegmentRow::Description] += QString(4'000'000, u'x');
    const QImage shown = paint(longRow, false, false);
    EXPECT_EQ(shown, paint(shortRow, false, false));
    // Two cards without a description would be equal as well, so this checks that text was drawn.
    EXPECT_TRUE(drawnIn(shown, QRect(40, 8, 200, 20), Blank));
}

TEST(SegmentCardTest, TheListPaintsCardsAndTheDarkAreaBelowThem) {
    MemoryStore store;
    // Declared after the store it uses, so it is destroyed first.
    ScopedPreferenceStore storeInUse(store);
    Appearance::force(true);
    frmMain& window = frmMain::instance();
    window.clock().takeDocument({.rows = {segment()}});
    window.lbClock()->selectRow(0);
    const QImage list = window.lbClock()->viewport()->grab().toImage();
    EXPECT_EQ(list.pixelColor(1, 1), QColor(0x60, 0x82, 0xB6));
    // One 60 pixel card leaves the bottom of the list free, and five pixels above its end the dark
    // base must show.
    EXPECT_EQ(list.pixelColor(10, list.height() - 5), QColor(0x42, 0x42, 0x42));
    // The window goes while the preference store is still in use, as the locals last until the
    // test returns.
    delete &window;
    Appearance::force(std::nullopt);
}

} // namespace
