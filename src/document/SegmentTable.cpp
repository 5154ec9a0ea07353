/*
 * Stores the segment rows and presents them to Qt views as a flat, read-only table. Each change
 * updates the rows, gives the affected columns a new revision number and only then sends the
 * closing model signal, so a listener that reacts to the signal already finds the new rows and
 * revisions. Dragging works in two halves: mimeData writes where a row comes from, and draggedRow
 * reads it back and accepts only rows of this same table.
 */
#include "document/SegmentTable.h"

#include "document/TextForms.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <algorithm>
#include <atomic>

namespace {
const QString RowMimeType = QStringLiteral("application/x-quarnix-segment-row");
} // namespace

SegmentTable::SegmentTable(QObject* parent) : QAbstractTableModel(parent) {}

int SegmentTable::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : count();
}

int SegmentTable::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : SegmentRow::ColumnCount;
}

QVariant SegmentTable::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    const auto& r = rows[index.row()];
    const auto column = static_cast<SegmentRow::Column>(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return r.cells[column];
    case Qt::ToolTipRole:
        // The annotation when it is to be shown, else "No Annotation".
        if (column == SegmentRow::AnnotationTip)
            return TextForms::isFlagSet(r.cells[SegmentRow::ShowAnnotation])
                       ? r.cells[SegmentRow::Annotation]
                       : QStringLiteral("No Annotation");
        return {};
    case TagRole:
        return column == SegmentRow::Duration ? r.durationTag : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags SegmentTable::flags(const QModelIndex& index) const {
    // The invalid index stands for the table itself. Only it accepts drops, so a dragged row lands
    // between rows and not on one.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList SegmentTable::mimeTypes() const {
    return {RowMimeType};
}

QMimeData* SegmentTable::mimeData(const QModelIndexList& indexes) const {
    // Only the first index counts, since one row is dragged at a time; null means there is nothing
    // to drag.
    if (indexes.isEmpty() || !indexes.first().isValid())
        return nullptr;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // draggedRow reads these three values back in the same order and with the same types, so both
    // must change together.
    out << QCoreApplication::applicationPid() << reinterpret_cast<quintptr>(this)
        << qint32(indexes.first().row());
    auto* data = new QMimeData;
    data->setData(RowMimeType, bytes);
    return data;
}

int SegmentTable::draggedRow(const QMimeData* data) const {
    if (!data || !data->hasFormat(RowMimeType))
        return -1;
    QDataStream in(data->data(RowMimeType));
    qint64 pid = 0;
    quintptr table = 0;
    qint32 row = -1;
    in >> pid >> table >> row;
    // The address alone is not enough, because a table in another process could have the same one.
    const bool ours = in.status() == QDataStream::Ok && pid == QCoreApplication::applicationPid() &&
                      table == reinterpret_cast<quintptr>(this);
    // The table may have lost rows since the drag began, so the index is checked against the
    // present count.
    return ours && row >= 0 && row < count() ? row : -1;
}

int SegmentTable::appendRow(const SegmentRow& row) {
    return insertRowAt(count(), row);
}

int SegmentTable::insertRowAt(int index, const SegmentRow& row) {
    // An index below 0 inserts at the top, one past the end appends.
    index = std::clamp(index, 0, count());
    beginInsertRows({}, index, index);
    rows.insert(rows.begin() + index, row);
    everyColumnChanged();
    endInsertRows();
    lastAdded = index;
    return index;
}

void SegmentTable::setRow(int index, const SegmentRow& row) {
    if (index < 0 || index >= count() || rows[index] == row)
        return;
    // The comparison has to come before the row is overwritten, so that only columns that differ
    // get a new revision.
    for (int column = 0; column < SegmentRow::ColumnCount; ++column) {
        if (rows[index].cells[column] != row.cells[column])
            columnChanged(static_cast<SegmentRow::Column>(column));
    }
    // The tag can change while the duration text does not: 90 and 90.5 seconds both read "01:30".
    if (rows[index].durationTag != row.durationTag)
        columnChanged(SegmentRow::Duration);
    rows[index] = row;
    emit dataChanged(this->index(index, 0), this->index(index, SegmentRow::ColumnCount - 1));
}

void SegmentTable::removeRowAt(int index) {
    if (index < 0 || index >= count())
        return;
    beginRemoveRows({}, index, index);
    rows.erase(rows.begin() + index);
    everyColumnChanged();
    endRemoveRows();
}

void SegmentTable::removeAllRows() {
    setRows({});
}

void SegmentTable::setRows(std::vector<SegmentRow> newRows) {
    beginResetModel();
    rows = std::move(newRows);
    everyColumnChanged();
    // The last row counts as the one added last; an empty table gives -1.
    lastAdded = count() - 1;
    endResetModel();
}

bool SegmentTable::moveRowTo(int from, int to) {
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to)
        return false;
    // Qt wants the row to insert before, counted while the moved row is still in place. Moving 1
    // to 3 therefore passes 4, and moving 3 to 1 passes 1. The insert below uses `to` itself
    // because the row has been erased by then.
    const int destination = to > from ? to + 1 : to;
    beginMoveRows({}, from, from, {}, destination);
    SegmentRow moving = std::move(rows[from]);
    rows.erase(rows.begin() + from);
    rows.insert(rows.begin() + to, std::move(moving));
    everyColumnChanged();
    endMoveRows();
    return true;
}

namespace {
// Shared by every table, so that a revision names one state of one table.
std::atomic<quint64> lastRevision{0};
} // namespace

void SegmentTable::columnChanged(SegmentRow::Column column) {
    revisions[column] = ++lastRevision;
}

void SegmentTable::everyColumnChanged() {
    // All columns share one new number, which still differs from every number given before.
    revisions.fill(++lastRevision);
}

// An index out of range throws std::out_of_range, unlike in the changing calls above, which ignore
// or clamp it.
QString SegmentTable::cell(int row, SegmentRow::Column column) const {
    return rows.at(row).cells[column];
}

QVariant SegmentTable::cellTag(int row) const {
    return rows.at(row).durationTag;
}

// Stores texts only, so the duration tag stays as it was even for the Duration column. The
// announced range runs from the first entry's row to the last one's, which is why the rows must
// rise; rows in between are announced too, changed or not.
void SegmentTable::setColumnTexts(SegmentRow::Column column, const std::vector<CellText>& texts) {
    if (texts.empty())
        return;
    for (const CellText& cell : texts)
        rows.at(cell.row).cells[column] = cell.text;
    columnChanged(column);
    emit dataChanged(index(texts.front().row, column), index(texts.back().row, column),
                     {Qt::DisplayRole, Qt::EditRole});
}
