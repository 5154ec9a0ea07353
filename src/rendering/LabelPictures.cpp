/*
 * Sets a label's text into a flat strip of coverage, turns the strip onto the screen's pixels, and
 * colours the result when it is drawn. textCoverage() feeds turned(), whose rows draw() reads from
 * front to back. The store runs the first two steps in make() when no kept label has the same key
 * and width and covers the clip. Its bookkeeping rests on the paint number: a kept label carries
 * the number of the paint that last drew it, and paintEnded() must follow a paint so that undrawn
 * labels go and the number moves on.
 */
#include "rendering/LabelPictures.h"

#include <QColor>
#include <QHashFunctions>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace LabelDrawing {

namespace {

// The clear pixels around a strip's text: drawing reads a strip within its outermost pixels.
constexpr int StripBorder = 1;

} // namespace

QFont font() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(TextSize);
    font.setBold(false);
    font.setItalic(false);
    return font;
}

QImage textCoverage(const QString& text, int width, const QFont& font, qreal pixelRatio) {
    // At a ratio of 3 the scale is 1.5, so a strip 101 points wide gets ceil(151.5) + 2 = 154 by
    // 45 + 2 = 47 pixels. Ratios up to 2 share the scale 1.
    const qreal scale = std::max<qreal>(1.0, pixelRatio / 2.0);
    QImage picture(static_cast<int>(std::ceil(width * scale)) + 2 * StripBorder,
                   static_cast<int>(std::ceil(TextSize * scale)) + 2 * StripBorder,
                   QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    // Set in opaque black on a clear picture, the text's alpha is its coverage.
    QPainter label(&picture);
    label.setRenderHint(QPainter::TextAntialiasing);
    label.setFont(font);
    label.setPen(Qt::black);
    // The painter counts in points, so one border pixel is 1 / scale of them. The clip then keeps
    // glyphs that overhang their advance out of the border, which turned() relies on being clear.
    label.translate(StripBorder / scale, StripBorder / scale);
    label.setClipRect(
        QRectF(0, 0, std::ceil(width * scale) / scale, std::ceil(TextSize * scale) / scale));
    label.drawText(QPointF(0, 25), text);
    label.end();
    return picture.convertToFormat(QImage::Format_Alpha8);
}

QRect turnedFrame(QPoint centre, double turn, int width) {
    QTransform turning;
    turning.translate(centre.x(), centre.y());
    // Qt turns clockwise for positive angles as y grows downwards, hence the minus. A level strip
    // 100 wide centred at (200, 100) covers y 92.5 to 107.5; rounded outwards and widened by one
    // point it gives (174, 91), 52 x 18.
    turning.rotate(-turn);
    turning.scale(0.5, 0.5);
    return turning.mapRect(QRectF(-width / 2.0, -TextSize / 2.0, width, TextSize))
        .toAlignedRect()
        .adjusted(-1, -1, 1, 1);
}

namespace {

// A strip of coverage read at points between its pixels, weighed from the four nearest. The
// points lie within the centres of its outermost pixels, which are clear.
class CoverageReader {
public:
    static constexpr int FractionBits = 32;
    static constexpr double Unit = 4294967296.0;

    explicit CoverageReader(const QImage& coverage)
        : bits(coverage.constBits()), stride(coverage.bytesPerLine()) {}

    // The coverage at (x, y) / Unit pixels from the first pixel's centre.
    uchar at(qint64 x, qint64 y) const {
        // Positions are fixed point: the high bits pick the pixel, the low 32 the way to the next
        // one. The right and lower neighbours are read too, so a point must lie before the last
        // column and row.
        const uchar* upper =
            bits + (y >> FractionBits) * stride + static_cast<qsizetype>(x >> FractionBits);
        const uchar* lower = upper + stride;
        // Most of a strip is clear.
        if ((upper[0] | upper[1] | lower[0] | lower[1]) == 0)
            return 0;
        const int ax = static_cast<int>((x >> (FractionBits - 8)) & 0xFF);
        const int ay = static_cast<int>((y >> (FractionBits - 8)) & 0xFF);
        // The weights are 256ths along each axis, so the sum is 65536 times the coverage and 32768
        // rounds it. A quarter of the way from a column of 0 to one of 255 gives 16320 in both
        // rows, and so 64.
        const int top = upper[0] * (256 - ax) + upper[1] * ax;
        const int bottom = lower[0] * (256 - ax) + lower[1] * ax;
        return static_cast<uchar>((top * (256 - ay) + bottom * ay + 32768) >> 16);
    }

private:
    const uchar* bits;
    qsizetype stride;
};

// The columns [first, last] of a row, starting at `start` and stepping by `step`, where
// `value` lies within [low, high].
void narrow(double start, double step, double low, double high, double& first, double& last) {
    // A value that does not change along the row is within the range for the whole row or for none
    // of it; last < first marks none.
    if (step == 0) {
        if (start < low || start > high)
            last = first - 1;
        return;
    }
    // A negative step meets `high` first, so the ends are swapped. Rounding inwards keeps the
    // columns inside: from 0.2 by steps of 0.5, a low of 0.51 is reached after 0.62 steps, so
    // column 1 is the first.
    double from = (low - start) / step;
    double to = (high - start) / step;
    if (from > to)
        std::swap(from, to);
    first = std::max(first, std::ceil(from));
    last = std::min(last, std::floor(to));
}

} // namespace

QRect coverageClip(const QRect& visible, QPoint centre, qreal pixelRatio) {
    // Null means no limit and has to stay null, since turned() tests for it. Otherwise the clip is
    // rounded outwards so that pixels cut by its edge are kept: a top of -7.5 becomes -8.
    if (visible.isNull())
        return {};
    return QRectF(QPointF(visible.topLeft() - centre) * pixelRatio,
                  QSizeF(visible.size()) * pixelRatio)
        .toAlignedRect();
}

TurnedCoverage turned(const QImage& strip, double turn, qreal pixelRatio, const QRect& clip) {
    const qreal scale = strip.devicePixelRatio();
    // From the strip's pixels to the screen's, seen from the label's centre.
    QTransform turning;
    // Qt applies the last call first: a strip pixel loses its border, becomes points, moves so
    // that the text's centre is the origin, is halved, turned, and only then scaled to screen
    // pixels.
    turning.scale(pixelRatio, pixelRatio);
    turning.rotate(-turn);
    turning.scale(0.5, 0.5);
    turning.translate(-(strip.width() - 2 * StripBorder) / scale / 2.0, -TextSize / 2.0);
    turning.scale(1 / scale, 1 / scale);
    turning.translate(-StripBorder, -StripBorder);
    const QRect frame = turning.mapRect(QRectF(QPointF(0, 0), QSizeF(strip.size())))
                            .toAlignedRect()
                            .adjusted(-1, -1, 1, 1);
    const QTransform back = turning.inverted();
    const CoverageReader reader(strip);
    constexpr double Unit = CoverageReader::Unit;
    // One screen column to the right moves the reading point by (m11, m12) strip pixels. For a
    // level label that is 2 across at a ratio of 1, and 1 at a ratio of 2 or 3.
    const qint64 stepX = std::llround(back.m11() * Unit);
    const qint64 stepY = std::llround(back.m12() * Unit);

    // Rows and columns beyond the clip are left out; those within are read exactly as they
    // are without it.
    const QRect kept = clip.isNull() ? frame : frame & clip;
    const int firstRow = kept.isEmpty() ? 0 : kept.top() - frame.top();
    const int endRow = kept.isEmpty() ? 0 : kept.bottom() + 1 - frame.top();
    const int firstColumn = kept.left() - frame.left();
    const int lastColumn = kept.right() - frame.left();

    TurnedCoverage label;
    label.top = frame.top() + firstRow;
    label.rows.resize(size_t(endRow - firstRow));
    // Indexed by the frame's columns and not cleared between rows: a row reads back only the
    // columns it has just written.
    std::vector<uchar> line(size_t(std::max(0, frame.width())));
    for (int r = firstRow; r < endRow; ++r) {
        const QPointF start = back.map(QPointF(frame.left() + 0.5, frame.top() + r + 0.5));
        double from = 0;
        double to = frame.width() - 1;
        // Read within the centres of the strip's outermost pixels, with a little to spare.
        narrow(start.x(), back.m11(), 0.51, strip.width() - 0.51, from, to);
        // With 0.51, the lowest reading point is 0.01 past the first pixel's centre, and the
        // highest as far before the last one's. That slack takes up the rounding of the steps, at
        // most half a unit each against some 43 million units in 0.01.
        narrow(start.y(), back.m12(), 0.51, strip.height() - 0.51, from, to);
        int first = static_cast<int>(from);
        int last = std::min(static_cast<int>(to), lastColumn);
        // `start` is measured from the strip's corner but the reader counts from the first pixel's
        // centre, half a pixel further in.
        qint64 x = std::llround((start.x() + first * back.m11() - 0.5) * Unit);
        qint64 y = std::llround((start.y() + first * back.m12() - 0.5) * Unit);
        // The clip is reached by whole steps from the unclipped first column. Starting afresh at
        // the clip's edge could round differently and change a pixel's coverage, leaving a seam
        // between parts painted separately.
        if (first < firstColumn) {
            x += (firstColumn - first) * stepX;
            y += (firstColumn - first) * stepY;
            first = firstColumn;
        }
        for (int column = first; column <= last; ++column) {
            line[size_t(column)] = reader.at(x, y);
            x += stepX;
            y += stepY;
        }
        // Trimming clear ends leaves a count of 0 for a row without coverage; draw() passes over
        // such rows whatever their `first`.
        while (first <= last && line[size_t(first)] == 0)
            ++first;
        while (last >= first && line[size_t(last)] == 0)
            --last;
        TurnedCoverage::Row& row = label.rows[size_t(r - firstRow)];
        row.first = frame.left() + first;
        row.count = std::max(0, last - first + 1);
        label.coverage.insert(label.coverage.end(), line.begin() + first,
                              line.begin() + first + row.count);
    }
    // bytes() counts the coverage's size and not its capacity, so spare room would be missing from
    // the store's sum.
    label.coverage.shrink_to_fit();
    return label;
}

void TurnedDrawing::draw(QPainter& target, const TurnedCoverage& label, const QColor& color,
                         QPoint centre, const QRect& visible) {
    const qreal ratio = target.device() ? target.device()->devicePixelRatio() : 1.0;
    // Half the integer range stands for no limit, so that adding 1 or subtracting the label's top
    // does not overflow.
    QRect clip(QPoint(INT_MIN / 2, INT_MIN / 2), QPoint(INT_MAX / 2, INT_MAX / 2));
    if (!visible.isNull())
        clip = coverageClip(visible, centre, ratio);
    const int rowCount = static_cast<int>(label.rows.size());
    const int firstRow = std::max(0, clip.top() - label.top);
    const int endRow = std::min(rowCount, clip.bottom() + 1 - label.top);

    // The colour at every coverage, premultiplied, as text set in it on a clear picture is.
    const QRgb premultiplied = qPremultiply(color.rgba());
    std::array<quint32, 256> shades;
    for (quint32 a = 0; a < 256; ++a) {
        const auto part = [a](quint32 channel) {
            // Adding 127 rounds to the nearest value. Opaque red at coverage 128 gives 32767 / 255
            // = 128 for both alpha and red, hence 0x80800000.
            return (channel * a + 127) / 255;
        };
        shades[a] = part(qAlpha(premultiplied)) << 24 | part(qRed(premultiplied)) << 16 |
                    part(qGreen(premultiplied)) << 8 | part(qBlue(premultiplied));
    }

    // A band of rows at a time, as wide as the label's pixels in it, copied onto the target at
    // whole pixels: Qt copies such a picture in one go.
    constexpr int BandRows = 32;
    // Rows do not store where their coverage begins, so this pointer must move on by the full
    // count of each row passed, including rows above the clip, in bands left out, or drawn only in
    // part.
    const uchar* coverage = label.coverage.data();
    for (int r = 0; r < firstRow && r < rowCount; ++r)
        coverage += label.rows[size_t(r)].count;
    for (int bandTop = firstRow; bandTop < endRow; bandTop += BandRows) {
        const int bandEnd = std::min(endRow, bandTop + BandRows);
        // Starting crossed over, the two ends stay so when the band has no pixel within the clip,
        // which the test below takes as nothing to draw.
        int left = clip.right() + 1;
        int right = clip.left() - 1;
        for (int r = bandTop; r < bandEnd; ++r) {
            const TurnedCoverage::Row& row = label.rows[size_t(r)];
            if (row.count == 0)
                continue;
            left = std::min(left, std::max(row.first, clip.left()));
            right = std::max(right, std::min(row.first + row.count - 1, clip.right()));
        }
        if (left > right) {
            for (int r = bandTop; r < bandEnd; ++r)
                coverage += label.rows[size_t(r)].count;
            continue;
        }
        const int width = right - left + 1;
        const int height = bandEnd - bandTop;
        // Clears what the band before left behind, as pixels outside a row's span must be
        // transparent; the vector keeps its memory.
        pixels.assign(size_t(width) * size_t(height), 0u);
        for (int r = bandTop; r < bandEnd; ++r) {
            const TurnedCoverage::Row& row = label.rows[size_t(r)];
            const int from = std::max(row.first, left);
            const int to = std::min(row.first + row.count - 1, right);
            quint32* line = pixels.data() + size_t(r - bandTop) * size_t(width);
            for (int x = from; x <= to; ++x)
                line[x - left] = shades[coverage[x - row.first]];
            coverage += row.count;
        }
        // The image borrows `pixels` without copying, so it has to be gone before the next band's
        // assign() reuses or moves that memory. It is, at the end of this pass.
        QImage band(reinterpret_cast<const uchar*>(pixels.data()), width, height,
                    width * qsizetype(sizeof(quint32)), QImage::Format_ARGB32_Premultiplied);
        band.setDevicePixelRatio(ratio);
        // Offsets are in screen pixels and the painter counts in points: at a ratio of 2, a left
        // of -40 lands 20 points left of the centre.
        target.drawImage(QPointF(centre) + QPointF(left, label.top + bandTop) / ratio, band);
    }
}

} // namespace LabelDrawing

