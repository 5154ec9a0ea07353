#pragma once

#include <QImage>
#include <QLineF>
#include <QRect>
#include <QSize>
#include <vector>

// A part of the canvas, kept as a grid of small square tiles: where a face drawn anew may
// differ from the face drawn before. Every test errs on the side of "touches".
class CanvasTiles {
public:
    static constexpr int Side = 4; // pixels

    explicit CanvasTiles(QSize canvas);

    bool isEmpty() const { return marked == 0; }
    // The pixels of the smallest rectangle that holds every marked tile.
    QRect bounds() const {
        return QRect(markedBounds.topLeft() * Side, markedBounds.size() * Side);
    }
    // Marks every tile the rectangle reaches.
    void add(const QRect& rect);
    // Marks the tiles around every pixel of `mask` (8 bits a pixel) inside `within` that is not
    // zero, one pixel either side included.
    void addPixels(const QImage& mask, const QRect& within);

    bool touches(const QRect& rect) const;
    // Whether a line comes within `margin` pixels of a marked tile.
    bool touchesLine(const QLineF& line, double margin) const;

    // Copies the pixels of the marked tiles from one picture to another of the same size and
    // format.
    void copy(const QImage& from, QImage& to) const;

private:
    QRect tilesOf(const QRect& rect) const; // in tile units, cut to the marked ones' bounds
    bool isMarked(int column, int row) const { return tiles[size_t(row) * columns + column]; }
    // Marked tiles in a rectangle of tiles, from sums over the grid made after the last mark.
    int countIn(const QRect& tileRect) const;

    int columns = 0;
    int rows = 0;
    std::vector<unsigned char> tiles;
    int marked = 0;
    QRect markedBounds;            // in tile units
    mutable std::vector<int> sums; // (rows + 1) x (columns + 1); empty when out of date
};
