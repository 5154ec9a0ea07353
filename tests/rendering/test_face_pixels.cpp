// The face keeps its pixels: clocks drawn once and kept as pictures (tests/data/rendering/
// face_*.png) come out the same, pixel for pixel, on the first paint and from kept labels; and
// its labels land where a label set in its colour, turned and halved lands.
#include "rendering/ClockFacePainter.h"
#include "rendering/LabelPictures.h"
#include "rendering/ReferenceFaces.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>

namespace {

using ReferenceFaces::Clock;

const QString Data = QStringLiteral(QUARNIX_TEST_DATA "/rendering/");

QImage paint(const Clock& clock, LabelPictures& labels) {
    QImage image(clock.canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    ClockFacePainter::paintBackground(painter, clock.canvas, clock.dark);
    ClockFacePainter(painter, clock.dark, &labels)
        .paint(ReferenceFaces::layout(clock), clock.canvas);
    painter.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

// The first pixel where two pictures differ, and how many do.
std::string difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return "sizes differ";
    std::string first;
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y))
                continue;
            if (count++ == 0)
                first = QStringLiteral("first at (%1, %2): %3 against %4")
                            .arg(x)
                            .arg(y)
                            .arg(a.pixel(x, y), 8, 16)
                            .arg(b.pixel(x, y), 8, 16)
                            .toStdString();
        }
    }
    return std::to_string(count) + " pixels differ, " + first;
}

// The pictures were drawn with the fonts a stock system gives for the face's families.
bool fontsAsWhenDrawn() {
    return QFontInfo(QFont(QStringLiteral("Arial"))).family() == "Liberation Sans" &&
           QFontInfo(QFont(QStringLiteral("Helvetica"))).family().startsWith("Nimbus Sans");
}

TEST(FacePixels, EveryClockKeepsItsPixelsOnTheFirstPaintAndFromKeptLabels) {
    if (!fontsAsWhenDrawn())
        GTEST_SKIP() << "the face's fonts are not the ones the pictures were drawn with";
    for (const Clock& clock : ReferenceFaces::clocks()) {
        SCOPED_TRACE(clock.name);
        const QImage kept(Data + "face_" + clock.name + ".png");
        ASSERT_FALSE(kept.isNull());
        const QImage expected = kept.convertToFormat(QImage::Format_RGB32);
        LabelPictures labels;
        const QImage first = paint(clock, labels);
        EXPECT_TRUE(first == expected) << "first paint: " << difference(first, expected);
        const QImage again = paint(clock, labels);
        EXPECT_TRUE(again == expected) << "from kept labels: " << difference(again, expected);
    }
}

// Where a label's ink lands: its amount (which its colour's alpha scales), centre, the direction
// of its long axis and its colour.
struct Ink {
    double amount = 0; // summed alpha, in fully covered pixels
    QPointF centre;    // in pixels
    double axis = 0;   // degrees, within [0, 180)
    double red = 0, green = 0, blue = 0;
};

Ink inkOf(const QImage& image) {
    double sum = 0, sumX = 0, sumY = 0, sumXX = 0, sumYY = 0, sumXY = 0;
    double red = 0, green = 0, blue = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const double a = qAlpha(line[x]);
            if (a == 0)
                continue;
            sum += a;
            sumX += a * x;
            sumY += a * y;
            sumXX += a * x * x;
            sumYY += a * y * y;
            sumXY += a * x * y;
            red += qRed(line[x]);
            green += qGreen(line[x]);
            blue += qBlue(line[x]);
        }
    }
    Ink ink;
    if (sum == 0)
        return ink;
    ink.amount = sum / 255;
    ink.centre = {sumX / sum, sumY / sum};
    const double xx = sumXX / sum - ink.centre.x() * ink.centre.x();
    const double yy = sumYY / sum - ink.centre.y() * ink.centre.y();
    const double xy = sumXY / sum - ink.centre.x() * ink.centre.y();
    ink.axis = std::fmod(std::atan2(2 * xy, xx - yy) * 90 / std::numbers::pi + 180, 180);
    // Premultiplied: the colour is the ink's colour summed over its alpha.
    ink.red = red * 255 / sum;
    ink.green = green * 255 / sum;
    ink.blue = blue * 255 / sum;
    return ink;
}