// A capacity of 0 or less becomes 1, whose sixteenth is 0: each label is then made, drawn and not
// kept.
LabelPictures::LabelPictures(qint64 capacityBytes) : capacity(std::max<qint64>(1, capacityBytes)) {}

LabelPictures& LabelPictures::shared() {
    static LabelPictures store;
    return store;
}

size_t LabelPictures::KeyHash::operator()(const Key& key) const noexcept {
    return qHashMulti(0, key.text, key.font, key.turn, key.pixelRatio);
}

const LabelPictures::Picture* LabelPictures::kept(const Key& key, int widthLimit) const {
    // A label made for another limit serves when the limit cuts neither.
    const auto found = pictures.find(key);
    if (found == pictures.end())
        return nullptr;
    // The text's width decides: a label of 180 made for a limit of 200 also serves 190, but not
    // 150. The clip is not looked at, so a caller must ask covers() before relying on the whole
    // label.
    const Picture& label = found->second.picture;
    return label.width == std::min(label.textWidth, widthLimit) ? &label : nullptr;
}

const LabelPictures::Picture& LabelPictures::drawn(const Key& key, int textWidth, int width,
                                                   const QRect& clip) {
    const auto found = pictures.find(key);
    if (found != pictures.end() && found->second.picture.width == width &&
        found->second.picture.covers(clip)) {
        // The stamp protects the label from makeRoom() for the rest of this paint.
        countAsDrawn(found);
        return found->second.picture;
    }
    return make(key, textWidth, width, clip);
}

