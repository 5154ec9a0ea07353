// The kept face of a large clock: a paint that draws only the parts a few changed wedges
// cover gives the face a whole paint gives, pixel for pixel.
#include "rendering/CanvasTiles.h"
#include "rendering/ClockFace.h"
#include "rendering/ClockFacePainter.h"
#include "rendering/Directions.h"
#include "rendering/FaceImage.h"
#include "rendering/LabelPictures.h"
#include "rendering/TestClocks.h"

#include <QPainter>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>
#include <set>

namespace {

using TestClocks::Clock;
using TestClocks::firstDifference;
using TestClocks::layout;
using TestClocks::segments;

// The tests paint a clock through a FaceImage, edit a few segments, paint again through the same
// object, and compare the result with a fresh paint of the edited clock. They also check
// lastDrawn, since equal pixels alone would not show whether the shorter path was taken. Further
// tests cover what that path rests on: single tiles painted alone, the directions a rectangle
// covers from a point, and the tile set itself. The edits address segments by index, so the clocks
// listed here need at least 20 segments, and the test that edits row 183 takes just the two
// crowded ones.
const std::vector<Clock>& clocks() {
    static const std::vector<Clock> list = {
        {"crowded", 3600, false, segments(300, 3600, 2), {948, 669}},
        {"crowded dark", 3600, true, segments(300, 3600, 9), {948, 669}},
        TestClocks::overRun(),
        TestClocks::twoHours(),
    };
    return list;
}

// The reference picture. It passes no LabelPictures, so a stale kept label cannot appear in both
// pictures and hide a difference. A new QImage holds undefined pixels, which is why the background
// is painted before the face.
QImage wholePaint(const Clock& clock, QImage::Format format) {
    QImage image(clock.canvas, format);
    QPainter painter(&image);
    ClockFacePainter::paintBackground(painter, clock.canvas, clock.dark);
    ClockFacePainter(painter, clock.dark, nullptr).paint(layout(clock), clock.canvas);
    return image;
}

// One edit and the way FaceImage must report having drawn it. The expected value catches a paint
// that gets the pixels right by drawing everything again.
struct Change {
    const char* name;
    std::function<void(std::vector<DialSegment>&)> apply;
    FaceImage::Drawn drawn;
};

// Edits that leave the wedges where they are count as Parts while few rows change: three rows
// still do, twenty make it Whole. Changing a length moves the wedges after it and can stretch the
// ring, so it is Whole even for one row. With no edit the picture is Kept. Rows 3 and 10 are
// zero-length markers, so labels without a wedge of their own are covered too.
const Change changes[] = {
    {"a description", [](auto& s) { s[10].description = QStringLiteral("Weather and travel"); },
     FaceImage::Drawn::Parts},
    {"a fill", [](auto& s) { s[11].fill = QColor(0x20, 0x40, 0x60); }, FaceImage::Drawn::Parts},
    {"a text colour", [](auto& s) { s[12].textColor = QColor(0xFF, 0x00, 0x80); },
     FaceImage::Drawn::Parts},
    {"a description emptied", [](auto& s) { s[13].description.clear(); }, FaceImage::Drawn::Parts},
    {"a marker's description", [](auto& s) { s[3].description = QStringLiteral("Top"); },
     FaceImage::Drawn::Parts},
    {"a description that crosses the dial and its rings",
     [](auto& s) {
         s[12].description = QStringLiteral("LOCAL NEWS, SPORT AND WEATHER ").repeated(2);
     },
     FaceImage::Drawn::Parts},
    {"three rows at once",
     [](auto& s) {
         s[0].description = QStringLiteral("News");
         s[1].fill = Qt::yellow;
         s[s.size() - 1].textColor = Qt::red;
     },
     FaceImage::Drawn::Parts},
    {"nothing", [](auto&) {}, FaceImage::Drawn::Kept},
    {"many rows",
     [](auto& s) {
         for (int i = 0; i < 20; ++i)
             s[i].fill = Qt::green;
     },
     FaceImage::Drawn::Whole},
    {"a length", [](auto& s) { s[5].seconds += 1; }, FaceImage::Drawn::Whole},
};

TEST(FaceImage, DrawingTheChangedPartsGivesTheFaceAWholePaintGives) {
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        for (const Clock& clock : clocks()) {
            for (const Change& change : changes) {
                SCOPED_TRACE(std::string(clock.name) + ", " + change.name + ", format " +
                             std::to_string(format));
                // Both objects are new for every change, so the first paint below is the unedited
                // clock and one edit cannot lean on what another left behind. labels is declared
                // first and so outlives kept, which was given its address.
                LabelPictures labels;
                FaceImage kept(&labels);
                kept.paint(layout(clock), clock.canvas, clock.dark, format);
                Clock changed = clock;
                change.apply(changed.segments);
                const QImage parts =
                    kept.paint(layout(changed), changed.canvas, changed.dark, format);
                EXPECT_EQ(kept.lastDrawn(), change.drawn);
                const QImage whole = wholePaint(changed, format);
                EXPECT_EQ(parts, whole) << firstDifference(parts, whole).toStdString();
            }
        }
    }
}

