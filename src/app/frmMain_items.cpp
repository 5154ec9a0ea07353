// The main window's item commands: Add, Insert, Edit, Copy and Delete. The segment dialog opens
// only over an inspector without unapplied changes, which it closes.
#include "app/frmMain.h"
#include "editing/SegmentListView.h"
#include "editing/frmAdd.h"
#include "preferences/Preferences.h"
#include "settings/dlgName.h"
#include "ui-kit/UiServices.h"

// An inspector that refuses to close ends the command before any dialog opens.
void frmMain::AddItem() {
    if (!closeInspectorUnlessChanged())
        return;
    // A clock with neither rows nor a name gets the properties dialog first. Its outcome isn't
    // looked at here, so the segment dialog follows in either case.
    if (state.rows().count() == 0 && state.szClockName().isEmpty()) {
        dlgName::ShowModal(state, Preferences::bAllowOverScheduling, this);
        state.offerLogo();
    }
    frmAdd::ShowModal(state, Preferences::bAllowOverScheduling, frmAdd::Mode::Add, -1, this);
}

void frmMain::InsertItem() {
    const int selected = lbClock_->selectedRow();
    // Insert needs a row to insert at and gives up silently without one, where Edit and Copy give
    // a message. Testing this before closing the inspector keeps it open when nothing will happen.
    if (state.rows().count() == 0 || selected < 0)
        return;
    if (!closeInspectorUnlessChanged())
        return;
    frmAdd::ShowModal(state, Preferences::bAllowOverScheduling, frmAdd::Mode::Insert, selected,
                      this);
}

void frmMain::EditItem() {
    if (state.rows().count() > 0) {
        const int selected = lbClock_->selectedRow();
        if (selected < 0) {
            UiServices::instance().inform(QStringLiteral("Please select a row to edit"));
        } else if (closeInspectorUnlessChanged()) {
            frmAdd::ShowModal(state, Preferences::bAllowOverScheduling, frmAdd::Mode::Modify,
                              selected, this);
        }
    }
    // Reached on every path, also when no row was selected or the inspector refused.
    state.hideWhenEmpty();
}

void frmMain::CopyItem() {
    if (state.rows().count() == 0)
        return;
    const int source = lbClock_->selectedRow();
    if (source < 0) {
        UiServices::instance().inform(QStringLiteral("Please select a row to copy"));
        return;
    }
    // The result holds a text only when the copy was refused; an empty one means there is nothing
    // to tell.
    if (const auto refusal = state.copySegment(source, Preferences::bAllowOverScheduling))
        UiServices::instance().inform(*refusal);
}

void frmMain::DeleteItem() {
    if (state.rows().count() > 0) {
        const int selected = lbClock_->selectedRow();
        if (selected < 0) {
            UiServices::instance().inform(QStringLiteral("Please select a row to delete"));
        } else {
            // No question about the inspector here: the row handlers set up in wireListEvents
            // close it once its segment is gone.
            state.removeSegment(selected);
            // Nothing stays selected, so a second Delete asks for a row.
            lbClock_->selectRow(-1);
        }
    }
    state.hideWhenEmpty();
}