// A label as the face set it before: the text in its colour on a clear picture the text's width
// and the label size high (baseline 25), at the screen's pixels, turned about its centre by the
// label's angle, or half a turn more on the dial's left half, and shown at half size.
void setAsBefore(QPainter& g, const DialWedge& wedge, int widthLimit) {
    const qreal ratio = g.device()->devicePixelRatio();
    const QFont font = LabelDrawing::font();
    const int width =
        std::min(static_cast<int>(QFontMetricsF(font).horizontalAdvance(wedge.text)), widthLimit);
    const qreal scale = std::max<qreal>(1.0, ratio / 2.0);
    QImage picture(static_cast<int>(std::ceil(width * scale)),
                   static_cast<int>(std::ceil(LabelDrawing::TextSize * scale)),
                   QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    QPainter text(&picture);
    text.setRenderHint(QPainter::TextAntialiasing);
    text.setFont(font);
    text.setPen(wedge.textColor);
    text.drawText(QPointF(0, 25), wedge.text);
    text.end();
    const double angle = wedge.labelAngle;
    const double turn = angle > -270 && angle < -90 ? 180 + angle : angle;
    g.translate(wedge.labelCentre);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.rotate(-turn);
    g.scale(0.5, 0.5);
    g.drawImage(QPointF(-width / 2.0, -LabelDrawing::TextSize / 2.0), picture);
}

// Every label of every kept face, alone on a clear canvas, drawn by the face's painter and
// set as before: the ink lands within a pixel of where it did, along the same line within a
// degree, in the same colour and amount, at one and at two pixels a point.
TEST(FacePixels, LabelsKeepTheirTextFontColourCentreAndAngle) {
    for (const Clock& clock : ReferenceFaces::clocks()) {
        const ClockFace face = ReferenceFaces::layout(clock);
        const int widthLimit = ClockFacePainter::labelWidthLimit(clock.canvas);
        for (qreal ratio : {1.0, 2.0}) {
            LabelPictures labels;
            // One canvas cleared for each label: a new one each time would cost a fresh mapping
            // of memory under the address sanitizer, which dwarfs the drawing.
            QImage image(clock.canvas * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            for (const DialWedge& wedge : face.wedges) {
                if (wedge.isMarker())
                    continue;
                SCOPED_TRACE(std::string(clock.name) + ", ratio " + std::to_string(ratio) + ", " +
                             wedge.text.toStdString());
                const auto alone = [&](const std::function<void(QPainter&)>& draw) {
                    image.fill(Qt::transparent);
                    QPainter painter(&image);
                    painter.setClipRect(QRect(QPoint(0, 0), clock.canvas));
                    draw(painter);
                    painter.end();
                    return inkOf(image);
                };
                const Ink before = alone([&](QPainter& g) { setAsBefore(g, wedge, widthLimit); });
                const Ink now = alone([&](QPainter& g) {
                    ClockFacePainter(g, clock.dark, &labels)
                        .drawRotatedText(wedge.labelCentre.x(), wedge.labelCentre.y(),
                                         wedge.labelAngle, wedge.text, wedge.textColor, widthLimit);
                });
                ASSERT_GT(before.amount, 50);
                EXPECT_NEAR(now.amount, before.amount, before.amount * 0.02);
                EXPECT_LE(QLineF(now.centre, before.centre).length(), 1.0)
                    << now.centre.x() << ", " << now.centre.y() << " against " << before.centre.x()
                    << ", " << before.centre.y();
                EXPECT_LE(std::abs(std::remainder(now.axis - before.axis, 180.0)), 1.0)
                    << now.axis << " against " << before.axis;
                EXPECT_NEAR(now.red, before.red, 2);
                EXPECT_NEAR(now.green, before.green, 2);
                EXPECT_NEAR(now.blue, before.blue, 2);
            }
        }
    }
}

} // namespace