// Each paint of parts starts from the one before: a label that grew in one edit must be drawn
// again where a later edit reaches it.
TEST(FaceImage, EditsOneAfterAnotherEachGiveTheFaceAWholePaintGives) {
    // The order matters, because the edits pile up on one clock. Rows 183 and 13 copy the text
    // that the first edit gave row 12, so they must come before row 12 is emptied. On the crowded
    // clocks row 12 lies about 13 degrees past 12 o'clock and row 183 about 189, so their long
    // labels meet across the centre.
    const std::pair<const char*, std::function<void(std::vector<DialSegment>&)>> edits[] = {
        {"a description long enough to cross the centre",
         [](auto& s) {
             s[12].description = QStringLiteral("Local news, sport, weather, travel, traffic "
                                                "and the markets on the hour, then the same "
                                                "again at half past for the late risers");
         }},
        {"a row across the dial, as long",
         [](auto& s) {
             s[183].description = s[12].description.toUpper();
         }},
        {"a neighbour's, as long",
         [](auto& s) {
             s[13].description = s[12].description.toUpper();
         }},
        {"the next row's description",
         [](auto& s) {
             s[13].description = QStringLiteral("x");
         }},
        {"the long one's fill",
         [](auto& s) {
             s[12].fill = QColor(0x20, 0x40, 0x60);
         }},
        {"the row before's text colour",
         [](auto& s) {
             s[11].textColor = Qt::red;
         }},
        {"the long one emptied",
         [](auto& s) {
             s[12].description.clear();
         }},
        {"the next row's again",
         [](auto& s) {
             s[13].description = QStringLiteral("Sport");
         }},
    };
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        for (const Clock& clock : {clocks()[0], clocks()[1]}) {
            LabelPictures labels;
            FaceImage kept(&labels);
            kept.paint(layout(clock), clock.canvas, clock.dark, format);
            // Made once per clock, outside the loop over the edits, so that each paint starts from
            // the face the previous edit left in kept.
            Clock changed = clock;
            for (const auto& [name, apply] : edits) {
                SCOPED_TRACE(std::string(clock.name) + ", " + name + ", format " +
                             std::to_string(format));
                apply(changed.segments);
                const QImage parts =
                    kept.paint(layout(changed), changed.canvas, changed.dark, format);
                EXPECT_EQ(kept.lastDrawn(), FaceImage::Drawn::Parts);
                const QImage whole = wholePaint(changed, format);
                whole.save(
                    QStringLiteral("/tmp/step_%1.png").arg(QString::fromLatin1(name).left(8)));
                EXPECT_EQ(parts, whole) << firstDifference(parts, whole).toStdString();
            }
        }
    }
}

