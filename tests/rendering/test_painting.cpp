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

// Paints the clock face, the status line and the logo area into QImages and reads single pixels
// back. For the face, paintFace() lays out the segments, paints the background and then the face
// over it, and returns the layout with the picture, so that a test can work out from the layout
// where to look. Segments start at 12 o'clock and run clockwise, each taking its seconds' share of
// the clock length. The label tests set green text on a black wedge and look for greenish pixels,
// so they do not depend on the exact shape of the letters.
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
        // Angle 0 points to 3 o'clock, and as y grows downwards, -Pi / 2 is 12 o'clock. The casts
        // cut the fraction off, so a probe can lie up to a pixel away and should keep clear of
        // edges.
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
    // Pure Green (0, 192, 0) differs by 192. Blended with black at the rim of a letter it still
    // passes while more than 60 / 192, about a third, of the pixel is covered; white, black and
    // greys give 0 and fail.
    return c.green() - c.red() > 60 && c.green() - c.blue() > 60;
}

bool anyPixel(const QImage& image, QRect area, const std::function<bool(QColor)>& test) {
    // right() and bottom() are the last column and row inside a QRect, hence the <=. An empty area
    // gives false.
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
        // Quarters of an hour are right angles: red runs from 12 to 3 with its middle at -Pi / 4,
        // blue from 3 to 6 with its middle at Pi / 4, and green takes the left half, with its
        // middle at Pi.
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
        // The marker is the four rows from cy - 2 to cy + 1; rows cy - 4 and cy + 3 must already
        // belong to the wedges on either side.
        for (int y = cy - 2; y <= cy + 1; ++y)
            EXPECT_EQ(p.at(QPoint(x, y)), foreground) << dark << " " << y;
        EXPECT_EQ(p.at(QPoint(x, cy - 4)), Red);
        EXPECT_EQ(p.at(QPoint(x, cy + 3)), Blue);

        // Without the marker only the thin divider lies there.
        const Painted plain = paintFace({segment(900, Red), segment(900, Blue)}, 1800, dark);
        // The marker covered these two rows, so the divider is confined to cy - 1 and cy.
        EXPECT_EQ(plain.at(QPoint(x, cy - 2)), Red);
        EXPECT_EQ(plain.at(QPoint(x, cy + 1)), Blue);
    }
}

TEST(ClockFacePainting, OverrunArcIsRedAnticlockwiseFromTwelve) {
    // 3700 seconds on a clock of 3600 are 100 too many, or 10 degrees of the dial. The arc runs
    // back from 12 o'clock, so 3 degrees before it is red and 3 degrees after it is not.
    const Painted p = paintFace({segment(3700, Green)}, 3700, false);
    const double r = p.face.overrunRect.width() / 2;
    const double degree = Pi / 180;
    EXPECT_EQ(p.at(-Pi / 2 - 3 * degree, r), Red);
    EXPECT_NE(p.at(-Pi / 2 + 3 * degree, r), Red);
    // Not drawn for a small over-run.
    const Painted small = paintFace({segment(3630, Green)}, 3630, false);
    // 30 seconds over would be 3 degrees, so the probe at 0.3 degrees would hit an arc if one were
    // drawn.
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
    // The width is the same as above; the height of 399 alone takes the label away.
    EXPECT_FALSE(labelShown({948, 399}));
}

TEST(ClockFacePainting, LongLabelIsDrawnWhole) {
    // An 80-character label at 3 o'clock reading outwards: set at size 30 it is wider than
    // the canvas, and shown at half size it reaches a quarter of its width past its centre.
    const QString text = QStringLiteral(
        "Morning show with traffic, weather and the news headlines, read live in studio M");
    ASSERT_EQ(text.size(), 80);
    const Painted p =
        paintFace({segment(1800, Qt::black, text, Green), segment(1800, Qt::black)}, 3600, false);
    const QPoint c = p.face.wedges[0].labelCentre;
    ASSERT_EQ(c, QPoint(p.face.centre.x() + p.face.wedgeRadius / 2, p.face.centre.y()));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(ClockFacePainter::LabelTextSize);
    // The label is centred, so half its width lies to the right, and half size halves that again:
    // a quarter.
    const int reach = static_cast<int>(QFontMetricsF(font).horizontalAdvance(text)) / 4;
    // 948 / 4 + 20 is 257, so the text at full size is over 1028 pixels wide, more than the
    // canvas. Without that, the test could pass on a label that was cut to the canvas's width.
    ASSERT_GT(reach, Canvas.width() / 4 + 20) << "the text must be wider than the canvas";
    ASSERT_LT(c.x() + reach, Canvas.width() - 10);
    // Ten columns just inside the computed end must hold a letter's ink, and from three pixels
    // past the end to the edge of the canvas there must be none.
    EXPECT_TRUE(anyPixel(p.image, QRect(c.x() + reach - 12, c.y() - 6, 10, 12), isGreenish))
        << "the last letter";
    EXPECT_FALSE(anyPixel(
        p.image, QRect(QPoint(c.x() + reach + 3, c.y() - 6), QPoint(Canvas.width() - 1, c.y() + 6)),
        isGreenish));
}