void LabelPictures::countAsDrawn(Store::iterator kept) {
    // A label drawn several times in one paint is listed at its first drawing only.
    if (kept->second.paint == paint)
        return;
    kept->second.paint = paint;
    drawnThisPaint.push_back(kept->first);
}

void LabelPictures::letGo(Store::iterator kept) {
    // The size has to be read before erase() destroys the picture.
    used -= kept->second.picture.bytes();
    pictures.erase(kept);
}

void LabelPictures::letGoUnlessDrawnNow(const Key& key) {
    // The key may have no label left, or be listed twice after make() replaced one within a paint,
    // so a miss is normal.
    const auto found = pictures.find(key);
    if (found != pictures.end() && found->second.paint != paint)
        letGo(found);
}

bool LabelPictures::makeRoom(qint64 bytes) {
    // The index moves forward only: a label passed over was drawn by this paint and stays
    // protected until it ends, so there is no need to look at it again.
    while (used + bytes > capacity && notYetLetGo < drawnBefore.size())
        letGoUnlessDrawnNow(drawnBefore[notYetLetGo++]);
    return used + bytes <= capacity;
}

const LabelPictures::Picture& LabelPictures::make(const Key& key, int textWidth, int width,
                                                  const QRect& clip) {
    Picture made;
    made.textWidth = textWidth;
    made.width = width;
    made.clip = clip;
    made.label =
        LabelDrawing::turned(LabelDrawing::textCoverage(key.text, width, key.font, key.pixelRatio),
                             key.turn, key.pixelRatio, clip);
    // Counts labels that end up not kept as well.
    ++madeCount;
    // A label kept for another width, or for another part of the canvas, gives way to this one.
    if (const auto old = pictures.find(key); old != pictures.end())
        letGo(old);
    // Taken before `made` is moved from. The old label had to go first: its bytes are free for
    // this one, and emplace() would not replace an existing key. At the default capacity the limit
    // for one label is 12 MiB.
    const qint64 bytes = made.bytes();
    // One giant label must not push out everything else.
    if (bytes <= capacity / 16 && makeRoom(bytes)) {
        used += bytes;
        drawnThisPaint.push_back(key);
        return pictures.emplace(key, Kept{std::move(made), paint}).first->second.picture;
    }
    // Holds one label at a time, so the next one not kept overwrites what this reference points
    // to.
    unkept = std::move(made);
    return *unkept;
}

void LabelPictures::paintEnded() {
    unkept.reset();
    // Suppose the paint before drew A and B, and this one B and C. A still has the old number and
    // goes, B stays, and the next paint starts with B and C as its list.
    for (size_t i = notYetLetGo; i < drawnBefore.size(); ++i)
        letGoUnlessDrawnNow(drawnBefore[i]);
    drawnBefore = std::move(drawnThisPaint);
    drawnThisPaint.clear();
    notYetLetGo = 0;
    // Must come after the loop, which tells this paint's labels by the current number.
    ++paint;
}

void LabelPictures::clear() {
    // The byte count and both lists describe these pictures and must be emptied with them. The
    // paint number and the count of labels made run on.
    pictures.clear();
    used = 0;
    drawnThisPaint.clear();
    drawnBefore.clear();
    notYetLetGo = 0;
    unkept.reset();
}
