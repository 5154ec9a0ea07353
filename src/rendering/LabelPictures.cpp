#include "rendering/LabelPictures.h"

#include "rendering/CanvasTiles.h"

#include <QHashFunctions>
#include <QPainter>
#include <QRegion>
#include <QSemaphore>
#include <QSet>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr qsizetype MaxRememberedWidths = 65536;

// Short enough that a steep label's strips hug it, tall enough that a label takes few copies.
constexpr int StripRows = 16;

// Rows of a label turned at once: below the hundred or so from which Qt spreads a picture's
// rows over its own threads, and no fewer, since every band is a clip and a turn of its own.
constexpr int TurningBandRows = 95;

// Where a line of a coverage strip has anything, seen from the strip's left edge; the line's
// bytes follow the strip's lines, one after another. A turned label's lines are short
// stretches across its strips' boxes: kept so, its coverage takes less than half the memory.
struct CoverageLine {
    quint16 first = 0;
    quint16 count = 0;
};

CoverageLine coverageLine(const uchar* strip, int line) {
    CoverageLine read;
    std::memcpy(&read, strip + line * sizeof(CoverageLine), sizeof read);
    return read;
}

// A turned label's picture is mostly pixels of nothing at all (premultiplied: zero), which
// the scans below pass over four at a time.

// The first pixel from `from` on that has anything, or `end`.
const QRgb* firstWithAnything(const QRgb* from, const QRgb* end) {
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; end - from >= 4; from += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(four, zero)) != 0xFFFF)
            break;
    }
#endif
    while (from != end && *from == 0)
        ++from;
    return from;
}

// The last pixel before `end` that has anything, where `first` has.
const QRgb* lastWithAnything(const QRgb* first, const QRgb* end) {
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; end - first >= 4; end -= 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 4));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(four, zero)) != 0xFFFF)
            break;
    }
#endif
    do
        --end;
    while (*end == 0);
    return end;
}

// Every colour bit any of the pixels has.
QRgb colourBits(const QRgb* from, const QRgb* end) {
    QRgb bits = 0;
#ifdef __SSE2__
    __m128i four = _mm_setzero_si128();
    for (; end - from >= 4; from += 4)
        four = _mm_or_si128(four, _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
    alignas(16) QRgb lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), four);
    bits = lanes[0] | lanes[1] | lanes[2] | lanes[3];
#endif
    for (; from != end; ++from)
        bits |= *from;
    return bits;
}

// The alpha of each pixel, a byte each.
void copyAlphas(const QRgb* from, int count, uchar* to) {
    int x = 0;
#ifdef __SSE2__
    for (; x + 4 <= count; x += 4) {
        const __m128i alphas =
            _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x)), 24);
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(alphas, alphas), alphas);
        const int four = _mm_cvtsi128_si32(bytes);
        std::memcpy(to + x, &four, sizeof four);
    }
#endif
    for (; x < count; ++x)
        to[x] = static_cast<uchar>(qAlpha(from[x]));
}

} // namespace