// A paint of a few tiles passes over the rings, marker lines, ticks and numbers that cannot
// reach them. Single tiles on rays across the rings and beside the marker lines, each drawn
// alone, must come out as the whole paint leaves them.
TEST(FaceImage, ATileDrawnAloneByTheRingsAndMarkersIsTheTileOfAWholePaint) {
    // This clock has both things the test needs. Its 21 segments of 188 s, with four markers of no
    // length, run for 3948 s, which is 348 s past the hour and enough to show the over-run.
    const Clock clock = TestClocks::overRun();
    const ClockFace face = layout(clock);
    ASSERT_TRUE(face.showOverrun);
    ASSERT_FALSE(face.markerAngles.empty());
    LabelPictures labels;
    QImage whole(clock.canvas, QImage::Format_RGB32);
    {
        QPainter painter(&whole);
        ClockFacePainter::paintBackground(painter, clock.canvas, false);
        ClockFacePainter(painter, false, &labels).paint(face, clock.canvas);
    }
    // Every tile a point lies in, once.
    std::set<std::pair<int, int>> tiles;
    // Floor and integer division give the tile's column and row. The division rounds toward zero,
    // so this relies on coordinates that are not negative: the furthest sample lies 313 pixels
    // from a centre at (474.5, 327.5), inside the canvas.
    const auto addTileAt = [&](QPointF point) {
        tiles.insert({static_cast<int>(std::floor(point.x())) / CanvasTiles::Side,
                      static_cast<int>(std::floor(point.y())) / CanvasTiles::Side});
    };
    const QPointF centre = QPointF(face.centre) + QPointF(0.5, 0.5);
    for (double degrees = 0; degrees < 360; degrees += 7.5) {
        const QPointF way(std::cos(qDegreesToRadians(degrees)),
                          std::sin(qDegreesToRadians(degrees)));
        // The rays run from 16 pixels inside the wedge edge to 16 beyond the number radius, which
        // takes in the rings, ticks and numbers. Steps of 2 pixels are shorter than a tile's side,
        // so tiles along the ray are not jumped over.
        for (double radius = face.wedgeRadius - 16; radius < face.numberRadius + 16; radius += 2)
            addTileAt(centre + radius * way);
    }
    for (double angle : face.markerAngles) {
        const QPointF way(std::cos(angle), std::sin(angle));
        // The marker's direction turned by a quarter, used to step up to 9 pixels to either side
        // of the line. Tiles that the line just misses matter as much as those it crosses, since a
        // wrong reach test shows there.
        const QPointF across(-way.y(), way.x());
        for (double along = 0; along < face.wedgeRadius; along += 3) {
            for (double aside = -9; aside <= 9; aside += 2)
                addTileAt(centre + along * way + aside * across);
        }
    }
    QImage alone(clock.canvas, QImage::Format_RGB32);
    for (const auto& [column, row] : tiles) {
        const QRect tile(column * CanvasTiles::Side, row * CanvasTiles::Side, CanvasTiles::Side,
                         CanvasTiles::Side);
        CanvasTiles only(clock.canvas);
        only.add(tile);
        QPainter painter(&alone);
        // The background is painted anew for each tile because alone is shared between them, and
        // the tile painted before must not show through.
        ClockFacePainter::paintBackground(painter, clock.canvas, false);
        ClockFacePainter(painter, false, &labels).paint(face, clock.canvas, only);
        painter.end();
        // The canvas height of 669 is not a multiple of the tile side, so tiles in the bottom row
        // reach past the picture and are cut to it before comparing.
        const QRect cut = tile.intersected(alone.rect());
        ASSERT_EQ(alone.copy(cut), whole.copy(cut)) << "tile at " << cut.x() << ", " << cut.y();
    }
}

