// The wedges of a large clock painted in bands side by side on the helper threads: the face is
// the face painted in order on one thread, pixel for pixel.
#include "rendering/ClockFace.h"
#include "rendering/ClockFacePainter.h"
#include "rendering/LabelPictures.h"
#include "rendering/SectorOutlines.h"
#include "rendering/TestClocks.h"
#include "rendering/WedgeTiles.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSemaphore>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

using TestClocks::Clock;
using TestClocks::firstDifference;
using TestClocks::layout;
using TestClocks::segments;

// Lies 200 above the threshold, so the clocks built from it stay large enough to be split even if
// the threshold is changed.
constexpr int Large = static_cast<int>(WedgeTiles::WorthSplittingFrom) + 200;

// The label store belongs to the caller, so a second call with the same store can use pictures the
// first call left there. The two ways of painting differ in nothing but the flag given to
// setSideBySide.
QImage paint(const Clock& clock, QImage::Format format, LabelPictures& labels, bool sideBySide) {
    QImage image(clock.canvas, format);
    QPainter painter(&image);
    ClockFacePainter::paintBackground(painter, clock.canvas, clock.dark);
    ClockFacePainter face(painter, clock.dark, &labels);
    face.setSideBySide(sideBySide);
    face.paint(layout(clock), clock.canvas);
    return image;
}

// Element for element, each number exactly the same.
void expectSamePath(const QPainterPath& actual, const QPainterPath& expected) {
    // A failed ASSERT leaves just this helper, which keeps elementAt below from reading past the
    // end of the shorter path. The caller carries on with its next wedge.
    ASSERT_EQ(actual.elementCount(), expected.elementCount());
    EXPECT_EQ(actual.fillRule(), expected.fillRule());
    for (int i = 0; i < expected.elementCount(); ++i) {
        const QPainterPath::Element a = actual.elementAt(i);
        const QPainterPath::Element e = expected.elementAt(i);
        // The coordinates are compared with == and no tolerance, so a difference in the last bit
        // of a double counts as a failure.
        EXPECT_TRUE(a.type == e.type && a.x == e.x && a.y == e.y)
            << "element " << i << ": " << a.type << " (" << a.x << ", " << a.y << ") against "
            << e.type << " (" << e.x << ", " << e.y << ")";
    }
}

} // namespace

TEST(WedgeTiles, AWedgeOutlineKeptForTheTilesIsTheWedgeMadeAfresh) {
    // Thin and wide wedges, a whole turn, wedges beyond the hour and a clock of one segment.
    const Clock clocks[] = {
        {"many", 3600, false, segments(4 * Large, 3600, 1), {948, 669}},
        {"few", 3600, false, segments(5, 3600, 0), {948, 669}},
        {"one", 3600, false, segments(1, 3600, 0), {948, 669}},
        {"over-run", 3600, false, segments(9, 9000, 5), {948, 669}},
        {"two hours", 7200, false, segments(13, 7000, 17), {1100, 800}},
    };
    for (const Clock& clock : clocks) {
        SCOPED_TRACE(clock.name);
        const ClockFace face = layout(clock);
        const SectorOutlines outlines(face);
        // One path serves all the wedges, so sector() has to replace what the path held before.
        // Elements left over from the previous wedge would make the count differ from the fresh
        // outline.
        QPainterPath kept;
        for (size_t i = 0; i < face.wedges.size(); ++i) {
            const QPainterPath fresh = ClockFacePainter::sector(face, face.wedges[i]);
            for (int time = 0; time < 3; ++time) { // worked out, then kept, then kept again
                SCOPED_TRACE("wedge " + std::to_string(i) + ", time " + std::to_string(time));
                outlines.sector(i, kept);
                expectSamePath(kept, fresh);
            }
        }
    }
}