LabelPictures::Picture LabelPictures::Picture::fromTurnedLabel(const QImage& turned,
                                                               QPoint offset) {
    Q_ASSERT(turned.format() == QImage::Format_ARGB32_Premultiplied);
    Picture picture;
    picture.turnedFrame = QRect(offset, turned.size());
    const int width = turned.width();
    const int height = turned.height();
    Q_ASSERT(width <= std::numeric_limits<quint16>::max()); // a line's place and length
    const uchar* const bits = turned.constBits();
    const qsizetype bytesPerLine = turned.bytesPerLine();
    const auto line = [bits, bytesPerLine](int y) {
        return reinterpret_cast<const QRgb*>(bits + y * bytesPerLine);
    };
    // First where each line has anything (premultiplied: a pixel of nothing at all is zero)
    // and whether the label is black, ...
    struct Stretch {
        int first = 0;
        int last = -1;
    };
    thread_local std::vector<Stretch> stretches;
    stretches.assign(static_cast<size_t>(height), Stretch{});
    QRgb colour = 0; // every colour bit any pixel has
    for (int y = 0; y < height; ++y) {
        const QRgb* const pixels = line(y);
        const QRgb* const first = firstWithAnything(pixels, pixels + width);
        if (first == pixels + width)
            continue;
        const QRgb* const last = lastWithAnything(first, pixels + width);
        colour |= colourBits(first, last + 1);
        stretches[static_cast<size_t>(y)] = {int(first - pixels), int(last - pixels)};
    }
    const bool black = (colour & 0x00FFFFFFu) == 0;
    // ... then the strips around them, ...
    picture.strips.reserve(static_cast<size_t>((height + StripRows - 1) / StripRows));
    qsizetype coverageBytes = 0;
    for (int top = 0; top < height; top += StripRows) {
        const int rows = std::min(StripRows, height - top);
        int left = width;
        int right = -1;
        qsizetype bytes = 0;
        for (int y = top; y < top + rows; ++y) {
            const Stretch& stretch = stretches[static_cast<size_t>(y)];
            if (stretch.last < stretch.first)
                continue;
            left = std::min(left, stretch.first);
            right = std::max(right, stretch.last);
            bytes += stretch.last - stretch.first + 1;
        }
        if (right < left)
            continue;
        const qsizetype start = (coverageBytes + 1) & ~qsizetype(1); // its lines' 16-bit fields
        picture.strips.push_back({QRect(left, top, right - left + 1, rows), black ? start : 0, {}});
        if (black)
            coverageBytes = start + qsizetype(rows * sizeof(CoverageLine)) + bytes;
    }
    // ... and their pixels: a black label's coverage in one block, any other as pictures.
    picture.coverage.resize(static_cast<size_t>(coverageBytes));
    for (Strip& strip : picture.strips) {
        const QRect within = strip.area; // in the turned picture
        if (black) {
            uchar* const lines = picture.coverage.data() + strip.coverageStart;
            uchar* to = lines + within.height() * sizeof(CoverageLine);
            for (int y = within.top(); y <= within.bottom(); ++y) {
                const Stretch& stretch = stretches[static_cast<size_t>(y)];
                CoverageLine kept;
                if (stretch.last >= stretch.first) {
                    kept = {static_cast<quint16>(stretch.first - within.left()),
                            static_cast<quint16>(stretch.last - stretch.first + 1)};
                    copyAlphas(line(y) + stretch.first, kept.count, to);
                    to += kept.count;
                }
                std::memcpy(lines + (y - within.top()) * sizeof(CoverageLine), &kept, sizeof kept);
            }
        } else {
            strip.image = QImage(within.size(), QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < within.height(); ++y)
                std::copy_n(line(within.top() + y) + within.left(), within.width(),
                            reinterpret_cast<QRgb*>(strip.image.scanLine(y)));
        }
        strip.area.translate(offset);
        picture.extent |= strip.area;
    }
    return picture;
}

void LabelPictures::Picture::drawAt(QPainter& g, QPoint centre, const CanvasTiles* only) const {
    for (const Strip& strip : strips) {
        const QRect area = strip.area.translated(centre);
        if (only && !only->touches(area))
            continue;
        if (black()) {
            // The painter draws coverage as black under it: the strip's box of coverage, made
            // again from its lines.
            thread_local std::vector<uchar> box;
            box.assign(static_cast<size_t>(area.width()) * area.height(), 0);
            const uchar* const lines = coverage.data() + strip.coverageStart;
            const uchar* from = lines + area.height() * sizeof(CoverageLine);
            for (int y = 0; y < area.height(); ++y) {
                const CoverageLine kept = coverageLine(lines, y);
                std::copy_n(from, kept.count, box.data() + y * area.width() + kept.first);
                from += kept.count;
            }
            g.drawImage(area.topLeft(), QImage(box.data(), area.width(), area.height(),
                                               area.width(), QImage::Format_Alpha8));
        } else
            g.drawImage(area.topLeft(), strip.image);
    }
}

