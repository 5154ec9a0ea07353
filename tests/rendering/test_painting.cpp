// Painting the clock face, the status line and the logo area into pictures.
#include "document/ClockState.h"
#include "rendering/ClockFace.h"
#include "rendering/ClockFacePainter.h"
#include "rendering/LogoArea.h"
#include "rendering/StatusLine.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;
const QSize Canvas{948, 669};
const QColor Red(0xFF, 0x00, 0x00);
const QColor Blue(0x00, 0x00, 0xFF);
const QColor Green(0x00, 0xC0, 0x00);

struct Painted {
    ClockFace face;
    QImage image;

    QColor at(QPoint p) const { return image.pixelColor(p); }
    // The pixel at `radius` from the centre in the direction `angle` (clockwise radians).
    QColor at(double angle, double radius) const {
        return at(QPoint(static_cast<int>(face.centre.x() + radius * std::cos(angle)),
                         static_cast<int>(face.centre.y() + radius * std::sin(angle))));
    }
};

Painted paintFace(const std::vector<DialSegment>& segments, double running, bool dark,
                  qint64 clockLength = 3600, QSize canvas = Canvas) {
    Painted painted{ClockFace::layout(clockLength, running, segments, canvas),
                    QImage(canvas, QImage::Format_ARGB32_Premultiplied)};
    painted.image.fill(Qt::transparent);
    QPainter painter(&painted.image);
    ClockFacePainter::paintBackground(painter, canvas, dark);
    ClockFacePainter(painter, dark).paint(painted.face, canvas);
    return painted;
}

DialSegment segment(double seconds, QColor fill, QString text = {}, QColor textColor = Qt::black) {
    return {seconds, fill, text, textColor};
}

bool isGreenish(QColor c) {
    return c.green() - c.red() > 60 && c.green() - c.blue() > 60;
}

bool anyPixel(const QImage& image, QRect area, const std::function<bool(QColor)>& test) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (test(image.pixelColor(x, y)))
                return true;
        }
    }
    return false;
}