// An arc of angles from a point meets the directions of a rectangle exactly when some ray
// of the arc crosses the rectangle: checked against rays a tenth of a degree apart, for arcs
// on both sides of the half turn where angles wrap, given either way round and shifted by
// whole turns.
TEST(Directions, AnArcMeetsARectangleWhenARayOfItCrossesIt) {
    const QPointF from(100.0, 100.0);
    // From the point (100, 100) the first rectangle straddles angle 0 and the second straddles the
    // half turn, where angles jump from Pi to -Pi. The fifth nearly touches the point, and the
    // last is a thin strip just to one side of the half turn.
    const QRectF rects[] = {{130, 90, 20, 20},  {40, 95, 30, 10},   {90, 20, 25, 30},
                            {60, 130, 10, 60},  {101, 101, 50, 50}, {20, 20, 30, 30},
                            {-50, 98, 100, 1.5}};
    // An independent answer to check Directions against. For the rectangle {130, 90, 20, 20} and
    // angle 0, the columns give distances 30 to 50, the ray's row lies within the rectangle's
    // rows, and 30 <= 50 means it crosses. At the half turn the columns give -30 and -50, so leave
    // falls below the starting enter of 0 and the rectangle behind the ray is missed.
    const auto rayCrosses = [&](const QRectF& rect, double angle) {
        // Where the ray is within the rectangle's columns and within its rows, as distances
        // along it; it crosses the rectangle where the two overlap.
        const double way[] = {std::cos(angle), std::sin(angle)};
        const double start[] = {from.x(), from.y()};
        const double low[] = {rect.left(), rect.top()}, high[] = {rect.right(), rect.bottom()};
        double enter = 0.0, leave = 1e9;
        for (int axis = 0; axis < 2; ++axis) {
            // A ray parallel to this axis's edges keeps its starting coordinate, so it is inside
            // for its whole length or not at all. The tolerance also catches values such as the
            // sine of Pi, which is about 1e-16 in doubles and would give useless distances below.
            if (std::abs(way[axis]) < 1e-12) {
                if (start[axis] < low[axis] || start[axis] > high[axis])
                    return false;
                continue;
            }
            const double one = (low[axis] - start[axis]) / way[axis];
            const double other = (high[axis] - start[axis]) / way[axis];
            enter = std::max(enter, std::min(one, other));
            leave = std::min(leave, std::max(one, other));
        }
        return enter <= leave;
    };
    const double tenth = std::numbers::pi / 1800.0;
    for (const QRectF& rect : rects) {
        const std::optional<Directions> directions = Directions::of(rect, from);
        ASSERT_TRUE(directions);
        for (int start = -1800; start < 1800; start += 37) {
            // Arcs in tenths of a degree, from a single ray up to 170 degrees. The last start is
            // 1789, so an arc can end at 348.9 degrees, well past the half turn.
            for (int width : {0, 3, 40, 300, 1700}) {
                bool crosses = false;
                for (int step = start; step <= start + width && !crosses; ++step)
                    crosses = rayCrosses(rect, step * tenth);
                const double a = start * tenth, b = (start + width) * tenth;
                // Rays a tenth of a degree apart can pass a corner's sliver by.
                if (crosses || !directions->meet(a - tenth, b + tenth)) {
                    for (const double turn : {0.0, 2 * std::numbers::pi, -4 * std::numbers::pi}) {
                        EXPECT_EQ(directions->meet(a + turn, b + turn), crosses)
                            << rect.x() << "," << rect.y() << " from " << start << " by " << width;
                        EXPECT_EQ(directions->meet(b + turn, a + turn), crosses);
                    }
                }
            }
        }
    }
    // A point inside the rectangle sees it in every direction, so there is no arc to describe and
    // the result is empty.
    EXPECT_FALSE(Directions::of(QRectF(90, 90, 20, 20), from));
}

// A label the canvas cuts lands as the label turned onto the canvas does, in a whole paint (in
// order, or where a clock of 300 segments would be painted in tiles side by side) and when the
// parts around it are drawn again; its copy, cut to the canvas, came out a few steps apart along
// the rows the edge cuts.
TEST(FaceImage, ALabelTheCanvasCutsLandsAsTurnedOntoTheCanvas) {
    const Clock crowded{"crowded two hours", 7200, false, segments(300, 7000, 17), {1100, 800}};
    // Rows 63 and 12 point to the right side of the canvas, about 64 and 61 degrees clockwise from
    // 12 o'clock, and rows 252 and 47 to the left side, about 253 and 236. None of them is a
    // marker, nor is the row after it, which is edited below.
    const std::pair<Clock, int> cases[] = {
        {crowded, 63}, {crowded, 252}, {TestClocks::twoHours(), 12}, {TestClocks::twoHours(), 47}};
    const QString runningOff = QStringLiteral("LOCAL NEWS, SPORT AND WEATHER ").repeated(4);
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        for (const auto& [clock, row] : cases) {
            SCOPED_TRACE(std::string(clock.name) + ", row " + std::to_string(row) + ", format " +
                         std::to_string(format));
            Clock changed = clock;
            changed.segments[row].description = runningOff;
            LabelPictures labels;
            FaceImage kept(&labels);
            QImage face = kept.paint(layout(changed), changed.canvas, changed.dark, format);
            QImage whole = wholePaint(changed, format);
            EXPECT_EQ(face, whole) << firstDifference(face, whole).toStdString();

            // The second step edits the neighbour along with the cut label's colour. The long text
            // stays, so the paint of parts must draw a label that still runs off the canvas.
            changed.segments[row + 1].description = QStringLiteral("x");
            changed.segments[row].textColor = QColor(0x80, 0x20, 0x20);
            face = kept.paint(layout(changed), changed.canvas, changed.dark, format);
            EXPECT_EQ(kept.lastDrawn(), FaceImage::Drawn::Parts);
            whole = wholePaint(changed, format);
            EXPECT_EQ(face, whole) << firstDifference(face, whole).toStdString();
        }
    }
}

