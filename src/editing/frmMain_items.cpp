// The main window's item commands: Add, Insert, Edit, Copy and Delete.
#include "shell/frmMain.h"

void frmMain::AddItem() {}
void frmMain::InsertItem() {}
void frmMain::EditItem() {}
void frmMain::CopyItem() {}
void frmMain::DeleteItem() {}
