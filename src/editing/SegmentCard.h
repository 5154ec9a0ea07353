#pragma once

#include "document/SegmentRow.h"

#include <QImage>
#include <QSize>

class QPainter;

// How one cell of the segment list is painted: a card per segment in the visible column,
// with grip, description, start and duration, colour dot and annotation and notes icons.
namespace SegmentCard {

struct Pictures {
    QImage grip;       // drawn at half its size
    QImage annotation; // at its own size
    QImage notes;
};

struct Cell {
    QSize size;  // the cell's width and height
    int row = 0; // may lie beyond the last row
    int column = 0;
    int rowCount = 0;
    bool selected = false;
    bool dark = false;
};

// Paints one cell with its origin at the cell's top-left corner; `segment` is the row's data
// (ignored when the row lies beyond the last row).
void paintCell(QPainter& g, const Cell& cell, const SegmentRow& segment, const Pictures& pictures);

// The colours of the list around the cards.
QColor darkBase();
QColor selectedFill(bool dark);

} // namespace SegmentCard
