#include "rendering/LabelPictures.h"

#include <QColor>
#include <QFontMetricsF>
#include <QHashFunctions>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace LabelDrawing {

QFont font() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(TextSize);
    font.setBold(false);
    font.setItalic(false);
    return font;
}

QImage textPicture(const QString& text, int width, const QColor& color, const QFont& font,
                   qreal pixelRatio) {
    // Shown at half size, a picture of one pixel a point has all the pixels a screen of two
    // pixels a point shows.
    const qreal scale = std::max<qreal>(1.0, pixelRatio / 2.0);
    QImage picture(static_cast<int>(std::ceil(width * scale)),
                   static_cast<int>(std::ceil(TextSize * scale)),
                   QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    QPainter label(&picture);
    label.setRenderHint(QPainter::TextAntialiasing);
    label.setFont(font);
    label.setPen(color);
    label.drawText(QPointF(0, 25), text);
    return picture;
}

void drawTurned(QPainter& target, const QImage& picture, double turn) {
    // The picture's border is clear, so smoothing its edges would only cost time.
    target.setRenderHint(QPainter::Antialiasing, false);
    target.setRenderHint(QPainter::SmoothPixmapTransform, true);
    target.rotate(-turn);
    target.scale(0.5, 0.5);
    target.drawImage(QPointF(-picture.deviceIndependentSize().width() / 2.0, -TextSize / 2.0),
                     picture);
}

} // namespace LabelDrawing

QRect LabelPictures::Picture::frame(QPoint centre) const {
    const qreal ratio = turned.devicePixelRatio();
    return QRectF(QPointF(centre) + QPointF(offset) / ratio, turned.deviceIndependentSize())
        .toAlignedRect();
}

namespace {

// Black pixels of the given coverage: premultiplied, black is its alpha alone. Most of a turned
// label is empty, which is passed eight pixels at a time.
void blackFromCoverage(const uchar* coverage, quint32* pixels, int count) {
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        quint64 eight = 0;
        std::memcpy(&eight, coverage + x, sizeof eight);
        if (eight == 0) {
            std::fill_n(pixels + x, 8, 0u);
            continue;
        }
        for (int k = x; k < x + 8; ++k)
            pixels[k] = quint32(coverage[k]) << 24;
    }
    for (; x < count; ++x)
        pixels[x] = quint32(coverage[x]) << 24;
}

} // namespace

void LabelPictures::draw(QPainter& g, const Picture& label, QPoint centre) {
    const qreal ratio = label.turned.devicePixelRatio();
    g.drawImage(QPointF(centre) + QPointF(label.offset) / ratio, pixelsOf(label));
}

const QImage& LabelPictures::pixelsOf(const Picture& label) {
    if (&label == lastMade)
        return lastMadePixels;
    if (label.turned.format() != QImage::Format_Alpha8)
        return label.turned;
    const int width = label.turned.width();
    const int height = label.turned.height();
    blackPixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        blackFromCoverage(label.turned.constScanLine(y), blackPixels.data() + size_t(y) * width,
                          width);
    black = QImage(reinterpret_cast<const uchar*>(blackPixels.data()), width, height,
                   width * qsizetype(sizeof(quint32)), QImage::Format_ARGB32_Premultiplied);
    black.setDevicePixelRatio(label.turned.devicePixelRatio());
    return black;
}

LabelPictures::LabelPictures(qint64 capacityBytes, qint64 slackBytes)
    : capacityKiB(std::max<qint64>(1, capacityBytes / 1024)), slackKiB(slackBytes / 1024) {
    pictures.setMaxCost(capacityKiB);
}

LabelPictures& LabelPictures::shared() {
    static LabelPictures store;
    return store;
}

const LabelPictures::Picture& LabelPictures::finished(const Key& key, int widthLimit) {
    // A label made for another limit is kept under the same key: it serves when the limit
    // cuts neither.
    Picture* kept = pictures.object(key);
    if (kept && kept->width == std::min(kept->textWidth, widthLimit)) {
        kept->paint = paint;
        return *kept;
    }
    Picture made = make(key, widthLimit, lastMadePixels);
    made.paint = paint;
    ++madeCount;
    const qint64 cost = std::max<qint64>(1, (made.bytes() + 1023) / 1024);
    // One giant label must not push out everything else.
    if (cost <= capacityKiB / 16 && pictures.insert(key, new Picture(made), cost)) {
        lastMade = pictures.object(key);
    } else {
        unkept = std::move(made);
        lastMade = &*unkept;
    }
    return *lastMade;
}

LabelPictures::Picture LabelPictures::make(const Key& key, int widthLimit, QImage& pixels) {
    Picture label;
    label.textWidth = static_cast<int>(QFontMetricsF(key.font).horizontalAdvance(key.text));
    label.width = std::min(label.textWidth, widthLimit);
    pixels = QImage();
    if (label.width <= 0)
        return label;
    // Turned onto a clear picture of its own at the screen's pixels, shifted by whole pixels from
    // where it lands, the label gets the pixels it gets turned onto the face there.
    QTransform turning;
    turning.scale(key.pixelRatio, key.pixelRatio);
    turning.rotate(-key.turn);
    turning.scale(0.5, 0.5);
    const QRect box = turning
                          .mapRect(QRectF(-label.width / 2.0, -LabelDrawing::TextSize / 2.0,
                                          label.width, LabelDrawing::TextSize))
                          .toAlignedRect()
                          .adjusted(-1, -1, 1, 1);
    QImage turned(box.size(), QImage::Format_ARGB32_Premultiplied);
    turned.fill(Qt::transparent);
    QPainter turner(&turned);
    turner.translate(-box.left(), -box.top());
    turner.scale(key.pixelRatio, key.pixelRatio);
    const QColor color = QColor::fromRgba64(key.color);
    LabelDrawing::drawTurned(
        turner, LabelDrawing::textPicture(key.text, label.width, color, key.font, key.pixelRatio),
        key.turn);
    turner.end();
    turned.setDevicePixelRatio(key.pixelRatio);
    pixels = turned;
    if (color.red() == 0 && color.green() == 0 && color.blue() == 0)
        turned = turned.convertToFormat(QImage::Format_Alpha8);
    label.turned = std::move(turned);
    label.offset = box.topLeft();
    return label;
}

void LabelPictures::paintEnded() {
    lastMade = nullptr;
    lastMadePixels = QImage();
    if (pictures.totalCost() > slackKiB) {
        const QList<Key> keys = pictures.keys();
        for (const Key& key : keys) {
            if (pictures.object(key)->paint != paint)
                pictures.remove(key);
        }
    }
    ++paint;
}

void LabelPictures::clear() {
    pictures.clear();
    unkept.reset();
    lastMade = nullptr;
    lastMadePixels = QImage();
}

size_t qHash(const LabelPictures::Key& key, size_t seed) noexcept {
    return qHashMulti(seed, key.text, key.font, quint64(key.color), key.turn, key.pixelRatio);
}
