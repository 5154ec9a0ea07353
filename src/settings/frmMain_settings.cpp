// The main window's clock properties command.
#include "settings/dlgName.h"
#include "shell/frmMain.h"

void frmMain::NameClock() {
    dlgName::ShowModal(state, this);
}
