// The main window's item commands: Add, Insert, Edit, Copy and Delete.
#include "document/ClockLengthCheck.h"
#include "editing/SegmentListView.h"
#include "editing/frmAdd.h"
#include "settings/Preferences.h"
#include "settings/dlgName.h"
#include "shell/UiServices.h"
#include "shell/frmMain.h"
#include "shell/tbNew.h"

namespace {
// The segment dialog opens only over an inspector without unapplied changes, which it closes.
bool makeRoomForTheSegmentDialog(frmMain& window) {
    if (window.SidePanelRefuses())
        return false;
    window.CloseSidePanel();
    return true;
}
} // namespace

void frmMain::AddItem() {
    if (!makeRoomForTheSegmentDialog(*this))
        return;
    if (state.rows.count() == 0 && state.szClockName.isEmpty()) {
        dlgName::ShowModal(state, this);
        tbMain1_->item(tbNew::tbPictureAdd)->setEnabled(true);
    }
    state.bModify = false;
    state.bInsert = false;
    const bool wasEmpty = state.rows.count() == 0;
    frmAdd::ShowModal(state, this);
    // The clock's first segment makes the buttons that need one usable.
    if (wasEmpty && state.rows.count() > 0)
        EnableClockButtons();
}

void frmMain::InsertItem() {
    const int selected = lbClock_->selectedRow();
    if (state.rows.count() == 0 || selected < 0)
        return;
    if (!makeRoomForTheSegmentDialog(*this))
        return;
    state.bInsert = true;
    state.iRow = selected;
    frmAdd::ShowModal(state, this);
    state.bModify = false;
    state.bInsert = false;
}

void frmMain::EditItem() {
    if (state.rows.count() > 0) {
        const int selected = lbClock_->selectedRow();
        if (selected < 0) {
            UiServices::instance().inform(QStringLiteral("Please select a row to edit"));
        } else if (makeRoomForTheSegmentDialog(*this)) {
            state.bModify = true;
            state.iRow = selected;
            frmAdd::ShowModal(state, this);
            state.bModify = false;
            state.bInsert = false;
        }
    }
    if (state.rows.count() == 0)
        DisableClockButtons();
}

void frmMain::CopyItem() {
    if (state.rows.count() == 0)
        return;
    const int source = lbClock_->selectedRow();
    if (source < 0) {
        UiServices::instance().inform(QStringLiteral("Please select a row to copy"));
        return;
    }
    const SegmentRow& original = state.rows.row(source);
    const auto refusal = ClockLengthCheck::refusalToCopy(
        ClockLengthCheck::Clock::of(state, Preferences::bAllowOverScheduling),
        original.durationSeconds());
    if (refusal) {
        UiServices::instance().inform(*refusal);
        return;
    }
    // Everything but the notes; the start time follows from the timing rule.
    SegmentRow copy = original;
    copy[SegmentRow::Notes].clear();
    copy[SegmentRow::StartTime].clear();
    state.rows.appendRow(copy);
    state.applyDirtyMark();
    ReCalculateTime();
}

void frmMain::DeleteItem() {
    if (state.rows.count() > 0) {
        const int selected = lbClock_->selectedRow();
        if (selected < 0) {
            UiServices::instance().inform(QStringLiteral("Please select a row to delete"));
        } else {
            state.rows.removeRowAt(selected);
            // Nothing stays selected, so a second Delete asks for a row.
            lbClock_->selectRow(-1);
            state.iRow = -1;
            state.applyDirtyMark();
            ReCalculateTime();
        }
    }
    // An emptied clock is still a changed one: the buttons go, the dirty mark stays.
    if (state.rows.count() == 0)
        DisableClockButtons();
}
