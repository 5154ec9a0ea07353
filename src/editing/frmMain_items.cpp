// The main window's item commands: Add, Insert, Edit, Copy and Delete.
#include "document/TextForms.h"
#include "editing/ClockLengthCheck.h"
#include "editing/SegmentListView.h"
#include "editing/frmAdd.h"
#include "settings/Preferences.h"
#include "settings/dlgName.h"
#include "shell/UiServices.h"
#include "shell/frmMain.h"
#include "shell/tbNew.h"

void frmMain::AddItem() {
    if (state.rows.count() == 0 && state.szClockName.isEmpty()) {
        dlgName::ShowModal();
        tbMain1_->item(tbNew::tbPictureAdd)->setEnabled(true);
    }
    state.bModify = false;
    state.bInsert = false;
    frmAdd::ShowModal();
    refresh();
}

void frmMain::InsertItem() {
    const int selected = lbClock_->selectedRow();
    if (state.rows.count() == 0 || selected < 0)
        return;
    state.bInsert = true;
    state.iRow = selected;
    frmAdd::ShowModal();
    refresh();
    state.bModify = false;
    state.bInsert = false;
}

void frmMain::EditItem() {
    if (state.rows.count() > 0) {
        const int selected = lbClock_->selectedRow();
        if (selected < 0) {
            UiServices::instance().inform(QStringLiteral("Please select a row to edit"));
        } else {
            state.bModify = true;
            state.iRow = selected;
            frmAdd::ShowModal();
            ReCalculateTime();
            refresh();
            state.bModify = false;
            state.bInsert = false;
        }
    }
    if (state.rows.count() == 0)
        ResetToolbar();
}

void frmMain::CopyItem() {
    if (state.rows.count() == 0)
        return;
    const int source = lbClock_->selectedRow();
    if (source < 0) {
        UiServices::instance().inform(QStringLiteral("Please select a row to copy"));
        return;
    }
    // A fractional duration (only a document brings one) counts by its whole seconds.
    const qint64 duration = TextForms::toInt64(state.rows.cellTag(source).toDouble());
    if (!Preferences::bAllowOverScheduling) {
        const double total = state.iRunningTime + static_cast<double>(duration);
        if (const auto refusal = ClockLengthCheck::totalRefusal(total, state.iClock)) {
            UiServices::instance().inform(*refusal);
            return;
        }
    }
    const int copy = state.rows.appendRow();
    state.rows.setCellTag(copy, state.rows.cellTag(source));
    for (int column = SegmentRow::Duration; column <= SegmentRow::TextColor; ++column) {
        const auto c = static_cast<SegmentRow::Column>(column);
        state.rows.setCell(copy, c, state.rows.cell(source, c));
    }
    lbClock_->viewport()->update();
    state.applyDirtyMark();
    ReCalculateTime();
    refresh();
}

void frmMain::DeleteItem() {
    if (state.rows.count() > 0) {
        const int selected = lbClock_->selectedRow();
        if (selected < 0) {
            UiServices::instance().inform(QStringLiteral("Please select a row to delete"));
        } else {
            state.rows.removeRowAt(selected);
            state.applyDirtyMark();
            ReCalculateTime();
            refresh();
        }
    }
    // A clock without segments counts as clean, its title mark included.
    if (state.rows.count() == 0)
        ResetToolbar();
}
