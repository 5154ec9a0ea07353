// Labels kept between paints: the face drawn from kept labels is the face whose labels are all
// set, turned and halved on the spot, on screens of one and of two pixels a point, and the store
// stays within its bound. The clip the painter draws the face under changes no pixel either.
#include "rendering/ClockFace.h"
#include "rendering/ClockFacePainter.h"
#include "rendering/LabelPictures.h"
#include "rendering/ReferenceFaces.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

using ReferenceFaces::Clock;

// The face painted into a picture of `format`, the face standing `shift` points into it.
QImage paint(const Clock& clock, LabelPictures* labels,
             QImage::Format format = QImage::Format_ARGB32_Premultiplied, QPoint shift = {},
             qreal pixelRatio = 1.0) {
    QImage image((QSizeF(clock.canvas + QSize(shift.x(), shift.y())) * pixelRatio).toSize(),
                 format);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(shift);
    ClockFacePainter::paintBackground(painter, clock.canvas, clock.dark);
    ClockFacePainter(painter, clock.dark, labels)
        .paint(ReferenceFaces::layout(clock), clock.canvas);
    return image;
}

// The first pixel where two pictures differ, for the message.
std::string firstDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("(%1, %2): %3 against %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16)
                    .arg(b.pixel(x, y), 8, 16)
                    .toStdString();
    return {};
}

TEST(LabelPictures, FaceFromKeptLabelsIsTheFaceDrawnAfreshAtOneAndTwoPixelsAPoint) {
    const std::tuple<QImage::Format, QPoint, qreal> cases[] = {
        {QImage::Format_ARGB32_Premultiplied, {}, 1.0},
        {QImage::Format_RGB32, {}, 1.0},
        {QImage::Format_ARGB32_Premultiplied, {37, 11}, 1.0},
        {QImage::Format_ARGB32_Premultiplied, {}, 2.0},
        {QImage::Format_RGB32, {5, 3}, 2.0},
    };
    for (const Clock& clock : ReferenceFaces::clocks()) {
        LabelPictures labels;
        for (const auto& [format, shift, ratio] : cases) {
            SCOPED_TRACE(std::string(clock.name) + ", format " + std::to_string(format) +
                         ", shift " + std::to_string(shift.x()) + ", ratio " +
                         std::to_string(ratio));
            const QImage afresh = paint(clock, nullptr, format, shift, ratio);
            const QImage first = paint(clock, &labels, format, shift, ratio);
            const QImage kept = paint(clock, &labels, format, shift, ratio);
            EXPECT_EQ(first, afresh) << firstDifference(first, afresh);
            EXPECT_EQ(kept, afresh) << firstDifference(kept, afresh);
        }
    }
}

TEST(LabelPictures, ARepaintMakesNoLabel) {
    const Clock clock = ReferenceFaces::clocks().front();
    LabelPictures labels;
    paint(clock, &labels);
    const qint64 made = labels.made();
    EXPECT_GT(made, 20);
    EXPECT_EQ(labels.count(), made);
    paint(clock, &labels);
    EXPECT_EQ(labels.made(), made);
    // A screen of another pixel ratio shows every label anew.
    paint(clock, &labels, QImage::Format_ARGB32_Premultiplied, {}, 2.0);
    EXPECT_EQ(labels.made(), 2 * made);
}

TEST(LabelPictures, AfterAPaintTheStoreHoldsOnlyTheLabelsItDrew) {
    const std::vector<Clock> all = ReferenceFaces::clocks();
    const Clock& light = all[0];
    const Clock& twoHours = all[3]; // more segments: the light face's texts and others
    LabelPictures lightOnly;
    paint(light, &lightOnly);
    LabelPictures labels;
    paint(twoHours, &labels);
    ASSERT_GT(labels.count(), lightOnly.count());
    paint(light, &labels);
    EXPECT_EQ(labels.count(), lightOnly.count());
    EXPECT_EQ(labels.usedBytes(), lightOnly.usedBytes());
    // Repaints keep what they draw.
    const qint64 made = labels.made();
    paint(light, &labels);
    paint(light, &labels);
    EXPECT_EQ(labels.made(), made);
    // The other face comes back as it was, its labels made again.
    const QImage again = paint(twoHours, &labels);
    const QImage afresh = paint(twoHours, nullptr);
    EXPECT_EQ(again, afresh) << firstDifference(again, afresh);
}

