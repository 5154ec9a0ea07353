// Labels kept between paints: the face drawn from kept labels is the face drawn afresh,
// pixel for pixel, and the store stays within its bound. The clip the painter draws the face
// under changes no pixel either.
#include "rendering/ClockFace.h"
#include "rendering/ClockFacePainter.h"
#include "rendering/LabelPictures.h"
#include "rendering/TestClocks.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

using TestClocks::Clock;
using TestClocks::firstDifference;
using TestClocks::layout;
using TestClocks::segments;

const std::vector<Clock>& clocks() {
    static const std::vector<Clock> list = {
        {"light", 3600, false, segments(40, 3600, 0), {948, 669}},
        {"dark", 3600, true, segments(40, 3600, 11), {948, 669}},
        TestClocks::overRun(),
        TestClocks::twoHours(),
        {"crowded", 3600, false, segments(400, 3600, 2), {948, 669}},
    };
    return list;
}

// The face painted into a picture of `format`, the face standing `shift` pixels into it.
QImage paint(const Clock& clock, LabelPictures* labels,
             QImage::Format format = QImage::Format_ARGB32_Premultiplied, QPoint shift = {},
             qreal pixelRatio = 1.0) {
    const ClockFace face = layout(clock);
    QImage image((QSizeF(clock.canvas + QSize(shift.x(), shift.y())) * pixelRatio).toSize(),
                 format);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(shift);
    ClockFacePainter::paintBackground(painter, clock.canvas, clock.dark);
    ClockFacePainter(painter, clock.dark, labels).paint(face, clock.canvas);
    return image;
}

TEST(LabelPictures, FaceFromKeptLabelsIsTheFaceDrawnAfresh) {
    for (const Clock& clock : clocks()) {
        const QImage afresh = paint(clock, nullptr);
        LabelPictures labels;
        const QImage first = paint(clock, &labels);
        ASSERT_GT(labels.count(), 0) << clock.name;
        const QImage kept = paint(clock, &labels);
        EXPECT_EQ(first, afresh) << clock.name << ": "
                                 << firstDifference(first, afresh).toStdString();
        EXPECT_EQ(kept, afresh) << clock.name << ": "
                                << firstDifference(kept, afresh).toStdString();
    }
}

TEST(LabelPictures, SameFaceOnOpaquePicturesShiftedPicturesAndSharpScreens) {
    const Clock& clock = clocks()[2];
    LabelPictures labels;
    paint(clock, &labels);
    const std::tuple<QImage::Format, QPoint, qreal> cases[] = {
        {QImage::Format_RGB32, {}, 1.0},
        {QImage::Format_ARGB32_Premultiplied, {37, 11}, 1.0},
        {QImage::Format_ARGB32_Premultiplied, {}, 2.0},
        {QImage::Format_ARGB32, {}, 1.0},
    };
    for (const auto& [format, shift, ratio] : cases) {
        const QImage afresh = paint(clock, nullptr, format, shift, ratio);
        const QImage kept = paint(clock, &labels, format, shift, ratio);
        EXPECT_EQ(kept, afresh) << format << " " << shift.x() << " " << ratio << ": "
                                << firstDifference(kept, afresh).toStdString();
    }
}

// The painter clips the face to the canvas, which lets the raster engine draw thin lines
// pixel by pixel; under a clip that is no rectangle it blends them as spans, as it does
// without a clip. Both give the same face.
TEST(ClockFacePainting, UnderTheCanvasClipTheFaceIsTheFaceDrawnWithoutIt) {
    for (const Clock& clock : clocks()) {
        for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
            SCOPED_TRACE(std::string(clock.name) + ", format " + std::to_string(format));
            const QImage clipped = paint(clock, nullptr, format);
            const QRect canvas(QPoint(0, 0), clock.canvas);
            QImage image(clock.canvas + QSize(8, 0), format);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setClipRegion(QRegion(canvas) + QRegion(canvas.right() + 3, 0, 4, 4));
            ClockFacePainter::paintBackground(painter, clock.canvas, clock.dark);
            ClockFacePainter(painter, clock.dark, nullptr).paint(layout(clock), clock.canvas);
            painter.end();
            const QImage spans = image.copy(canvas);
            EXPECT_EQ(clipped, spans) << firstDifference(clipped, spans).toStdString();
        }
    }
}

TEST(LabelPictures, SecondPaintDrawsEveryLabelFromTheStore) {
    const Clock& clock = clocks()[0];
    LabelPictures labels;
    paint(clock, &labels);
    const int kept = labels.count();
    EXPECT_GT(kept, 30);
    paint(clock, &labels);
    EXPECT_EQ(labels.count(), kept);
}

TEST(LabelPictures, StoreStaysWithinItsBoundAndTheFaceStaysTheSame) {
    const Clock& clock = clocks()[4];
    LabelPictures small(256 * 1024);
    const QImage afresh = paint(clock, nullptr);
    for (int i = 0; i < 2; ++i) {
        const QImage face = paint(clock, &small);
        EXPECT_LE(small.usedBytes(), small.capacityBytes());
        EXPECT_GT(small.count(), 0);
        EXPECT_LT(small.count(), 64); // at least 4 KiB a label
        EXPECT_EQ(face, afresh) << firstDifference(face, afresh).toStdString();
    }
}

