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

// Used both to place the inspector and to work out the height left for it, so the two agree.
constexpr int InspectorTop = 10;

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
    // Cells are also painted below the last segment. They get this blank row, since asking the
    // model for a row at or past rowCount would be out of range; being static, it is built once
    // and not for each cell.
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
    // Return on the selected card opens it as a double click does.
    lbClock_->onReturn = [this] {
        runCommand(Command::EditItem);
    };
    // A shown inspector whose segment is gone (deleted, or the whole clock replaced) closes.
    const auto closeWhenItsRowIsGone = [this] {
        if (conSidePanel_ && conSidePanel_->inspectedRow() < 0)
            conSidePanel_->takeDown(contInspector::Closing::WithoutQuestion);
    };
    // Both signals are needed: a model reset replaces the rows without sending rowsRemoved.
    connect(&state.rows(), &QAbstractItemModel::rowsRemoved, this, closeWhenItsRowIsGone);
    connect(&state.rows(), &QAbstractItemModel::modelReset, this, closeWhenItsRowIsGone);
}

// True means the caller must stop, and the user has then already been told why. Without an
// inspector, or with an unchanged one, it answers false and shows nothing.
bool frmMain::inspectorRefusesWhileChanged() {
    if (!conSidePanel_ || !conSidePanel_->hasUnsavedChanges())
        return false;
    UiServices::instance().inform(UnsavedSidePanelMessage);
    return true;
}

// The question comes before the closing, so WithoutQuestion loses no edits here. False tells the
// caller to give up its command.
bool frmMain::closeInspectorUnlessChanged() {
    if (inspectorRefusesWhileChanged())
        return false;
    if (conSidePanel_)
        conSidePanel_->takeDown(contInspector::Closing::WithoutQuestion);
    return true;
}

// The widths come from the window's present width, not from adding back what lbClock_CellClick
// took off, so a resize in between does no harm. At a window width of 920 the canvas gets 594 and
// its surrounding rectangle 600. Clearing the pointer lets the next click make a new inspector.
void frmMain::inspectorClosed() {
    setControlWidth(Canvas1_, width() - 326);
    setControlWidth(rectCanvas_, width() - 320);
    conSidePanel_ = nullptr;
}

bool frmMain::lbClock_CellClick(int row, int, int, int) {
    // Asked before the row is looked at, so unsaved changes hold back a click on the inspected row
    // as well.
    if (inspectorRefusesWhileChanged())
        return true;
    if (row < 0 || row >= state.rows().count())
        return false;

    // Only the first click builds and places the inspector; while it is shown, later clicks go
    // straight to setSegment.
    if (!conSidePanel_) {
        auto* inspector = new contInspector();
        conSidePanel_ = inspector;
        connect(inspector, &contInspector::closed, this, &frmMain::inspectorClosed);
        inspector->setParent(centralWidget());
        // Its designed height ends above the status line; a shorter window takes it shorter
        // still, so that it never runs under the status line or off the window.
        const int room = centralWidget()->height() - InspectorTop - StatusBar_->height();
        // The design width is bounded by itself and so stays; only the height gives way. With a
        // central widget 500 high and a status bar of 24, room is 500 - 10 - 24 = 466.
        inspector->resize(
            contInspector::DesignSize.boundedTo({contInspector::DesignSize.width(), room}));
        inspector->move(width() - inspector->width(), InspectorTop);
        inspector->show();
        inspector->raise();
        // Set once at creation; EditPreferences passes on a later change to an inspector already
        // shown.
        inspector->setAllowOverScheduling(Preferences::bAllowOverScheduling);
        // Both widths shrink by the inspector's width once, inside this block; doing it on every
        // click would narrow the clock face further each time.
        setControlWidth(Canvas1_, Canvas1_->width() - inspector->width());
        setControlWidth(rectCanvas_, rectCanvas_->width() - inspector->width());
    }
    conSidePanel_->setSegment(state, row);

    modClock::SendToLog(QStringLiteral("Row Selected is ") + QString::number(row));
    return false;
}

bool frmMain::lbClock_KeySelect(int row) {
    // True is answered only for a refusal, as in the two mouse handlers.
    if (inspectorRefusesWhileChanged())
        return true;
    // The keys move what the shown inspector edits along with the selection.
    if (conSidePanel_ && row >= 0 && row < state.rows().count())
        conSidePanel_->setSegment(state, row);
    return false;
}

void frmMain::lbClock_DoubleClick() {
    runCommand(Command::EditItem);
}

bool frmMain::lbClock_MouseDown(int x, int y) {
    // A press on a row is left to lbClock_CellClick, which keeps the inspector open for the new
    // row. Only a press on the empty area closes it.
    if (lbClock_->rowAtPoint(QPoint(x, y)) != -1)
        return false;
    if (!closeInspectorUnlessChanged())
        return true;
    modClock::SendToLog(QStringLiteral("Empty Row"));
    return false;
}
