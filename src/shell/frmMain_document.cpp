// Document commands of the main window: New, Open, Save, Save As and reading a document.
#include "shell/frmMain.h"

void frmMain::NewClock() {}
void frmMain::OpenClock() {}
void frmMain::SaveClock(const QString&) {}
void frmMain::SaveAsClock() {}
void frmMain::LoadClock() {}
bool frmMain::FontAvailable(const QString&) {
    return true;
}