TEST(ClockFacePainting, LabelBoundLiesBeyondEveryEdge) {
    // Shown at half size about a centre on the canvas, a label cut at the bound is cut only
    // where it could not be seen.
    for (QSize canvas : {QSize(948, 669), QSize(400, 400), QSize(3840, 2160)}) {
        // The two checks pin the limit to within 4 of four diagonals: for 400 by 400, whose
        // diagonal is 565.7, between 2262.7 and 2266.7.
        const double diagonal = std::hypot(canvas.width(), canvas.height());
        EXPECT_GE(ClockFacePainter::labelWidthLimit(canvas) / 4.0, diagonal) << canvas.width();
        EXPECT_LE(ClockFacePainter::labelWidthLimit(canvas) / 4.0, diagonal + 1) << canvas.width();
    }
    EXPECT_EQ(ClockFacePainter::labelWidthLimit({0, 0}), 0);
}

TEST(ClockFacePainting, PaintsAnyValuesWithoutTrouble) {
    constexpr double Huge = std::numeric_limits<double>::max();
    for (QSize canvas : {QSize(1, 1), QSize(10, 5), QSize(120, 90), QSize(500, 500)}) {
        // Negative, huge, zero and far over-running values together. Getting to the end without a
        // crash is the test, as the size of the image is fixed before anything is painted.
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

// Whether any pixel near `p` (within `reach`) passes `test`.
bool near(const QImage& image, QPoint p, int reach, const std::function<bool(QColor)>& test) {
    return anyPixel(image, QRect(p - QPoint(reach, reach), p + QPoint(reach, reach)), test);
}

TEST(ClockFacePainting, LinesCirclesTicksAndNumbersTakeTheLooksForeground) {
    for (bool dark : {false, true}) {
        // The foreground drawn over a background of the other extreme: clearly light or dark.
        const auto foreground = [dark](QColor c) {
            return dark ? c.lightness() > 200 : c.lightness() < 60;
        };
        // Mid grey has a lightness of 128 and passes neither bound, so a hit on the wedge must
        // come from a line.
        const QColor fill(0x80, 0x80, 0x80);
        const Painted p = paintFace({segment(1800, fill)}, 1800, dark);
        const QPoint c = p.face.centre;
        const int r = p.face.wedgeRadius;
        const int ro = p.face.tickRadius;
        EXPECT_TRUE(near(p.image, {c.x(), c.y() - r / 2}, 1, foreground)) << "12 o'clock line";
        EXPECT_TRUE(near(p.image, {c.x(), c.y() + r / 2}, 1, foreground)) << "divider";
        EXPECT_TRUE(near(p.image, {c.x() - r, c.y()}, 1, foreground)) << "wedge circle";
        EXPECT_TRUE(near(p.image, {c.x() - static_cast<int>(p.face.outerRect.width() / 2), c.y()},
                         1, foreground))
            << "outer circle";
        EXPECT_TRUE(near(p.image, {c.x() + (r + ro) / 2, c.y()}, 1, foreground)) << "tick";
        // A number's centre can fall between the strokes of its digits, hence the wider reach.
        EXPECT_TRUE(near(p.image, {c.x() + p.face.numberRadius, c.y()}, 4, foreground))
            << "number 15";
        // Between two ticks there is only the background.
        const double between = -Pi / 2 + 2 * Pi * 7.5 / 60;
        // 7.5 of 60 minutes is 45 degrees past 12 o'clock, halfway between the ticks of minutes 7
        // and 8.
        EXPECT_EQ(p.at(between, (r + ro) / 2.0),
                  dark ? ClockFacePainter::DarkBackground : ClockFacePainter::LightBackground);
    }
}

TEST(ClockFacePainting, EmptyListDrawsNoTwelveOClockLine) {
    for (bool dark : {false, true}) {
        const QColor background =
            dark ? ClockFacePainter::DarkBackground : ClockFacePainter::LightBackground;
        const Painted p = paintFace({}, 0, dark);
        const QPoint c = p.face.centre;
        const int r = p.face.wedgeRadius;
        EXPECT_FALSE(near(p.image, {c.x(), c.y() - r / 2}, 3,
                          [&](QColor color) { return color != background; }));
        // The circles, ticks and numbers are there all the same.
        EXPECT_NE(p.at(QPoint(c.x() - r, c.y())), background);
        EXPECT_TRUE(near(p.image, {c.x(), c.y() - p.face.numberRadius}, 4, [&](QColor color) {
            return color != background;
        })) << "the 0 at 12 o'clock";
    }
}

// Where the ink of a text that starts with letters and ends in spaces lands, seen from the
// label's centre.
QPoint inkDirection(double angle) {
    // Centred with its trailing spaces, the text has its ink left of the centre, so the mean
    // position of the dark pixels shows which way it was turned.
    const QString text = QStringLiteral("MMMM") + QString(12, QLatin1Char(' '));
    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        ClockFacePainter(painter, false).drawRotatedText(200, 200, angle, text, Qt::black, 400);
    }
    qint64 sumX = 0, sumY = 0, count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).lightness() < 128) {
                sumX += x - 200;
                sumY += y - 200;
                ++count;
            }
        }
    }
    // No ink gives (0, 0), which matches none of the directions expected below, so an undrawn
    // label fails.
    if (count == 0)
        return {};
    const auto sign = [](qint64 v) {
        return v > 0 ? 1 : v < 0 ? -1 : 0;
    };
    const qint64 dx = sumX / count, dy = sumY / count;
    // Only the main direction counts.
    return std::abs(dx) > std::abs(dy) ? QPoint(sign(dx), 0) : QPoint(0, sign(dy));
}

