// The main window's Clock Properties and Preferences commands.
#include "app/frmMain.h"
#include "editing/contInspector.h"
#include "preferences/Preferences.h"
#include "settings/dlgName.h"
#include "settings/frmPreferences.h"
#include "ui-kit/ScreenFit.h"

namespace {
// Where "Reset Windows" puts the main window (content area).
constexpr QRect ResetMainWindow{120, 120, 920, 650};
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
    // The window's size is that of its content; menu bar and toolbar come on top. A screen too
    // small for it takes the window as large as it can, frame and all.
    const QRect wanted = ResetMainWindow.adjusted(0, 0, 0, chromeHeight());
    QMargins frame = ScreenFit::frameOf(*this);
    // A maximised or full-screen window would ignore the new size. Restored, it gets back the
    // frame and size of its normal state only later: the fit counts the frame last seen in that
    // state, and is made again once the window has its own.
    if (isMaximized() || isFullScreen()) {
        frames.fitMade(wanted, frame);
        frame = frames.normalFrame();
        showNormal();
    }
    setGeometry(ScreenFit::onScreen(*this, wanted, frame));
    // The controls are laid out as in a fresh window, at this size and every later one.
    layOutAsDesigned();
}