namespace {

// What the painter's normal blend makes of a pixel under black of coverage `alpha`: the pixel
// times the rest, each channel rounded as the painter rounds it, under the coverage. (None and
// full coverage come out as the pixel itself and as black.)
inline quint32 underBlack(quint32 pixel, quint32 alpha) {
    const quint32 rest = 255 - alpha;
    quint32 redBlue = (pixel & 0xff00ff) * rest;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    quint32 alphaGreen = ((pixel >> 8) & 0xff00ff) * rest;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return (alpha << 24) + (alphaGreen | redBlue);
}

#ifdef __SSE2__
// The same for four pixels at once, each channel in a 16-bit lane of its own.
inline __m128i underBlack(__m128i pixels, quint32 fourAlphas) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphas = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(fourAlphas)), zero);
    const __m128i alphaPerPixel = _mm_unpacklo_epi16(alphas, zero);
    const __m128i rests =
        _mm_sub_epi16(_mm_set1_epi32(0x00ff00ff), _mm_unpacklo_epi16(alphas, alphas));
    const __m128i lowBytes = _mm_set1_epi32(0x00ff00ff);
    const __m128i half = _mm_set1_epi16(0x80);
    __m128i redBlue = _mm_mullo_epi16(_mm_and_si128(pixels, lowBytes), rests);
    __m128i alphaGreen = _mm_mullo_epi16(_mm_srli_epi16(pixels, 8), rests);
    redBlue =
        _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(redBlue, _mm_srli_epi16(redBlue, 8)), half), 8);
    alphaGreen = _mm_andnot_si128(
        lowBytes, _mm_add_epi16(_mm_add_epi16(alphaGreen, _mm_srli_epi16(alphaGreen, 8)), half));
    return _mm_add_epi32(_mm_slli_epi32(alphaPerPixel, 24), _mm_or_si128(alphaGreen, redBlue));
}
#endif

// The pixels of a picture of 32-bit pixels, found once: asking the picture for each row
// costs as much as blending a short one.
struct PixelRows {
    uchar* bits;
    qsizetype bytesPerLine;
    quint32* row(int y) const { return reinterpret_cast<quint32*>(bits + y * bytesPerLine); }
};

// Blends `count` pixels of coverage onto a line of the picture.
void blendBlack(const uchar* from, quint32* to, int count) {
    int x = 0;
#ifdef __SSE2__
    for (; x + 4 <= count; x += 4) {
        quint32 fourAlphas;
        std::memcpy(&fourAlphas, from + x, sizeof fourAlphas);
        if (fourAlphas == 0)
            continue; // between the letters
        auto* at = reinterpret_cast<__m128i*>(to + x);
        _mm_storeu_si128(at, underBlack(_mm_loadu_si128(at), fourAlphas));
    }
#endif
    for (; x < count; ++x) {
        if (from[x] != 0)
            to[x] = underBlack(to[x], from[x]);
    }
}

// Blends the coverage of a strip, kept line by line, over `area` within `cut`.
void blendBlack(const uchar* lines, const QRect& area, const QRect& cut, PixelRows target) {
    const uchar* from = lines + area.height() * sizeof(CoverageLine);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const CoverageLine kept = coverageLine(lines, y - area.top());
        const int first = area.left() + kept.first;
        const int start = std::max(first, cut.left());
        const int end = std::min(first + int(kept.count), cut.right() + 1);
        if (y >= cut.top() && y <= cut.bottom() && start < end)
            blendBlack(from + (start - first), target.row(y) + start, end - start);
        from += kept.count;
    }
}

} // namespace

void LabelPictures::Picture::drawAt(QPainter& g, QImage& target, QPoint centre, const QRect& within,
                                    const CanvasTiles* only) const {
    std::optional<PixelRows> pixels;
    // The strips run down the label, one under another: only those across `within`'s rows.
    const auto first = std::partition_point(strips.begin(), strips.end(), [&](const Strip& strip) {
        return strip.area.bottom() + centre.y() < within.top();
    });
    for (auto it = first; it != strips.end(); ++it) {
        const Strip& strip = *it;
        if (strip.area.top() + centre.y() > within.bottom())
            break;
        const QRect area = strip.area.translated(centre);
        const QRect cut = area.intersected(within);
        if (cut.isEmpty() || (only && !only->touches(cut)))
            continue;
        if (black()) {
            if (!pixels)
                pixels = PixelRows{target.bits(), target.bytesPerLine()};
            blendBlack(coverage.data() + strip.coverageStart, area, cut, *pixels);
        } else
            g.drawImage(area.topLeft(), strip.image);
    }
}

QRect LabelPictures::Picture::bounds(QPoint centre) const {
    return extent.translated(centre);
}

std::vector<QRect> LabelPictures::Picture::areas(QPoint centre) const {
    std::vector<QRect> rects;
    rects.reserve(strips.size());
    for (const Strip& strip : strips)
        rects.push_back(strip.area.translated(centre));
    return rects;
}

