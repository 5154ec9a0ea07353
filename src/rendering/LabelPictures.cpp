#include "rendering/LabelPictures.h"

#include <QColor>
#include <QHashFunctions>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>

namespace LabelDrawing {

QFont font() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(TextSize);
    font.setBold(false);
    font.setItalic(false);
    return font;
}

QImage textCoverage(const QString& text, int width, const QFont& font, qreal pixelRatio) {
    const qreal scale = std::max<qreal>(1.0, pixelRatio / 2.0);
    QImage picture(static_cast<int>(std::ceil(width * scale)),
                   static_cast<int>(std::ceil(TextSize * scale)),
                   QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    // Set in opaque black on a clear picture, the text's alpha is its coverage.
    QPainter label(&picture);
    label.setRenderHint(QPainter::TextAntialiasing);
    label.setFont(font);
    label.setPen(Qt::black);
    label.drawText(QPointF(0, 25), text);
    label.end();
    return picture.convertToFormat(QImage::Format_Alpha8);
}

QRect turnedFrame(QPoint centre, double turn, int width) {
    QTransform turning;
    turning.translate(centre.x(), centre.y());
    turning.rotate(-turn);
    turning.scale(0.5, 0.5);
    return turning.mapRect(QRectF(-width / 2.0, -TextSize / 2.0, width, TextSize))
        .toAlignedRect()
        .adjusted(-1, -1, 1, 1);
}

void TurnedDrawing::draw(QPainter& target, const QImage& coverage, const QColor& color,
                         double turn) {
    // The colour at every coverage, premultiplied, as text set in it on a clear picture is.
    const QRgb premultiplied = qPremultiply(color.rgba());
    std::array<quint32, 256> shades;
    for (quint32 a = 0; a < 256; ++a) {
        const auto part = [a](quint32 channel) {
            return (channel * a + 127) / 255;
        };
        shades[a] = part(qAlpha(premultiplied)) << 24 | part(qRed(premultiplied)) << 16 |
                    part(qGreen(premultiplied)) << 8 | part(qBlue(premultiplied));
    }
    const int width = coverage.width();
    const int height = coverage.height();
    pixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const uchar* from = coverage.constScanLine(y);
        quint32* to = pixels.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
            to[x] = shades[from[x]];
    }
    QImage picture(reinterpret_cast<const uchar*>(pixels.data()), width, height,
                   width * qsizetype(sizeof(quint32)), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(coverage.devicePixelRatio());
    // The strip's border is clear, so smoothing its edges would only cost time.
    target.setRenderHint(QPainter::Antialiasing, false);
    target.setRenderHint(QPainter::SmoothPixmapTransform, true);
    target.rotate(-turn);
    target.scale(0.5, 0.5);
    target.drawImage(QPointF(-picture.deviceIndependentSize().width() / 2.0, -TextSize / 2.0),
                     picture);
}

} // namespace LabelDrawing

LabelPictures::LabelPictures(qint64 capacityBytes)
    : capacityKiB(std::max<qint64>(1, capacityBytes / 1024)) {
    pictures.setMaxCost(capacityKiB);
}

LabelPictures& LabelPictures::shared() {
    static LabelPictures store;
    return store;
}

const LabelPictures::Picture* LabelPictures::kept(const Key& key, int widthLimit) {
    // A label made for another limit serves when the limit cuts neither.
    Picture* label = pictures.object(key);
    if (!label || label->width != std::min(label->textWidth, widthLimit))
        return nullptr;
    label->paint = paint;
    return label;
}

const LabelPictures::Picture& LabelPictures::make(const Key& key, int textWidth, int width) {
    Picture made;
    made.textWidth = textWidth;
    made.width = width;
    made.paint = paint;
    made.coverage = LabelDrawing::textCoverage(key.text, width, key.font, key.pixelRatio);
    ++madeCount;
    const qint64 cost = std::max<qint64>(1, (made.bytes() + 1023) / 1024);
    // One giant label must not push out everything else.
    if (cost <= capacityKiB / 16) {
        pictures.insert(key, new Picture(std::move(made)), cost);
        return *pictures.object(key);
    }
    unkept = std::move(made);
    return *unkept;
}

void LabelPictures::paintEnded() {
    unkept.reset();
    const QList<Key> keys = pictures.keys();
    for (const Key& key : keys) {
        if (pictures.object(key)->paint != paint)
            pictures.remove(key);
    }
    ++paint;
}

void LabelPictures::clear() {
    pictures.clear();
    unkept.reset();
}

size_t qHash(const LabelPictures::Key& key, size_t seed) noexcept {
    return qHashMulti(seed, key.text, key.font, key.pixelRatio);
}
