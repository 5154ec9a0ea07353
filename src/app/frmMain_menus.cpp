// The main window's commands as menu actions, and the one place where the menus and the
// toolbar are enabled from the clock; the What's New window at opening and following the
// system's appearance.
#include "app/App.h"
#include "app/AppearanceWatcher.h"
#include "app/CommandActions.h"
#include "app/MenuBar1.h"
#include "app/dlgNew.h"
#include "app/frmMain.h"
#include "update/UpdaterEngine.h"

#include <QAction>

void frmMain::buildMenus() {
    commands = new CommandActions(this);
    connect(commands, &CommandActions::triggered, this, &frmMain::runCommand);
    auto* bar = new MenuBar1(*commands, this);
    setMenuBar(bar);
}

MenuBar1* frmMain::menuBar1() const {
    return qobject_cast<MenuBar1*>(menuBar());
}

void frmMain::enableCommands() {
    // The menus offer what needs a clock once it has changes or a file, Save As with a file.
    const bool hasFile = !state.fClockFile().isEmpty();
    const bool changedOrFiled = state.isDirty() || hasFile;
    const QAction* saveAs = commands->action(Command::SaveAsClock);
    for (QAction* item : menuBar1()->clockItems())
        item->setEnabled(item == saveAs ? hasFile : changedOrFiled);
    // The toolbar offers it while the window shows a clock, Add Logo also for a new clock.
    for (int button : tbNew::ClockDependentItems)
        tbMain1_->item(button)->setEnabled(button == tbNew::tbPictureAdd ? state.offersLogo()
                                                                         : state.showsClock());
}

void frmMain::CheckVersion(bool automatic) {
    // The automatic form runs the start-up check when it is due; the menu's checks at once.
    if (automatic)
        UpdaterEngine::instance().StartupCheck();
    else
        UpdaterEngine::instance().CheckForUpdates();
}

void frmMain::followAppearance() {
    new AppearanceWatcher(this);
}

void frmMain::showWhatsNewWhenDue() {
    if (App::instance().LastVersionChecked < App::instance().NonReleaseVersion)
        dlgNew::ShowModal();
}
