// The main window's segment list: how its cells are painted and what its clicks do.
#include "app/frmMain.h"
#include "document/modClock.h"
#include "editing/SegmentCard.h"
#include "editing/SegmentListView.h"
#include "editing/contInspector.h"
#include "preferences/Preferences.h"
#include "ui-kit/Appearance.h"
#include "ui-kit/EventCanvas.h"
#include "ui-kit/ImageResources.h"
#include "ui-kit/RoundedRect.h"
#include "ui-kit/UiServices.h"

namespace {

const QString UnsavedSidePanelMessage =
    QStringLiteral("You have unsaved changes on the side panel. Please update or cancel them");

} // namespace

bool frmMain::lbClock_CellBackgroundPaint(QPainter& g, QSize cell, int row, int column) {
    const qreal ratio = lbClock_->devicePixelRatioF();
    const SegmentCard::Pictures pictures{
        ImageResources::picture(QStringLiteral("pic_lines"), ratio),
        ImageResources::picture(QStringLiteral("img_annotation"), ratio),
        ImageResources::picture(QStringLiteral("img_notes"), ratio)};
    const int rowCount = state.rows().count();
    const SegmentCard::Cell where{
        cell, row, column, rowCount, lbClock_->selectedRow() == row, Appearance::isDarkMode()};
    static const SegmentRow noRow;
    SegmentCard::paintCell(g, where, row < rowCount ? state.rows().row(row) : noRow, pictures);
    return true;
}

void frmMain::wireListEvents() {
    lbClock_->onMouseDown = [this](int x, int y) {
        return lbClock_MouseDown(x, y);
    };
    lbClock_->onCellClick = [this](int row, int column, int x, int y) {
        return lbClock_CellClick(row, column, x, y);
    };
    lbClock_->onDoubleClick = [this] {
        lbClock_DoubleClick();
    };
    lbClock_->onKeySelect = [this](int row) {
        return lbClock_KeySelect(row);
    };
    // A shown inspector whose segment is gone (deleted, or the whole clock replaced) closes.
    const auto closeWhenItsRowIsGone = [this] {
        if (conSidePanel && conSidePanel->inspectedRow() < 0)
            CloseSidePanel();
    };
    connect(&state.rows(), &QAbstractItemModel::rowsRemoved, this, closeWhenItsRowIsGone);
    connect(&state.rows(), &QAbstractItemModel::modelReset, this, closeWhenItsRowIsGone);
}

bool frmMain::SidePanelRefuses() {
    if (!conSidePanel || !conSidePanel->hasUnsavedChanges())
        return false;
    UiServices::instance().inform(UnsavedSidePanelMessage);
    return true;
}

bool frmMain::lbClock_CellClick(int row, int, int, int) {
    if (SidePanelRefuses())
        return true;
    if (row < 0 || row >= state.rows().count())
        return false;

    if (!conSidePanel) {
        auto* inspector = new contInspector();
        conSidePanel = inspector;
        connect(inspector, &contInspector::closed, this, &frmMain::SidePanelClosed);
        inspector->setParent(centralWidget());
        inspector->resize(contInspector::DesignSize);
        inspector->move(width() - inspector->width(), 10);
        inspector->show();
        inspector->raise();
        inspector->setAllowOverScheduling(Preferences::bAllowOverScheduling);
        inspector->newData = QVariantMap{};
        inspector->originalData = QVariantMap{};
        setControlWidth(Canvas1_, Canvas1_->width() - inspector->width());
        setControlWidth(rectCanvas_, rectCanvas_->width() - inspector->width());
    }
    conSidePanel->setSegment(state, row);

    modClock::SendToLog(QStringLiteral("Row Selected is ") + QString::number(row));
    return false;
}

bool frmMain::lbClock_KeySelect(int row) {
    if (SidePanelRefuses())
        return true;
    // The keys move what the shown inspector edits along with the selection.
    if (conSidePanel && row >= 0 && row < state.rows().count())
        conSidePanel->setSegment(state, row);
    return false;
}

void frmMain::CloseSidePanel() {
    if (conSidePanel)
        conSidePanel->ClosingSteps();
}

bool frmMain::SidePanelMayClose() {
    return !conSidePanel || conSidePanel->confirmClose();
}

void frmMain::CloseConfirmedSidePanel() {
    if (conSidePanel)
        conSidePanel->closeConfirmed();
}

void frmMain::SidePanelClosed() {
    setControlWidth(Canvas1_, width() - 326);
    setControlWidth(rectCanvas_, width() - 320);
    conSidePanel = nullptr;
}

void frmMain::lbClock_DoubleClick() {
    EditItem();
}

bool frmMain::lbClock_MouseDown(int x, int y) {
    if (lbClock_->rowAtPoint(QPoint(x, y)) != -1)
        return false;
    if (conSidePanel) {
        if (SidePanelRefuses())
            return true;
        CloseSidePanel();
    }
    modClock::SendToLog(QStringLiteral("Empty Row"));
    return false;
}
