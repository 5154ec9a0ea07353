// The main window's clock properties command.
#include "shell/frmMain.h"

void frmMain::NameClock() {}