// A label is made a band of rows at a time; it must come out as turned in one piece, at every
// turn, for labels a few bands tall, in black (kept as coverage) and in colour.
TEST(LabelDrawing, KeptLabelIsTheLabelTurnedInOnePiece) {
    const QFont font = LabelDrawing::font();
    const QFontMetricsF metrics(font);
    const QString texts[] = {QStringLiteral("Local news and sport 00042"),
                             QStringLiteral("A much longer description that runs far beyond "
                                            "the middle of the face, towards its other side")};
    const QColor colours[] = {Qt::black, QColor(200, 30, 90, 160)};
    int compared = 0;
    for (const QString& text : texts) {
        const int width = static_cast<int>(metrics.horizontalAdvance(text));
        for (const QColor& colour : colours) {
            for (int halfDegrees = -360; halfDegrees < 360; ++halfDegrees) {
                const LabelPictures::Key key{text, width, colour.rgba64(), halfDegrees / 2.0};
                const QPoint centre(width / 4 + 4, width / 4 + 4); // half size: reaches width / 4
                QImage inOnePiece(2 * centre.x(), 2 * centre.y(),
                                  QImage::Format_ARGB32_Premultiplied);
                inOnePiece.fill(Qt::transparent);
                QImage kept = inOnePiece;
                QPainter direct(&inOnePiece);
                direct.translate(centre);
                LabelDrawing::drawTurned(
                    direct, LabelDrawing::textPicture(text, width, colour, font), key.turn);
                direct.end();
                QPainter copy(&kept);
                LabelDrawing::finished(key).drawAt(copy, centre);
                copy.end();
                ASSERT_EQ(kept, inOnePiece)
                    << text.size() << " characters, turn " << key.turn << ", alpha "
                    << colour.alpha() << ": " << firstDifference(kept, inOnePiece).toStdString();
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, 2 * 2 * 720);
}

// Texts whose widths are not known yet are measured by the helpers that make their labels;
// the widths are remembered and the labels kept under the keys they would have had.
TEST(LabelPictures, AKeptPictureHoldsEveryPixelWhereverItLiesOnItsLine) {
    // One pixel with anything on a line of nothing, at every place on lines of every width
    // around the four the scans take at once; and a coloured pixel at every place between
    // two black ones.
    const QRgb black = qRgba(0, 0, 0, 200);
    const QRgb coloured = qPremultiply(qRgba(200, 30, 10, 180));
    for (int width = 1; width <= 13; ++width) {
        for (int at = 0; at < width; ++at) {
            for (const bool withColour : {false, true}) {
                QImage turned(width, 3, QImage::Format_ARGB32_Premultiplied);
                turned.fill(Qt::transparent);
                turned.setPixel(at, 1, black);
                if (withColour) {
                    turned.setPixel(0, 2, black);
                    turned.setPixel(width - 1, 2, black);
                    turned.setPixel(at, 2, coloured);
                }
                const LabelPictures::Picture picture =
                    LabelPictures::Picture::fromTurnedLabel(turned, QPoint(0, 0));

                QImage expected(width + 4, 7, QImage::Format_ARGB32_Premultiplied);
                expected.fill(Qt::transparent);
                {
                    QPainter painter(&expected);
                    painter.drawImage(QPoint(2, 2), turned);
                }
                QImage painted(expected.size(), expected.format());
                painted.fill(Qt::transparent);
                {
                    QPainter painter(&painted);
                    picture.drawAt(painter, QPoint(2, 2));
                }
                QImage blended(expected.size(), expected.format());
                blended.fill(Qt::transparent);
                {
                    QPainter painter(&blended);
                    picture.drawAt(painter, blended, QPoint(2, 2), blended.rect());
                }
                const std::string where = "width " + std::to_string(width) + ", at " +
                                          std::to_string(at) + (withColour ? ", coloured" : "");
                EXPECT_EQ(painted, expected) << where;
                EXPECT_EQ(blended, expected) << where;
            }
        }
    }
}

TEST(LabelPictures, HelpersMeasureTheTextsOfTheLabelsTheyMake) {
    const QFontMetricsF metrics(LabelDrawing::font());
    LabelPictures labels;
    std::vector<LabelPictures::Key> keys;
    for (int i = 0; i < 64; ++i) {
        keys.push_back({QStringLiteral("Segment %1 %2").arg(i).arg(QString(i % 7, QChar('w'))),
                        LabelPictures::Unmeasured, QColor(Qt::black).rgba64(), double(i * 5)});
    }
    keys.push_back({QStringLiteral("Cut to the limit of the canvas"), LabelPictures::Unmeasured,
                    QColor(Qt::black).rgba64(), 10.0});
    const int limit = 120;
    labels.keep(labels.startMaking(keys, limit));
    for (const LabelPictures::Key& key : keys) {
        const int measured = static_cast<int>(metrics.horizontalAdvance(key.text));
        EXPECT_EQ(labels.knownTextWidth(key.text), measured) << key.text.toStdString();
        LabelPictures::Key measuredKey = key;
        measuredKey.width = std::min(measured, limit);
        EXPECT_NE(labels.find(measuredKey), nullptr) << key.text.toStdString();
    }
    EXPECT_EQ(labels.count(), static_cast<int>(keys.size()));
}

} // namespace
