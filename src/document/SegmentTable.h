#pragma once

#include "document/SegmentRow.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <array>
#include <vector>

// The rows of the segment list in clock order: the one store of the clock's segments.
// Every change goes through one call that announces it once: a row set, added or removed, or
// a bulk change (a document read, the timing rule) as one reset or one ranged update.
// Views read it as a Qt item model, through which nothing can be written: the open clock
// holds its table and makes every change.
class SegmentTable : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int TagRole = Qt::UserRole + 1;

    explicit SegmentTable(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    // A dragged row carries its index and where it comes from, so only this table's own rows
    // are taken as drops.
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    // The row that `data` drags out of this table, or -1 when it is no row of this table.
    int draggedRow(const QMimeData* data) const;
    // The table as a view takes it. Qt's views want a model they could write to; this one's
    // model interface writes nothing, so a view only ever reads it.
    QAbstractItemModel* itemModel() const { return const_cast<SegmentTable*>(this); }

    int count() const { return static_cast<int>(rows.size()); }
    // Appends a row and returns its index.
    int appendRow(const SegmentRow& row = {});
    // Inserts a row at index; the rows from there move down by one.
    int insertRowAt(int index, const SegmentRow& row = {});
    // Replaces one row whole; one dataChanged over the row follows when anything changed.
    void setRow(int index, const SegmentRow& row);
    void removeRowAt(int index);
    void removeAllRows();
    // Replaces every row at once (one model reset).
    void setRows(std::vector<SegmentRow> newRows);
    // Moves one row so that it ends up at index `to`; returns false when nothing moved.
    bool moveRowTo(int from, int to);
    int lastAddedIndex() const { return lastAdded; }

    const SegmentRow& row(int index) const { return rows.at(index); }
    const std::vector<SegmentRow>& allRows() const { return rows; }
    QString cell(int row, SegmentRow::Column column) const;
    QVariant cellTag(int row) const;
    // New texts for one column of some rows, in rising row order; a single dataChanged
    // over the rows from the first to the last follows.
    struct CellText {
        int row;
        QString text;
    };
    void setColumnTexts(SegmentRow::Column column, const std::vector<CellText>& texts);

    // A number that stays the same while no text of the column changes and no row comes, goes
    // or moves, and differs afterwards (from every number any table gave before): whoever
    // follows a column of thousands of rows can tell whether it changed without keeping a copy
    // of it.
    quint64 revision(SegmentRow::Column column) const { return revisions[column]; }

private:
    void columnChanged(SegmentRow::Column column);
    void everyColumnChanged();

    std::vector<SegmentRow> rows;
    int lastAdded = -1;
    std::array<quint64, SegmentRow::ColumnCount> revisions{};
};
