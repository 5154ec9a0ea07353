#include "editing/SegmentListView.h"

#include "document/SegmentTable.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {
// Hands every visible cell to the list's cell painter instead of drawing text and selection.
class CellPainterDelegate : public QStyledItemDelegate {
public:
    explicit CellPainterDelegate(SegmentListView* list) : QStyledItemDelegate(list), list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (!list->cellBackgroundPainter) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        painter->save();
        painter->translate(option.rect.topLeft());
        painter->setClipRect(QRect(QPoint(0, 0), option.rect.size()));
        list->cellBackgroundPainter(*painter, option.rect.size(), index.row(), index.column());
        painter->restore();
    }

private:
    SegmentListView* list;
};
} // namespace

SegmentListView::SegmentListView(QWidget* parent) : QTableView(parent) {
    setItemDelegate(new CellPainterDelegate(this));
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
    // Tab and Shift+Tab move the focus on to the next control, as everywhere else; the arrow
    // keys move the selection.
    setTabKeyNavigation(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
}

void SegmentListView::setSegmentTable(const SegmentTable* segmentTable) {
    table = segmentTable;
    setModel(segmentTable->itemModel());
    hideDataColumns();
    connect(segmentTable, &QAbstractItemModel::modelReset, this, &SegmentListView::hideDataColumns);
    // A card shows cells of hidden columns (start time, duration, ...): any change to a row
    // repaints the cards, which a change to a hidden cell alone would not.
    connect(segmentTable, &QAbstractItemModel::dataChanged, viewport(),
            qOverload<>(&QWidget::update));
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
        if (selectionModel())
            selectionModel()->clear();
        return;
    }
    QTableView::selectRow(row);
}

int SegmentListView::rowAtPoint(const QPoint& viewportPoint) const {
    return rowAt(viewportPoint.y());
}

void SegmentListView::paintEvent(QPaintEvent* event) {
    if (cellBackgroundPainter) {
        // The rows below the last one get their background from the cell painter too.
        QPainter painter(viewport());
        painter.setClipRegion(event->region());
        const int rows = model() ? model()->rowCount() : 0;
        const int width = viewport()->width();
        int top = rows > 0 ? rowViewportPosition(rows - 1) + rowHeight(rows - 1) : 0;
        for (int row = rows; top < viewport()->height(); ++row, top += RowHeight) {
            painter.save();
            painter.translate(0, top);
            painter.setClipRect(QRect(0, 0, width, RowHeight));
            cellBackgroundPainter(painter, QSize(width, RowHeight), row, SegmentRow::Card);
            painter.restore();
        }
        painter.end(); // the table paints its rows with a painter of its own
    }
    QTableView::paintEvent(event);
}

void SegmentListView::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
}

void SegmentListView::dragMoveEvent(QDragMoveEvent* event) {
    // Only rows of this list are dragged here.
    if (table && table->draggedRow(event->mimeData()) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void SegmentListView::dropEvent(QDropEvent* event) {
    const int from = table ? table->draggedRow(event->mimeData()) : -1;
    if (from < 0) {
        event->ignore();
        return;
    }
    int to = rowAt(event->position().toPoint().y());
    if (to < 0)
        to = table->count() - 1;
    event->setDropAction(Qt::IgnoreAction); // the row is moved by whoever holds the rows
    event->accept();
    emit rowDropped(from, to);
}

void SegmentListView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    pressRefused = true;
    if (onMouseDown && onMouseDown(at.x(), at.y())) {
        event->accept();
        return;
    }
    const QModelIndex cell = indexAt(at);
    if (cell.isValid() && onCellClick) {
        const QRect place = visualRect(cell);
        if (onCellClick(cell.row(), cell.column(), at.x() - place.left(), at.y() - place.top())) {
            event->accept();
            return;
        }
    }
    pressRefused = false;
    QTableView::mousePressEvent(event);
}

void SegmentListView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The press this double click began with was refused (and the user told why).
    if (pressRefused) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
    if (onDoubleClick)
        onDoubleClick();
}

void SegmentListView::keyPressEvent(QKeyEvent* event) {
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!isReturn || event->modifiers() & ~Qt::KeypadModifier) {
        QTableView::keyPressEvent(event);
        return;
    }
    event->accept();
    if (selectedRow() >= 0 && onReturn)
        onReturn();
}

QModelIndex SegmentListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex next = QTableView::moveCursor(action, modifiers);
    const int from = currentIndex().isValid() ? currentIndex().row() : -1;
    if (next.isValid() && next.row() != from && onKeySelect && onKeySelect(next.row()))
        return currentIndex();
    return next;
}