TEST(LabelPictures, StoreStaysWithinItsBoundAndTheFaceStaysTheSame) {
    const Clock clock = ReferenceFaces::clocks().back(); // the crowded one
    LabelPictures small(128 * 1024);
    const QImage afresh = paint(clock, nullptr);
    for (int i = 0; i < 2; ++i) {
        const QImage face = paint(clock, &small);
        EXPECT_LE(small.usedBytes(), 128 * 1024);
        EXPECT_GT(small.count(), 0);
        EXPECT_LT(small.count(), 64); // of the face's 128, each taking 3 KiB
        EXPECT_EQ(face, afresh) << firstDifference(face, afresh);
    }
}

// Over its bound the store keeps what fits and a paint never lets go of a label it drew itself
// to keep another, so that a repaint makes only the labels that did not fit, however often the
// face is painted.
TEST(LabelPictures, OverItsBoundARepaintMakesOnlyWhatDidNotFit) {
    const Clock clock = ReferenceFaces::clocks().back(); // the crowded one
    LabelPictures roomy;
    paint(clock, &roomy);
    const qint64 shown = roomy.made();
    LabelPictures small(128 * 1024);
    paint(clock, &small);
    const int kept = small.count();
    EXPECT_GT(kept, shown / 4);
    EXPECT_LT(kept, shown);
    for (int repaint = 1; repaint <= 3; ++repaint) {
        SCOPED_TRACE(repaint);
        const qint64 made = small.made();
        paint(clock, &small);
        EXPECT_EQ(small.made() - made, shown - kept);
        EXPECT_EQ(small.count(), kept);
    }
}

// A face edited after it was painted still shares most of its labels with the face before:
// the next paint makes only the labels whose text changed, and keeps the others for the paint
// after it.
TEST(LabelPictures, AfterAnEditAPaintMakesOnlyTheLabelsThatChanged) {
    Clock clock = ReferenceFaces::clocks().front();
    LabelPictures labels;
    paint(clock, &labels);
    const int shown = labels.count();
    for (int edit : {4, 11, 4}) {
        SCOPED_TRACE(edit);
        clock.segments[size_t(edit)].description += QStringLiteral(" (live)");
        qint64 made = labels.made();
        paint(clock, &labels);
        EXPECT_EQ(labels.made() - made, 1);
        made = labels.made();
        paint(clock, &labels);
        EXPECT_EQ(labels.made() - made, 0);
        EXPECT_EQ(labels.count(), shown);
    }
}

