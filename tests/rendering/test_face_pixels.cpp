// The face keeps its pixels: clocks drawn once and kept as pictures (tests/data/rendering/
// face_*.png) come out the same, pixel for pixel, on the first paint and from kept labels.
#include "rendering/ClockFacePainter.h"
#include "rendering/LabelPictures.h"
#include "rendering/ReferenceFaces.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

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

} // namespace