TEST(WedgeTiles, SideBySideTheFaceIsTheFacePaintedInOrder) {
    const Clock clocks[] = {
        {"light", 3600, false, segments(Large, 3600, 0), {948, 669}},
        {"dark", 3600, true, segments(Large, 3600, 11), {948, 669}},
        {"over-run", 3600, false, segments(Large, 4700, 5), {948, 669}},
        {"two hours", 7200, false, segments(Large, 7000, 17), {1100, 800}},
        {"labels off the canvas", 3600, false, segments(Large, 3600, 3), {620, 500}},
        {"too small for labels", 3600, true, segments(Large, 3600, 7), {300, 260}},
        {"many", 3600, false, segments(4 * Large, 3600, 1), {948, 669}},
    };
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        for (const Clock& clock : clocks) {
            SCOPED_TRACE(std::string(clock.name) + ", format " + std::to_string(format));
            // A new store for each clock and format keeps one case from lending its labels to the
            // next. Within a case, the in-order painting runs first and the side-by-side painting
            // gets the store as that left it.
            LabelPictures labels;
            const QImage inOrder = paint(clock, format, labels, false);
            const QImage sideBySide = paint(clock, format, labels, true);
            EXPECT_EQ(sideBySide, inOrder) << firstDifference(sideBySide, inOrder).toStdString();
        }
    }
}

TEST(WedgeTiles, ALabelStoreTooSmallForTheFaceStillGivesTheSameFace) {
    const Clock clock{"light", 3600, false, segments(Large, 3600, 4), {948, 669}};
    LabelPictures all;
    const QImage expected = paint(clock, QImage::Format_RGB32, all, false);
    // The full painting shows how many bytes the labels of this face take. A third of that cannot
    // hold them all at once, so the side-by-side painting has to manage with labels missing from
    // the store.
    LabelPictures few(all.usedBytes() / 3);
    EXPECT_EQ(paint(clock, QImage::Format_RGB32, few, true), expected);
    EXPECT_LE(few.usedBytes(), few.capacityBytes());
}

TEST(WedgeTiles, WithEveryHelperBusyThePaintingThreadPaintsTheTilesItself) {
    const Clock clock{"light", 3600, false, segments(Large, 3600, 6), {948, 669}};
    LabelPictures labels;
    const QImage inOrder = paint(clock, QImage::Format_RGB32, labels, false); // keeps the labels
    QThreadPool* pool = QThreadPool::globalInstance();
    const int helpers = pool->maxThreadCount();
    // Both semaphores start at zero: busy counts the helpers that have started, and letGo holds
    // them until the painting is over.
    QSemaphore busy, letGo;
    for (int i = 0; i < helpers; ++i) {
        pool->start([&] {
            busy.release();
            letGo.acquire();
        });
    }
    // Returns once as many blockers are running as the pool has threads. Without this wait,
    // painting could begin while a helper was still free.
    busy.acquire(helpers);
    // The helpers are released after this call, so a painting that waited for one of them to take
    // a tile would never return.
    const QImage sideBySide = paint(clock, QImage::Format_RGB32, labels, true);
    letGo.release(helpers);
    // The blockers hold references to the two semaphores, so they must have finished before the
    // test goes out of scope.
    pool->waitForDone();
    EXPECT_EQ(sideBySide, inOrder) << firstDifference(sideBySide, inOrder).toStdString();
}

