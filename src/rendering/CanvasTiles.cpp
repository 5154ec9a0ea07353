/*
 * Tracks which parts of a canvas are marked, on a grid of square tiles, and answers whether a
 * rectangle or line meets them. add() sets tiles and discards the table of sums; the next query
 * that needs it rebuilds it in countIn(). It is therefore cheapest to do all the marking first and
 * the queries afterwards. copy() then transfers just the marked tiles between two images.
 */
#include "rendering/CanvasTiles.h"

#include "rendering/LineClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

CanvasTiles::CanvasTiles(QSize canvas)
    : columns(std::max(0, (canvas.width() + Side - 1) / Side)),
      rows(std::max(0, (canvas.height() + Side - 1) / Side)),
      tiles(size_t(columns) * size_t(rows), 0) {}

QRect CanvasTiles::tilesOf(const QRect& rect) const {
    if (rect.isEmpty())
        return {};
    const auto tileOf = [](int pixel) {
        // Rounds down on both sides of zero, where plain division would round toward it: pixel 3
        // is in tile 0, pixel -1 in tile -1 and pixel -5 in tile -2. Otherwise pixels just off the
        // canvas would land in tile 0.
        return pixel >= 0 ? pixel / Side : -((-pixel + Side - 1) / Side);
    };
    return QRect(QPoint(tileOf(rect.left()), tileOf(rect.top())),
                 QPoint(tileOf(rect.right()), tileOf(rect.bottom())))
        .intersected(QRect(0, 0, columns, rows));
}

int CanvasTiles::countIn(const QRect& tileRect) const {
    const QRect cut = tileRect.intersected(markedBounds);
    if (cut.isEmpty())
        return 0;
    const size_t stride = size_t(columns) + 1;
    if (sums.empty()) {
        // Entry (r, c) counts the marked tiles above row r and left of column c. The extra zero
        // row and column spare the lookup below any special case at the grid's edge.
        sums.assign(stride * (size_t(rows) + 1), 0);
        for (int row = 0; row < rows; ++row) {
            int inRow = 0;
            for (int column = 0; column < columns; ++column) {
                inRow += isMarked(column, row);
                sums[(row + 1) * stride + column + 1] = sums[row * stride + column + 1] + inRow;
            }
        }
    }
    const auto at = [&](int row, int column) {
        return sums[size_t(row) * stride + column];
    };
    // Whole block to the lower right corner, less the part above and the part to the left, plus
    // the corner taken off twice. The + 1 is there because QRect's right() and bottom() are
    // inclusive.
    return at(cut.bottom() + 1, cut.right() + 1) - at(cut.top(), cut.right() + 1) -
           at(cut.bottom() + 1, cut.left()) + at(cut.top(), cut.left());
}

void CanvasTiles::add(const QRect& rect) {
    const QRect cut = tilesOf(rect);
    if (cut.isEmpty())
        return;
    // The sums describe the grid before this mark, and countIn() rebuilds them only when it finds
    // them empty.
    sums.clear();
    markedBounds = markedBounds.united(cut);
    for (int row = cut.top(); row <= cut.bottom(); ++row) {
        for (int column = cut.left(); column <= cut.right(); ++column) {
            unsigned char& tile = tiles[size_t(row) * columns + column];
            // Counts a tile only on its first marking, so overlapping rectangles do not inflate
            // `marked`.
            marked += tile == 0;
            tile = 1;
        }
    }
}

void CanvasTiles::addPixels(const QImage& mask, const QRect& within) {
    const QRect area = within.intersected(mask.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* line = mask.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x) {
            // The 3 x 3 square can reach into neighbouring tiles: a pixel at x = 4 covers 3 to 5
            // and so marks columns 0 and 1. Parts off the canvas are cut away by add().
            if (line[x])
                add(QRect(x - 1, y - 1, 3, 3));
        }
    }
}

bool CanvasTiles::touches(const QRect& rect) const {
    return marked != 0 && countIn(tilesOf(rect)) > 0;
}

bool CanvasTiles::touchesLine(const QLineF& line, double margin) const {
    if (marked == 0)
        return false;
    // Only the part of the line within reach of the marked tiles' bounds is walked.
    const double reach = margin + Side;
    const QRectF bounds(markedBounds.left() * Side - reach, markedBounds.top() * Side - reach,
                        markedBounds.width() * Side + 2 * reach,
                        markedBounds.height() * Side + 2 * reach);
    const std::optional<QLineF> within = partWithin(line, bounds);
    if (!within)
        return false;
    // Steps of at most half a tile along that part, each looking at the square around it.
    const QLineF& part = *within;
    // At least one step, so that a part of zero length does not divide by zero below. A length of
    // 10 gives 5 steps of 2 pixels.
    const int steps = std::max(1, static_cast<int>(std::ceil(part.length() / (Side / 2.0))));
    // Half a tile beyond the margin covers the gaps between samples: with a margin of 1, each
    // square reaches 3 pixels either way from its sample.
    const int around = static_cast<int>(std::ceil(margin + Side / 2.0));
    for (int i = 0; i <= steps; ++i) {
        const QPointF at = part.pointAt(static_cast<double>(i) / steps);
        const int x = static_cast<int>(std::floor(at.x()));
        const int y = static_cast<int>(std::floor(at.y()));
        if (touches(QRect(x - around, y - around, 2 * around + 1, 2 * around + 1)))
            return true;
    }
    return false;
}

void CanvasTiles::copy(const QImage& from, QImage& to) const {
    Q_ASSERT(from.size() == to.size() && from.format() == to.format());
    const int bytesPerPixel = from.depth() / 8;
    const int width = std::min(from.width(), columns * Side);
    for (int row = 0; row < rows; ++row) {
        // Runs of marked tiles in this row of tiles, copied line by line.
        for (int column = 0; column < columns;) {
            if (!isMarked(column, row)) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < columns && isMarked(column, row))
                ++column;
            const int left = first * Side;
            // The last column may overhang the image: at a width of 10, three tiles span 12 pixels
            // and the run is cut to 10. The row loop limits the height likewise.
            const int right = std::min(width, column * Side);
            for (int y = row * Side; y < std::min(from.height(), (row + 1) * Side); ++y)
                std::memcpy(to.scanLine(y) + left * bytesPerPixel,
                            from.constScanLine(y) + left * bytesPerPixel,
                            size_t(right - left) * bytesPerPixel);
        }
    }
}
