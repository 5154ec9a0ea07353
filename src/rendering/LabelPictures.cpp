#include "rendering/LabelPictures.h"

#include <QHashFunctions>
#include <QPainter>
#include <algorithm>

namespace {

// Short enough that a steep label's strips hug it, tall enough that a label takes few copies.
constexpr int StripRows = 32;

} // namespace

LabelPictures::Picture LabelPictures::Picture::fromTurnedLabel(const QImage& turned,
                                                               QPoint offset) {
    Q_ASSERT(turned.format() == QImage::Format_ARGB32_Premultiplied);
    Picture picture;
    for (int top = 0; top < turned.height(); top += StripRows) {
        const int rows = std::min(StripRows, turned.height() - top);
        int left = turned.width();
        int right = -1;
        bool black = true;
        for (int y = top; y < top + rows; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(turned.constScanLine(y));
            for (int x = 0; x < turned.width(); ++x) {
                if (line[x] == 0)
                    continue; // premultiplied: nothing at all
                left = std::min(left, x);
                right = std::max(right, x);
                black = black && (line[x] & 0x00FFFFFFu) == 0;
            }
        }
        if (right < left)
            continue;
        QImage strip = turned.copy(left, top, right - left + 1, rows);
        if (black)
            strip = strip.convertToFormat(QImage::Format_Alpha8);
        picture.strips.push_back({offset + QPoint(left, top), std::move(strip)});
    }
    return picture;
}

void LabelPictures::Picture::drawAt(QPainter& g, QPoint centre) const {
    for (const Strip& strip : strips)
        g.drawImage(centre + strip.offset, strip.image);
}

qint64 LabelPictures::Picture::bytes() const {
    qint64 total = static_cast<qint64>(sizeof(Picture));
    for (const Strip& strip : strips)
        total += static_cast<qint64>(sizeof(Strip)) + strip.image.sizeInBytes();
    return total;
}

LabelPictures::LabelPictures(qint64 capacityBytes)
    : capacityKiB(std::max<qint64>(1, capacityBytes / 1024)) {
    pictures.setMaxCost(capacityKiB);
}

LabelPictures& LabelPictures::shared() {
    static LabelPictures store;
    return store;
}

const LabelPictures::Picture* LabelPictures::find(const Key& key) const {
    return pictures.object(key);
}

const LabelPictures::Picture* LabelPictures::insert(const Key& key, Picture picture) {
    const qint64 cost = std::max<qint64>(1, (picture.bytes() + 1023) / 1024);
    // One giant label must not push out everything else.
    if (cost > capacityKiB / 16)
        return nullptr;
    auto* kept = new Picture(std::move(picture));
    if (!pictures.insert(key, kept, cost))
        return nullptr;
    return kept;
}

void LabelPictures::clear() {
    pictures.clear();
}

size_t qHash(const LabelPictures::Key& key, size_t seed) noexcept {
    return qHashMulti(seed, key.text, key.width, key.color.toArgb32(), key.turn);
}
