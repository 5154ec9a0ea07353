// The main window's clock face, status bar and logo area.
#include "shell/frmMain.h"

#include <QPainter>

void frmMain::Canvas1_Paint(QPainter&) {}
void frmMain::StatusBar_Paint(QPainter&) {}
bool frmMain::StatusBar_MouseDown(int, int) {
    return true;
}
void frmMain::cLogo_Paint(QPainter&) {}
void frmMain::cLogo_DragEnter(QDragEnterEvent*) {}
void frmMain::cLogo_DragExit() {}
void frmMain::cLogo_DropObject(QDropEvent*) {}
void frmMain::cLogo_MouseDown() {}
void frmMain::LoadPicture() {}
bool frmMain::OpenPicture(const QString&) {
    return false;
}
void frmMain::_tbClearLogo_Action() {}