qint64 LabelPictures::Picture::bytes() const {
    qint64 total = static_cast<qint64>(sizeof(Picture)) +
                   static_cast<qint64>(strips.capacity() * sizeof(Strip)) +
                   static_cast<qint64>(coverage.capacity());
    for (const Strip& strip : strips)
        total += strip.image.sizeInBytes();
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

const LabelPictures::Picture* LabelPictures::insert(const Key& key, const Picture& picture) {
    return insert(key, Picture(picture));
}

const LabelPictures::Picture* LabelPictures::insert(const Key& key, Picture&& picture) {
    const qint64 cost = std::max<qint64>(1, (picture.bytes() + 1023) / 1024);
    // One giant label must not push out everything else.
    if (cost > capacityKiB / 16)
        return nullptr;
    auto* kept = new Picture(std::move(picture));
    if (!pictures.insert(key, kept, cost))
        return nullptr;
    return kept;
}

struct LabelPictures::Making::Shared {
    std::vector<Key> keys;     // widths filled in as the texts are measured
    std::vector<int> measured; // the full width of each text measured here, or Unmeasured
    int widthLimit = 0;
    std::vector<std::optional<Picture>> made;
    std::atomic<size_t> next{0};
    QSemaphore finished;

    // Makes labels, one after another, until none is left to take.
    void makeLabels();
};

LabelPictures::Making::Making(std::shared_ptr<Shared> work, int workers)
    : work(std::move(work)), workers(workers) {}

LabelPictures::Making::~Making() {
    if (workers > 0)
        work->finished.acquire(workers);
}

std::unique_ptr<LabelPictures::Making> LabelPictures::startMaking(const std::vector<Key>& keys,
                                                                  int widthLimit) {
    auto work = std::make_shared<Making::Shared>();
    work->widthLimit = widthLimit;
    QSet<Key> seen;
    for (const Key& key : keys) {
        if (!seen.contains(key) && (key.width == Unmeasured || !pictures.contains(key))) {
            seen.insert(key);
            work->keys.push_back(key);
        }
    }
    // A few labels are made as quickly as they are handed over.
    QThreadPool* helpers = QThreadPool::globalInstance();
    const int workers =
        std::min(helpers->maxThreadCount(), static_cast<int>(work->keys.size() / 4));
    if (workers < 2)
        return nullptr;
    work->made.resize(work->keys.size());
    work->measured.assign(work->keys.size(), Unmeasured);
    // Each helper holds the work as well, so that it outlives whoever waits for it.
    for (int i = 0; i < workers; ++i) {
        helpers->start([work] {
            work->makeLabels();
            work->finished.release();
        });
    }
    return std::unique_ptr<Making>(new Making(std::move(work), workers));
}

void LabelPictures::Making::Shared::makeLabels() {
    // Measuring the texts here spares the painting thread as much time again as copying the
    // finished labels takes it; the fonts are the same on every thread.
    std::optional<QFontMetricsF> metrics;
    for (size_t j = next++; j < keys.size(); j = next++) {
        Key& key = keys[j];
        if (key.width == Unmeasured) {
            if (!metrics)
                metrics.emplace(LabelDrawing::font());
            measured[j] = static_cast<int>(metrics->horizontalAdvance(key.text));
            key.width = std::min(measured[j], widthLimit);
        }
        if (key.width > 0)
            made[j] = LabelDrawing::finished(key);
    }
}

void LabelPictures::keep(std::unique_ptr<Making> making) {
    if (!making)
        return;
    // Rather than wait, this thread makes what the helpers have not taken yet.
    making->work->makeLabels();
    making->work->finished.acquire(std::exchange(making->workers, 0));
    Making::Shared& work = *making->work;
    for (size_t j = 0; j < work.keys.size(); ++j) {
        if (work.measured[j] != Unmeasured)
            rememberTextWidth(work.keys[j].text, work.measured[j]);
        if (work.made[j])
            insert(work.keys[j], std::move(*work.made[j]));
    }
}

void LabelPictures::clear() {
    pictures.clear();
    widths.clear();
}

int LabelPictures::textWidth(const QString& text, const QFontMetricsF& metrics) {
    const int known = knownTextWidth(text);
    if (known != Unmeasured)
        return known;
    const int width = static_cast<int>(metrics.horizontalAdvance(text));
    rememberTextWidth(text, width);
    return width;
}

int LabelPictures::knownTextWidth(const QString& text) const {
    return widths.value(text, Unmeasured);
}

void LabelPictures::rememberTextWidth(const QString& text, int width) {
    // Bounded like the pictures: a few megabytes of texts at most.
    if (widths.size() >= MaxRememberedWidths)
        widths.clear();
    widths.insert(text, width);
}

size_t qHash(const LabelPictures::Key& key, size_t seed) noexcept {
    return qHashMulti(seed, key.text, key.width, key.color.toArgb32(), key.turn);
}

namespace LabelDrawing {

QFont font() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(TextSize);
    font.setBold(false);
    font.setItalic(false);
    return font;
}

namespace {

void setText(QImage& picture, const QString& text, const QColor& color, const QFont& font) {
    picture.fill(Qt::transparent);
    QPainter label(&picture);
    label.setRenderHint(QPainter::TextAntialiasing);
    label.setFont(font);
    label.setPen(color);
    label.drawText(QPointF(0, 25), text);
}

// A clear picture of `size` on pixels the calling thread keeps from one label to the next:
// making thousands of labels would otherwise take two new pictures from the allocator for each,
// and its heaps growing and shrinking again stall every thread of the program.
QImage scratchPicture(std::vector<quint32>& pixels, QSize size) {
    const size_t needed = size_t(size.width()) * size_t(size.height());
    if (pixels.size() < needed)
        pixels.resize(needed);
    return QImage(reinterpret_cast<uchar*>(pixels.data()), size.width(), size.height(),
                  size.width() * qsizetype(sizeof(quint32)), QImage::Format_ARGB32_Premultiplied);
}

} // namespace

QImage textPicture(const QString& text, int width, const QColor& color, const QFont& font) {
    QImage picture(width, TextSize, QImage::Format_ARGB32_Premultiplied);
    setText(picture, text, color, font);
    return picture;
}

void drawTurned(QPainter& target, const QImage& picture, double turn) {
    // The picture's border is transparent, so smoothing its edges would only cost time.
    target.setRenderHint(QPainter::Antialiasing, false);
    target.setRenderHint(QPainter::SmoothPixmapTransform, true);
    target.rotate(-turn);
    target.scale(0.5, 0.5);
    target.drawImage(QPointF(-picture.width() / 2.0, -TextSize / 2.0), picture);
}

LabelPictures::Picture finished(const LabelPictures::Key& key) {
    // Shifted by whole pixels, the label turned onto a picture of its own has the pixels it
    // gets when turned onto the face directly.
    QTransform turning;
    turning.rotate(-key.turn);
    turning.scale(0.5, 0.5);
    const QRect box =
        turning.mapRect(QRectF(-key.width / 2.0, -TextSize / 2.0, key.width, TextSize))
            .toAlignedRect()
            .adjusted(-1, -1, 1, 1);
    thread_local std::vector<quint32> textPixels;
    thread_local std::vector<quint32> turnedPixels;
    QImage text = scratchPicture(textPixels, QSize(key.width, TextSize));
    setText(text, key.text, QColor::fromRgba64(key.color), font());
    QImage turned = scratchPicture(turnedPixels, box.size());
    turned.fill(Qt::transparent);
    QPainter turner(&turned);
    // Qt hands a turned picture of more than about a hundred rows to threads of its own in
    // pieces, which for a label costs several times the turning itself, and makes the helper
    // threads wait on each other. Turned a band of rows at a time, the label gets the same
    // pixels: each band's clip keeps whole rows, and holds the two corner pixels of the margin
    // (which no label reaches) so that its bounds, which the outline of the turned picture is
    // cut to, stay the whole picture.
    for (int top = 0; top < box.height(); top += TurningBandRows) {
        QRegion band(0, top, box.width(), TurningBandRows);
        band += QRect(0, 0, 1, 1);
        band += QRect(box.width() - 1, box.height() - 1, 1, 1);
        turner.save();
        turner.setClipRegion(band);
        turner.translate(-box.left(), -box.top());
        drawTurned(turner, text, key.turn);
        turner.restore();
    }
    turner.end();
    return LabelPictures::Picture::fromTurnedLabel(turned, box.topLeft());
}

} // namespace LabelDrawing