TEST(ClockFacePainting, LabelsOnTheLeftHalfAreTurnedHalfATurn) {
    // The text's start lies left of its centre when unturned. Positive angles turn
    // anticlockwise; strictly between -270 and -90 the label turns by 180 + angle.
    const std::pair<double, QPoint> cases[] = {{0, {-1, 0}},    {90, {0, 1}},   {180, {1, 0}},
                                               {-90, {0, -1}},  {-91, {0, 1}},  {-180, {-1, 0}},
                                               {-269, {0, -1}}, {-270, {0, 1}}, {45.0, {-1, 0}}};
    // At -90 the label is not turned over and its start points up. -91 becomes 180 - 91 = 89,
    // nearly a quarter turn anticlockwise, so the start points down. -269 becomes -89, up again,
    // while -270 lies outside the range and equals 90, down.
    for (const auto& [angle, direction] : cases)
        EXPECT_EQ(inkDirection(angle), direction) << angle;
}

TEST(ClockFacePainting, EmptyLabelDrawsNothingVisible) {
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // QImage shares its data until one copy is changed; painting on `image` therefore leaves this
    // one as it was.
    QImage before = image;
    {
        QPainter painter(&image);
        ClockFacePainter(painter, false).drawRotatedText(100, 100, 30, QString(), Qt::black, 200);
    }
    EXPECT_EQ(image, before);
}

QImage paintStatus(const ClockState& clock, bool dark) {
    QImage image(1280, 24, QImage::Format_ARGB32_Premultiplied);
    // What the status line leaves alone stays at alpha 0, which is how the light look shows that
    // it fills nothing.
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
    // Transparent pixels also have a lightness of 0, so alpha has to be asked as well.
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

    // Without a placeholder picture the text is the one thing left to paint in `empty`, so the
    // check for the text at the end is not met by the placeholder's pixels.
    const QImage empty = paint(QImage());
    EXPECT_EQ(empty.pixelColor(3, 3).alpha(), 0);

    // The placeholder stands on whole pixels from (108, 30), so its edges stay sharp.
    QImage placeholder(64, 64, QImage::Format_ARGB32_Premultiplied);
    placeholder.fill(Red);
    QImage withPlaceholder(area, QImage::Format_ARGB32_Premultiplied);
    withPlaceholder.fill(Qt::transparent);
    {
        QPainter painter(&withPlaceholder);
        LogoArea::paint(painter, area, QImage(), placeholder, QFont(), Qt::black);
    }
    // 64 pixels in 280 start at 108 and end at 171; in 125 they start at 30, for 30.5, and end at
    // 93.
    EXPECT_EQ(withPlaceholder.pixelColor(108, 30), Red);
    EXPECT_EQ(withPlaceholder.pixelColor(171, 93), Red);
    EXPECT_EQ(withPlaceholder.pixelColor(120, 29).alpha(), 0);
    EXPECT_EQ(withPlaceholder.pixelColor(107, 40).alpha(), 0);
    EXPECT_EQ(withPlaceholder.pixelColor(172, 40).alpha(), 0);
    // "Drop Logo Here" stands on the baseline 30 pixels above the bottom.
    EXPECT_TRUE(anyPixel(empty, QRect(80, 80, 120, 17), [](QColor c) { return c.alpha() > 200; }));
}

} // namespace
