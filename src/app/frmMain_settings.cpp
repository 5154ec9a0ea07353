// The main window's Clock Properties and Preferences commands.
#include "app/frmMain.h"
#include "app/tbNew.h"
#include "editing/contInspector.h"
#include "preferences/Preferences.h"
#include "settings/dlgName.h"
#include "settings/frmPreferences.h"
#include "ui-kit/EventCanvas.h"

#include <QMenuBar>

namespace {
// Where "Reset Windows" puts the main window (content area) and its clock canvas.
constexpr QRect ResetMainWindow{120, 120, 920, 650};
constexpr QRect ResetCanvas{296, 0, 620, 623};
} // namespace

void frmMain::NameClock() {
    dlgName::ShowModal(state, Preferences::bAllowOverScheduling, this);
}

void frmMain::EditPreferences() {
    frmPreferences& preferences = frmPreferences::instanceFor(state, this);
    connect(&preferences, &frmPreferences::resetWindowsRequested, this, &frmMain::ResetWindows);
    preferences.exec();
    // A shown inspector applies its edits under the preferences as they now stand.
    if (conSidePanel_)
        conSidePanel_->setAllowOverScheduling(Preferences::bAllowOverScheduling);
}

void frmMain::ResetWindows() {
    // A maximised or full-screen window would ignore the new size.
    if (isMaximized() || isFullScreen())
        showNormal();
    // The window's size is that of its content; menu bar and toolbar come on top.
    const int chrome = menuBar()->sizeHint().height() + tbMain1_->sizeHint().height();
    setGeometry(ResetMainWindow.adjusted(0, 0, 0, chrome));
    setControlGeometry(Canvas1_, ResetCanvas);
}
