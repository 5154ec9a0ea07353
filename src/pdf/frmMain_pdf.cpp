// The main window's PDF export command.
#include "shell/frmMain.h"

void frmMain::CreatePDF(bool) {}
