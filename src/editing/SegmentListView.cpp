#include "editing/SegmentListView.h"

#include "document/SegmentTable.h"

#include <QDropEvent>
#include <QHeaderView>

SegmentListView::SegmentListView(QWidget* parent) : QTableView(parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(true);
    setFrameShape(QFrame::NoFrame);
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(false);
    setWordWrap(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
}

void SegmentListView::setSegmentTable(SegmentTable* segmentTable) {
    table = segmentTable;
    setModel(segmentTable);
    hideDataColumns();
    connect(segmentTable, &QAbstractItemModel::modelReset, this, &SegmentListView::hideDataColumns);
}

void SegmentListView::hideDataColumns() {
    // Only the card column shows; the others carry the segment's data.
    for (int column = 0; column < 11; ++column)
        setColumnHidden(column, true);
}

int SegmentListView::selectedRow() const {
    const auto rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList{};
    return rows.isEmpty() ? -1 : rows.first().row();
}

void SegmentListView::selectRow(int row) {
    if (row < 0) {
        clearSelection();
        return;
    }
    QTableView::selectRow(row);
}

int SegmentListView::rowAtPoint(const QPoint& viewportPoint) const {
    return rowAt(viewportPoint.y());
}

void SegmentListView::dragEnterEvent(QDragEnterEvent* event) {
    // Only rows of this list are dragged here.
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void SegmentListView::dragMoveEvent(QDragMoveEvent* event) {
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void SegmentListView::dropEvent(QDropEvent* event) {
    const int from = selectedRow();
    if (event->source() != this || !table || from < 0) {
        event->ignore();
        return;
    }
    int to = rowAt(event->position().toPoint().y());
    if (to < 0)
        to = table->count() - 1;
    event->setDropAction(Qt::IgnoreAction); // we move the row ourselves
    event->accept();
    if (table->moveRowTo(from, to)) {
        selectRow(to);
        emit rowsReordered(from, to);
    }
}