// A long coloured label is kept as the coverage of the pixels it covers, one byte each: slanted
// it costs what it costs level, and in another colour it is not made again.
TEST(LabelPictures, ALabelCostsItsOwnPixelsAtAnyAngleAndInAnyColour) {
    const QString text = QStringLiteral("Morning show with traffic, weather and the news "
                                        "headlines, read live in studio 7 with guests");
    const QSize canvas(948, 669);
    const int widthLimit = ClockFacePainter::labelWidthLimit(canvas);
    for (qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        QImage image(canvas * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        const auto keep = [&](LabelPictures& labels, double angle, const QColor& colour) {
            QPainter painter(&image);
            ClockFacePainter(painter, false, &labels)
                .drawRotatedText(474, 334, angle, text, colour, widthLimit);
        };
        const double width = QFontMetricsF(LabelDrawing::font()).horizontalAdvance(text);
        const double shownPixels = width / 2 * ratio * LabelDrawing::TextSize / 2 * ratio;
        for (double angle : {0.0, 45.0, -100.0}) {
            SCOPED_TRACE(angle);
            LabelPictures labels;
            keep(labels, angle, QColor(0, 0, 0x80));
            EXPECT_LE(labels.usedBytes(), 2 * shownPixels);
            keep(labels, angle, QColor(200, 30, 90, 160));
            EXPECT_EQ(labels.made(), 1);
        }
    }
}

// What the store counts is what its labels hold, spare room in their memory included: its
// bound is a bound on the memory it takes.
TEST(LabelPictures, TheStoreCountsAllItsLabelsHold) {
    LabelPictures labels;
    std::vector<std::pair<LabelPictures::Key, int>> made;
    for (const QString& text : {QStringLiteral("News"), QStringLiteral("Weather and traffic"),
                                QStringLiteral("Morning show with traffic, weather and the news")})
        for (const double turn : {0.0, 30.0, -100.0})
            for (const qreal ratio : {1.0, 2.0}) {
                const LabelPictures::Key key{text, LabelDrawing::font(), turn, ratio};
                const int width =
                    static_cast<int>(QFontMetricsF(LabelDrawing::font()).horizontalAdvance(text));
                // Some kept only in part, as a label reaching past the canvas is.
                labels.drawn(key, width, width, turn == 30.0 ? QRect(-40, -20, 60, 30) : QRect());
                made.emplace_back(key, width);
            }
    qint64 held = 0;
    for (const auto& [key, width] : made) {
        if (const LabelPictures::Picture* kept = labels.kept(key, width)) {
            const LabelDrawing::TurnedCoverage& label = kept->label;
            held += qint64(label.rows.capacity() * sizeof(LabelDrawing::TurnedCoverage::Row) +
                           label.coverage.capacity() + sizeof(LabelDrawing::TurnedCoverage));
        }
    }
    EXPECT_EQ(labels.count(), int(made.size()));
    EXPECT_EQ(labels.usedBytes(), held);
}

TEST(LabelPictures, ALabelWhollyOffTheCanvasIsNeitherMadeNorDrawn) {
    const Clock clock = ReferenceFaces::clocks().front();
    ClockFace face = ReferenceFaces::layout(clock);
    for (DialWedge& wedge : face.wedges)
        wedge.labelCentre += QPoint(3000, 0);
    // Level, its left end reaches in.
    face.wedges.front().labelCentre = QPoint(clock.canvas.width() + 40, 200);
    face.wedges.front().labelAngle = 0;
    LabelPictures labels;
    QImage image(clock.canvas, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    ClockFacePainter(painter, false, &labels).paint(face, clock.canvas);
    EXPECT_EQ(labels.made(), 1);
    EXPECT_EQ(labels.count(), 1);

    // Labels kept from a paint that showed them are not drawn off the canvas either: the paint
    // that leaves them out lets them go.
    ClockFacePainter(painter, false, &labels).paint(ReferenceFaces::layout(clock), clock.canvas);
    ASSERT_GT(labels.count(), 20);
    const qint64 made = labels.made();
    ClockFacePainter(painter, false, &labels).paint(face, clock.canvas);
    EXPECT_EQ(labels.made() - made, 1); // the level one, which that face did not show
    EXPECT_EQ(labels.count(), 1);
}

// A label far longer than the canvas keeps only its pixels on the canvas: a few thousand long
// labels would otherwise hold the store full of pixels no paint draws. It draws the same pixels
// as a label set afresh, and on a larger canvas it is made again with what that one shows.
TEST(LabelPictures, ALabelReachingPastTheCanvasKeepsOnlyWhatLandsOnIt) {
    const QString text = QStringLiteral("news & weather at the top of the hour ").repeated(40);
    for (qreal ratio : {1.0, 2.0}) {
        for (double angle : {0.0, 30.0, -100.0}) {
            SCOPED_TRACE(testing::Message() << "ratio " << ratio << ", angle " << angle);
            LabelPictures labels;
            for (const QSize canvas : {QSize(420, 400), QSize(948, 669)}) {
                // One label, at (200, 190); the other lies off the canvas.
                const Clock clock{"long",
                                  3600,
                                  false,
                                  {{1800, Qt::white, text, Qt::black},
                                   {1800, Qt::white, QStringLiteral("off"), Qt::black}},
                                  canvas};
                ClockFace face = ReferenceFaces::layout(clock);
                face.wedges[0].labelCentre = QPoint(200, 190);
                face.wedges[0].labelAngle = angle;
                face.wedges[1].labelCentre += QPoint(30000, 0);
                const auto drawn = [&](LabelPictures* store) {
                    QImage image(canvas * ratio, QImage::Format_ARGB32_Premultiplied);
                    image.setDevicePixelRatio(ratio);
                    image.fill(Qt::transparent);
                    QPainter painter(&image);
                    ClockFacePainter(painter, false, store).paint(face, canvas);
                    return image;
                };
                const QImage afresh = drawn(nullptr);
                const QImage first = drawn(&labels);
                const QImage kept = drawn(&labels);
                EXPECT_EQ(first, afresh) << firstDifference(first, afresh);
                EXPECT_EQ(kept, afresh) << firstDifference(kept, afresh);

                // The same label kept whole.
                const int width = std::min(
                    static_cast<int>(QFontMetricsF(LabelDrawing::font()).horizontalAdvance(text)),
                    ClockFacePainter::labelWidthLimit(canvas));
                const qint64 whole =
                    LabelDrawing::turned(
                        LabelDrawing::textCoverage(text, width, LabelDrawing::font(), ratio), angle,
                        ratio)
                        .bytes();
                EXPECT_EQ(labels.count(), 1);
                EXPECT_LT(labels.usedBytes(), whole * 3 / 5) << "of " << whole << " bytes";
            }
            EXPECT_EQ(labels.made(), 2) << "made again for the larger canvas";
        }
    }
}

// A kept label that no longer covers what the canvas shows is made again, and counts as one
// label drawn: the paint still lets go of every label it did not draw.
TEST(LabelPictures, ALabelMadeAgainForALargerCanvasCountsOnce) {
    const QString text = QStringLiteral("news & weather at the top of the hour ").repeated(2);
    LabelPictures labels;
    for (const QSize canvas : {QSize(420, 400), QSize(948, 669)}) {
        const bool first = canvas.width() == 420;
        // The second label only on the first canvas.
        std::vector<DialSegment> segments{
            {1800, Qt::white, text, Qt::black},
            {1800, Qt::white, QStringLiteral("first only"), Qt::black}};
        if (!first)
            segments.pop_back();
        ClockFace face = ReferenceFaces::layout({"edge", 3600, false, segments, canvas});
        face.wedges[0].labelCentre = QPoint(200, 190); // reaching past the left edge
        face.wedges[0].labelAngle = 0;
        if (first) {
            face.wedges[1].labelCentre = QPoint(200, 300);
            face.wedges[1].labelAngle = 0;
        }
        QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        ClockFacePainter(painter, false, &labels).paint(face, canvas);
        EXPECT_EQ(labels.count(), first ? 2 : 1);
    }
    EXPECT_EQ(labels.made(), 3);
}

// How many pixels of `image` within `area` (in points) the ink of a dark text covers all but
// wholly.
int solidInk(const QImage& image, const QRect& area) {
    const qreal ratio = image.devicePixelRatio();
    const QRect pixels(area.topLeft() * ratio, area.size() * ratio);
    int count = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            count += qGray(image.pixel(x, y)) < 24;
    return count;
}

// On a screen of two pixels a point a label is drawn with the screen's own pixels: its letters
// are as solid as text set there at the label's shown size, not a label of one pixel a point
// blown up.
TEST(LabelPictures, LabelsAreSharpOnAScreenOfTwoPixelsAPoint) {
    const QString text = QStringLiteral("MWMWMW news");
    // Two halves: the first label lies level at 3 o'clock, about (294, 202).
    const Clock clock{"sharp",
                      3600,
                      false,
                      {{1800, Qt::white, text, Qt::black}, {1800, Qt::white, text, Qt::black}},
                      {420, 420}};
    const QRect label(230, 190, 130, 25);
    const auto onScreen = [&](const std::function<void(QPainter&)>& draw) {
        QImage image(clock.canvas * 2, QImage::Format_RGB32);
        image.setDevicePixelRatio(2.0);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        draw(painter);
        return image;
    };
    QFont shownSize = LabelDrawing::font();
    shownSize.setPixelSize(LabelDrawing::TextSize / 2);
    const int setThere = solidInk(onScreen([&](QPainter& painter) {
                                      painter.setFont(shownSize);
                                      painter.setPen(Qt::black);
                                      painter.drawText(label, Qt::AlignCenter, text);
                                  }),
                                  label);
    ASSERT_GT(setThere, 300);
    LabelPictures labels;
    for (const char* paint : {"made", "kept"}) {
        const int shown = solidInk(onScreen([&](QPainter& painter) {
                                       ClockFacePainter(painter, false, &labels)
                                           .paint(ReferenceFaces::layout(clock), clock.canvas);
                                   }),
                                   label);
        EXPECT_GT(shown, setThere * 3 / 4) << paint << "; set there: " << setThere;
    }
}

// The painter clips the face to the canvas, which lets the raster engine draw thin lines
// pixel by pixel; under a clip that is no rectangle it blends them as spans, as it does
// without a clip. Both give the same face.
TEST(ClockFacePainting, UnderTheCanvasClipTheFaceIsTheFaceDrawnWithoutIt) {
    for (const Clock& clock : ReferenceFaces::clocks()) {
        for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
            SCOPED_TRACE(std::string(clock.name) + ", format " + std::to_string(format));
            const QImage clipped = paint(clock, nullptr, format);
            const QRect canvas(QPoint(0, 0), clock.canvas);
            QImage image(clock.canvas + QSize(8, 0), format);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setClipRegion(QRegion(canvas) + QRegion(canvas.right() + 3, 0, 4, 4));
            ClockFacePainter::paintBackground(painter, clock.canvas, clock.dark);
            ClockFacePainter(painter, clock.dark, nullptr)
                .paint(ReferenceFaces::layout(clock), clock.canvas);
            painter.end();
            const QImage spans = image.copy(canvas);
            EXPECT_EQ(clipped, spans) << firstDifference(clipped, spans);
        }
    }
}

} // namespace
