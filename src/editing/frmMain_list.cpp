// The main window's segment list: how its cells are painted.
#include "editing/SegmentCard.h"
#include "editing/SegmentListView.h"
#include "shell/Appearance.h"
#include "shell/ImageResources.h"
#include "shell/frmMain.h"

bool frmMain::lbClock_CellBackgroundPaint(QPainter& g, QSize cell, int row, int column) {
    const qreal ratio = lbClock_->devicePixelRatioF();
    const SegmentCard::Pictures pictures{
        ImageResources::picture(QStringLiteral("pic_lines"), ratio),
        ImageResources::picture(QStringLiteral("img_annotation"), ratio),
        ImageResources::picture(QStringLiteral("img_notes"), ratio)};
    const int rowCount = state.rows.count();
    const SegmentCard::Cell where{
        cell, row, column, rowCount, lbClock_->selectedRow() == row, Appearance::isDarkMode()};
    static const SegmentRow noRow;
    SegmentCard::paintCell(g, where, row < rowCount ? state.rows.row(row) : noRow, pictures);
    return true;
}
