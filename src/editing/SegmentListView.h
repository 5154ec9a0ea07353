#pragma once

#include <QTableView>
#include <functional>

class SegmentTable;

// The segment list: twelve columns of which only the card column shows, 60-pixel rows,
// at most one selected row, rows reordered by dragging within the list.
class SegmentListView : public QTableView {
    Q_OBJECT
public:
    static constexpr int RowHeight = 60;

    explicit SegmentListView(QWidget* parent = nullptr);

    void setSegmentTable(const SegmentTable* table);
    const SegmentTable* segmentTable() const { return table; }

    // Index of the selected row, -1 for none.
    int selectedRow() const;
    // Selects a row; -1 leaves no row selected or current.
    void selectRow(int row);
    // The row at a point in the viewport, -1 below the last row.
    int rowAtPoint(const QPoint& viewportPoint) const;

    // Paints one cell (origin at the cell's corner); also called for the empty rows below
    // the last one. When it is set, the list paints no cell background or selection itself.
    std::function<void(QPainter& g, QSize cell, int row, int column)> cellBackgroundPainter;

    // Handlers of the list's mouse events (viewport coordinates). A press goes first to
    // onMouseDown, then, on a row, to onCellClick (cell coordinates); a true result ends the
    // press there, so the selection does not move.
    std::function<bool(int x, int y)> onMouseDown;
    std::function<bool(int row, int column, int x, int y)> onCellClick;
    // A double click; none follows a press that onMouseDown or onCellClick refused.
    std::function<void()> onDoubleClick;
    // A key moving the selection to another row, before it moves; true refuses the move.
    std::function<bool(int row)> onKeySelect;
    // Return or Enter while a row is selected; with none selected the key does nothing here.
    std::function<void()> onReturn;

signals:
    // A card was dragged from row `from` and dropped on row `to` (the last row when dropped
    // below it); whoever holds the rows moves it.
    void rowDropped(int from, int to);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    // The cards carry no text to search; typing selects nothing.
    void keyboardSearch(const QString&) override {}

private:
    void hideDataColumns();
    const SegmentTable* table = nullptr;
    bool pressRefused = false;
};