TEST(WedgeTiles, ALineTouchesNoPixelOutsideTheTilesNearIt) {
    // The lines are drawn over the face while other tiles are still being painted: each must
    // keep to the tiles it waited for.
    const Clock clock{"light", 3600, false, segments(Large, 3600, 0), {948, 669}};
    const ClockFace face = layout(clock);
    const QRect area(QPoint(0, 0), clock.canvas);
    QImage canvas(clock.canvas, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    // Moves from the pixel's corner to its middle: a centre of (400, 300) becomes (400.5, 300.5).
    const QPointF centre = QPointF(face.centre) + QPointF(0.5, 0.5);
    for (int threads : {2, 8}) {
        const WedgeTiles::Grid grid(face, area, threads);
        // Half a degree a step: step 90 is pi / 4, or 45 degrees, and step 719 is 359.5 degrees,
        // so the lines go once round the face.
        for (int step = 0; step < 720; ++step) {
            const double angle = step * std::numbers::pi / 360.0;
            const QLineF line(centre, centre + face.wedgeRadius *
                                                   QPointF(std::cos(angle), std::sin(angle)));
            {
                // The painter's own block ends the painting before the pixels are read through
                // scanLine below.
                QPainter painter(&canvas);
                painter.setClipRect(area);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(QPen(Qt::black, 1));
                painter.drawLine(line);
            }
            const std::vector<int> near = grid.tilesNear(line, 2.0);
            // A line to the left or upwards gives a rectangle of negative size, hence
            // normalized(). The margin of 4 is wider than the 2.0 given to tilesNear, so stray
            // pixels past that distance are still looked at. Cutting to the area keeps y and x
            // inside the image.
            const QRect around =
                QRectF(line.p1(), line.p2()).normalized().toAlignedRect().adjusted(-4, -4, 4, 4) &
                area;
            for (int y = around.top(); y <= around.bottom(); ++y) {
                auto* pixel = reinterpret_cast<QRgb*>(canvas.scanLine(y));
                for (int x = around.left(); x <= around.right(); ++x) {
                    // The canvas starts transparent, so a pixel that is not zero was touched by
                    // this line, however faintly.
                    if (pixel[x] == 0)
                        continue;
                    // Wiping the pixel as it is read leaves the canvas blank for the next line
                    // without filling the whole image again.
                    pixel[x] = 0;
                    const bool covered = std::any_of(near.begin(), near.end(), [&](int index) {
                        return grid.tiles()[size_t(index)].contains(x, y);
                    });
                    ASSERT_TRUE(covered) << "threads " << threads << ", step " << step << ": (" << x
                                         << ", " << y << ")";
                }
            }
        }
    }
}

TEST(LabelPictures, BlackStripsBlendedDirectlyLandAsThePainterBlendsThem) {
    // Every coverage, over opaque and translucent pixels of many colours.
    QImage coverage(256, 16, QImage::Format_ARGB32_Premultiplied);
    // Column x has alpha x, from 0 to 255. Black stays zero in its colour channels at any alpha,
    // so these values are already premultiplied.
    for (int y = 0; y < coverage.height(); ++y)
        for (int x = 0; x < coverage.width(); ++x)
            coverage.setPixel(x, y, qRgba(0, 0, 0, x));
    const LabelPictures::Picture picture =
        LabelPictures::Picture::fromTurnedLabel(coverage, QPoint(0, 0));
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        // Larger than the 256 by 16 coverage, so there are pixels around the picture that drawing
        // has to leave alone.
        QImage under(300, 20, format);
        for (int y = 0; y < under.height(); ++y)
            for (int x = 0; x < under.width(); ++x) {
                // In the translucent format, rows 0 to 9 are opaque, row 10 has alpha 170 and row
                // 16 has 248. From row 17 qRgba keeps the low eight bits, so 261 becomes 5.
                const int alpha = format == QImage::Format_RGB32 || y < 10 ? 255 : 40 + 13 * y;
                under.setPixel(x, y,
                               qPremultiply(qRgba((x * 7 + y * 31) % 256, (x * 13) % 256,
                                                  (255 - x + y * 17) % 256, alpha)));
            }
        // The copy shares its pixels until it is painted on, then gets its own, so under stays as
        // it was for the later copies and comparisons.
        QImage painted = under;
        {
            QPainter painter(&painted);
            picture.drawAt(painter, QPoint(3, 2));
        }
        QImage blended = under;
        {
            QPainter painter(&blended);
            // This overload also takes the image under the painter and a rectangle to keep to.
            // Here that is the whole image, so nothing is cut off.
            picture.drawAt(painter, blended, QPoint(3, 2), blended.rect());
        }
        EXPECT_EQ(blended, painted) << firstDifference(blended, painted).toStdString();

        QImage cut = under;
        {
            QPainter painter(&cut);
            // The rectangle spans x from 50 to 150 and y from 5 to 8, so it cuts the picture on
            // all four sides.
            picture.drawAt(painter, cut, QPoint(3, 2), QRect(50, 5, 101, 4));
        }
        for (int y = 0; y < cut.height(); ++y)
            for (int x = 0; x < cut.width(); ++x) {
                const bool within = QRect(50, 5, 101, 4).contains(x, y);
                // Inside the rectangle the result must equal the whole picture as painted, and
                // outside it the untouched background, so cutting neither shifts the picture nor
                // spills over the edge.
                ASSERT_EQ(cut.pixel(x, y), (within ? painted : under).pixel(x, y))
                    << x << ", " << y;
            }
    }
}