// The segments stay the same throughout, so a comparison of segments alone would report Kept.
// Light or dark and the canvas size must count as well, as they affect the picture beyond the
// edited wedges.
TEST(FaceImage, ANewSizeOrLookIsAWholePaint) {
    const Clock& clock = clocks()[0];
    FaceImage kept;
    kept.paint(layout(clock), clock.canvas, false, QImage::Format_RGB32);
    kept.paint(layout(clock), clock.canvas, true, QImage::Format_RGB32);
    EXPECT_EQ(kept.lastDrawn(), FaceImage::Drawn::Whole);
    Clock smaller = clock;
    smaller.canvas = QSize(700, 600);
    const QImage face = kept.paint(layout(smaller), smaller.canvas, false, QImage::Format_RGB32);
    EXPECT_EQ(kept.lastDrawn(), FaceImage::Drawn::Whole);
    EXPECT_EQ(face.size(), smaller.canvas);
}

// The expected values follow from tiles 4 pixels wide and high: pixel (40, 40) marks 40 to 43 both
// ways, which is why (42, 42) counts as touched.
TEST(CanvasTiles, MarksWhatRectanglesPixelsAndLinesReach) {
    CanvasTiles tiles(QSize(100, 80));
    EXPECT_TRUE(tiles.isEmpty());
    tiles.add(QRect(40, 40, 1, 1));
    EXPECT_TRUE(tiles.touches(QRect(42, 42, 1, 1))) << "same tile";
    EXPECT_FALSE(tiles.touches(QRect(60, 60, 5, 5)));
    EXPECT_TRUE(tiles.touchesLine(QLineF(0, 41, 100, 41), 1.0));
    EXPECT_FALSE(tiles.touchesLine(QLineF(0, 70, 100, 70), 1.0));
    EXPECT_FALSE(tiles.touches(QRect(-20, -20, 10, 10))) << "outside the canvas";

    CanvasTiles two(QSize(100, 80));
    two.add(QRect(40, 40, 1, 1));
    two.add(QRect(13, 70, 1, 1));
    // Pixel (13, 70) lies in the tile from (12, 68) to (15, 71), so the bounds take their left and
    // bottom from it and their top and right from the other tile. Both corners given to QRect are
    // inclusive.
    EXPECT_EQ(two.bounds(), QRect(QPoint(12, 40), QPoint(43, 71))) << "whole tiles";

    QImage mask(100, 80, QImage::Format_Alpha8);
    // A new QImage is not cleared, so without this, leftover bytes could mark further tiles.
    mask.fill(0);
    mask.scanLine(10)[10] = 255;
    CanvasTiles pixels(QSize(100, 80));
    pixels.addPixels(mask, mask.rect());
    EXPECT_TRUE(pixels.touches(QRect(9, 9, 1, 1))) << "a pixel either side";
    EXPECT_FALSE(pixels.touches(QRect(30, 30, 1, 1)));

    QImage from(100, 80, QImage::Format_RGB32), to(100, 80, QImage::Format_RGB32);
    from.fill(Qt::red);
    to.fill(Qt::blue);
    // Copies the marked tiles and leaves the rest of the target as it was: (10, 10) turns red
    // while (50, 50) stays blue.
    pixels.copy(from, to);
    EXPECT_EQ(to.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(to.pixelColor(50, 50), QColor(Qt::blue));
}

} // namespace
