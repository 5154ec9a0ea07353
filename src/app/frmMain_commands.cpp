// The main window's commands: the one place where the toolbar and the menus meet the
// operations that carry each command out.
#include "app/WebPages.h"
#include "app/dlgNew.h"
#include "app/frmMain.h"
#include "app/winSplash.h"
#include "editing/SegmentListView.h"
#include "ui-kit/UiServices.h"

// Save and Insert pass through SaveCommand and InsertCommand, which choose between two operations
// from the clock's state; the other cases call their operation directly. There is no default case,
// so a command without a case here does nothing.
void frmMain::runCommand(Command command) {
    UiServices& ui = UiServices::instance();
    switch (command) {
    case Command::NewClock:
        NewClock();
        break;
    case Command::OpenClock:
        OpenClock();
        break;
    case Command::SaveClock:
        SaveCommand();
        break;
    case Command::SaveAsClock:
        SaveAsClock();
        break;
    case Command::PdfWithAnnotations:
        CreatePDF(true);
        break;
    case Command::PdfNoAnnotations:
        CreatePDF(false);
        break;
    case Command::Preferences:
        EditPreferences();
        break;
    case Command::AddItem:
        AddItem();
        break;
    case Command::EditItem:
        EditItem();
        break;
    case Command::DeleteItem:
        DeleteItem();
        break;
    case Command::InsertItem:
        InsertCommand();
        break;
    case Command::CopyItem:
        CopyItem();
        break;
    case Command::AddLogo:
        LoadPicture();
        break;
    case Command::ClearLogo:
        ClearLogo();
        break;
    case Command::ClockProperties:
        NameClock();
        break;
    // A page that cannot be opened gives no message.
    case Command::SupportWebsite:
        ui.openWithSystem(WebPages::support());
        break;
    case Command::HomePage:
        ui.openWithSystem(WebPages::home());
        break;
    case Command::WhatsNew:
        // True marks the menu as the opener, so the window leaves out its box for not showing
        // again.
        dlgNew::ShowModal(true);
        break;
    case Command::Feedback:
        ui.openWithSystem(WebPages::roadmap());
        break;
    case Command::CheckForUpdates:
        // False asks for a check at once; Event_Open passes true for the scheduled start-up check.
        CheckVersion(false);
        break;
    case Command::About:
        winSplash::ShowModal(this);
        break;
    }
}

void frmMain::SaveCommand() {
    // Only the Save As path refuses a clock without rows; SaveClock writes to the known file
    // without counting them.
    if (!state.fClockFile().isEmpty())
        SaveClock(state.fClockFile());
    else
        SaveAsClock();
}

void frmMain::InsertCommand() {
    // This test comes first because an empty list has no selected row either and would otherwise
    // fall through to AddItem.
    if (state.rows().count() == 0)
        return;
    // A negative row means no selection: with three rows, -1 leads to AddItem and 0, the first
    // row, to InsertItem.
    if (lbClock_->selectedRow() < 0)
        AddItem();
    else
        InsertItem();
}

// Connected to itemPressed in wireEvents; translating the item to a Command keeps buttons on the
// same path as the menus.
void frmMain::tbMain1_Action(tbNew::Item item) {
    runCommand(tbNew::commandOf(item));
}

void frmMain::tbMain1_DropDownMenuAction(tbNew::DropDownItem item) {
    runCommand(tbNew::commandOf(item));
}