TEST(ClockFacePainting, BackgroundFollowsTheLook) {
    EXPECT_EQ(paintFace({}, 0, false).at(QPoint(3, 3)), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(paintFace({}, 0, true).at(QPoint(3, 3)), QColor(0x42, 0x42, 0x42));
}

TEST(ClockFacePainting, WedgeMiddlesHaveTheirRowsColours) {
    for (bool dark : {false, true}) {
        const Painted p =
            paintFace({segment(900, Red), segment(900, Blue), segment(1800, Green)}, 3600, dark);
        const double r = 0.8 * p.face.wedgeRadius;
        EXPECT_EQ(p.at(-Pi / 4, r), Red) << dark;
        EXPECT_EQ(p.at(Pi / 4, r), Blue) << dark;
        EXPECT_EQ(p.at(Pi, r), Green) << dark;
    }
}

TEST(ClockFacePainting, MarkerRowDrawsAFourPixelLine) {
    for (bool dark : {false, true}) {
        const QColor foreground = dark ? Qt::white : Qt::black;
        // The marker lies at 3 o'clock: a horizontal line from the centre to the right.
        const Painted p =
            paintFace({segment(900, Red), segment(0, Qt::yellow), segment(900, Blue)}, 1800, dark);
        const int x = p.face.centre.x() + p.face.wedgeRadius / 2;
        const int cy = p.face.centre.y();
        for (int y = cy - 2; y <= cy + 1; ++y)
            EXPECT_EQ(p.at(QPoint(x, y)), foreground) << dark << " " << y;
        EXPECT_EQ(p.at(QPoint(x, cy - 4)), Red);
        EXPECT_EQ(p.at(QPoint(x, cy + 3)), Blue);

        // Without the marker only the thin divider lies there.
        const Painted plain = paintFace({segment(900, Red), segment(900, Blue)}, 1800, dark);
        EXPECT_EQ(plain.at(QPoint(x, cy - 2)), Red);
        EXPECT_EQ(plain.at(QPoint(x, cy + 1)), Blue);
    }
}

TEST(ClockFacePainting, OverrunArcIsRedAnticlockwiseFromTwelve) {
    const Painted p = paintFace({segment(3700, Green)}, 3700, false);
    const double r = p.face.overrunRect.width() / 2;
    const double degree = Pi / 180;
    EXPECT_EQ(p.at(-Pi / 2 - 3 * degree, r), Red);
    EXPECT_NE(p.at(-Pi / 2 + 3 * degree, r), Red);
    // Not drawn for a small over-run.
    const Painted small = paintFace({segment(3630, Green)}, 3630, false);
    EXPECT_NE(small.at(-Pi / 2 - 0.3 * degree, r), Red);
}

TEST(ClockFacePainting, LabelsShowOnLargeCanvasesOnly) {
    const auto labelShown = [](QSize canvas) {
        const Painted p =
            paintFace({segment(1800, Qt::black, "MMMM", Green)}, 1800, false, 3600, canvas);
        const QPoint c = p.face.wedges[0].labelCentre;
        return anyPixel(p.image, QRect(c - QPoint(20, 8), c + QPoint(20, 8)), isGreenish);
    };
    EXPECT_TRUE(labelShown(Canvas));
    EXPECT_FALSE(labelShown({948, 399}));
}

TEST(ClockFacePainting, LabelIsNeverWiderThanTheCanvas) {
    // A label at 3 o'clock reading outwards; its box is cut at the canvas's width (shown at
    // half size: a quarter of the canvas either side of its centre).
    const Painted p =
        paintFace({segment(1800, Qt::black, QString(5000, 'M'), Green), segment(1800, Qt::black)},
                  3600, false);
    const QPoint c = p.face.wedges[0].labelCentre;
    ASSERT_EQ(c, QPoint(p.face.centre.x() + p.face.wedgeRadius / 2, p.face.centre.y()));
    const int reach = Canvas.width() / 4;
    EXPECT_TRUE(anyPixel(p.image, QRect(c.x() + reach - 40, c.y() - 6, 30, 12), isGreenish));
    EXPECT_FALSE(anyPixel(
        p.image, QRect(QPoint(c.x() + reach + 4, c.y() - 6), QPoint(Canvas.width() - 1, c.y() + 6)),
        isGreenish));
}

TEST(ClockFacePainting, PaintsAnyValuesWithoutTrouble) {
    constexpr double Huge = std::numeric_limits<double>::max();
    for (QSize canvas : {QSize(1, 1), QSize(10, 5), QSize(120, 90), QSize(500, 500)}) {
        const Painted p = paintFace({segment(-600, Red, "a"), segment(Huge, Blue, "b"),
                                     segment(600, Red, "c"), segment(0, Red)},
                                    1e12, false, 3600, canvas);
        EXPECT_EQ(p.image.size(), canvas);
    }
    // Zero and negative canvases: nothing to paint on, nothing goes wrong.
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    for (QSize canvas : {QSize(0, 0), QSize(-40, -40)}) {
        const ClockFace face = ClockFace::layout(3600, 5000, {segment(50, Red)}, canvas);
        ClockFacePainter(painter, false).paint(face, canvas);
    }
}

QImage paintStatus(const ClockState& clock, bool dark) {
    QImage image(1280, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    StatusLine::paint(painter, clock, image.size(), QFont(), dark);
    return image;
}

TEST(StatusLinePainting, DarkFillsBlackWithWhiteTextLightFillsNothing) {
    ClockState clock;
    const QRect nameArea(10, 2, 120, 20);
    const QImage dark = paintStatus(clock, true);
    EXPECT_EQ(dark.pixelColor(1279, 0), QColor(Qt::black));
    EXPECT_TRUE(anyPixel(dark, nameArea, [](QColor c) { return c.lightness() > 200; }));

    const QImage light = paintStatus(clock, false);
    EXPECT_EQ(light.pixelColor(1279, 0).alpha(), 0);
    EXPECT_TRUE(
        anyPixel(light, nameArea, [](QColor c) { return c.alpha() > 200 && c.lightness() < 60; }));
}

TEST(LogoAreaPainting, LogoOnWhiteAndPlaceholderOnNothing) {
    const QSize area(280, 125);
    QImage logo(100, 50, QImage::Format_RGB32);
    logo.fill(Red);
    const auto paint = [&](const QImage& picture) {
        QImage image(area, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        LogoArea::paint(painter, area, picture, QImage(), QFont(), Qt::black);
        return image;
    };
    const QImage withLogo = paint(logo);
    EXPECT_EQ(withLogo.pixelColor(90, 37), Red);
    EXPECT_EQ(withLogo.pixelColor(189, 86), Red);
    EXPECT_EQ(withLogo.pixelColor(89, 62), QColor(Qt::white));
    EXPECT_EQ(withLogo.pixelColor(3, 3), QColor(Qt::white));

    const QImage empty = paint(QImage());
    EXPECT_EQ(empty.pixelColor(3, 3).alpha(), 0);
    // "Drop Logo Here" stands on the baseline 30 pixels above the bottom.
    EXPECT_TRUE(anyPixel(empty, QRect(80, 80, 120, 17), [](QColor c) { return c.alpha() > 200; }));
}

} // namespace
