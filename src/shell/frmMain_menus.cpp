// The main window's menu bar: its commands, the enabling of the items that need a clock, the
// What's New window at opening and following the system's appearance.
#include "shell/App.h"
#include "shell/AppearanceWatcher.h"
#include "shell/MenuBar1.h"
#include "shell/dlgNew.h"
#include "shell/frmMain.h"
#include "update/UpdaterEngine.h"

#include <QAction>

namespace {
// Enabled while the clock has unsaved changes or a document.
const char* const ClockItems[] = {"mnuSaveClock", "mnuCreatePDF", "mnuDeleteItem", "mnuInsert",
                                  "mnuCopyItem",  "mnuAddLogo",   "tbClearLogo"};
} // namespace

// The order matters. The bar is installed before AddMenuHandlers(), which fetches it through
// menuBar1(), and both the handlers and enableItems are in place before the first updateItems(),
// because an ordinary item without a handler is disabled.
void frmMain::buildMenus() {
    auto* bar = new MenuBar1(this);
    setMenuBar(bar);
    mnuPreference_ = bar->item(QStringLiteral("mnuPreference"));
    AddMenuHandlers();
    bar->enableItems = [this] {
        Event_EnableMenuItems();
    };
    // Shortcuts of the clock items follow the clock without waiting for a menu to open.
    connect(&state, &ClockState::changed, bar, &MenuBar1::updateItems);
    bar->updateItems();
}

// Gives null while the window's menu bar is not a MenuBar1, so methods that use the result without
// a test must run after buildMenus() has installed it.
MenuBar1* frmMain::menuBar1() const {
    return qobject_cast<MenuBar1*>(menuBar());
}

void frmMain::AddMenuHandlers() {
    MenuBar1* bar = menuBar1();
    // Wraps a member function in the bar's handler type. The inner lambda copies the window
    // pointer and the member pointer, so it stays usable after this method returns.
    const auto add = [this, bar](const char* name, bool (frmMain::*handler)()) {
        bar->registerHandler(QString::fromUtf8(name),
                             [this, handler] { return (this->*handler)(); });
    };
    add("mnuNewClock", &frmMain::_mnuNewClock_Action);
    add("mnuOpenClock", &frmMain::_mnuOpenClock_Action);
    add("mnuSaveClock", &frmMain::_mnuSaveClock_Action);
    add("mnuSaveAsClock", &frmMain::_mnuSaveAsClock_Action);
    add("mnuCreatePDF", &frmMain::_mnuCreatePDF_Action);
    add("mnuWithAnnotations", &frmMain::_mnuWithAnnotations_Action);
    add("mnuNoAnnotations", &frmMain::_mnuNoAnnotations_Action);
    // The item is named mnuPreference; the two meet because the bar lower-cases handler names on
    // registering and on lookup.
    add("mnupreference", &frmMain::_mnupreference_Action);
    add("mnuAddItem", &frmMain::_mnuAddItem_Action);
    add("mnuDeleteItem", &frmMain::_mnuDeleteItem_Action);
    add("mnuInsert", &frmMain::_mnuInsert_Action);
    add("mnuCopyItem", &frmMain::_mnuCopyItem_Action);
    add("mnuAddLogo", &frmMain::_mnuAddLogo_Action);
    add("tbClearLogo", &frmMain::_tbClearLogo_Action);
    add("mnuNameClock", &frmMain::_mnuNameClock_Action);
    add("mnuSupport", &frmMain::_mnuSupport_Action);
    add("mnuFLWebsite", &frmMain::_mnuFLWebsite_Action);
    add("mnuWhatsNew", &frmMain::_mnuWhatsNew_Action);
    add("mnuFeedback", &frmMain::_mnuFeedback_Action);
    add("mnuCheckUpdates", &frmMain::_mnuCheckUpdates_Action);
    add("mnuAbout2", &frmMain::_mnuAbout2_Action);
}

// This only switches items on and relies on updateItems() having switched them off just before. A
// clean clock without a file enables nothing, a changed clock without a file enables the seven
// ClockItems, and a clock with a file enables those and Save As as well.
void frmMain::Event_EnableMenuItems() {
    MenuBar1* bar = menuBar1();
    const bool hasFile = !state.fClockFile().isEmpty();
    if (state.isDirty() || hasFile)
        for (const char* name : ClockItems)
            bar->item(QString::fromUtf8(name))->setEnabled(true);
    if (hasFile)
        bar->item(QStringLiteral("mnuSaveAsClock"))->setEnabled(true);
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
    // The comparison is strict: with 10 as the last version checked and 11 as the current value
    // the window opens, while with 11 and 11 it does not.
    if (App::instance().LastVersionChecked < App::instance().NonReleaseVersion)
        dlgNew::ShowModal();
}

// Each handler runs its item's command.
bool frmMain::_mnuNewClock_Action() {
    // This is the window's own runCommand(), which takes a Command, not the bar's, which takes a
    // name. Its result goes back through the handler to MenuBar1::runCommand().
    return runCommand(Command::NewClock);
}

bool frmMain::_mnuOpenClock_Action() {
    return runCommand(Command::OpenClock);
}

bool frmMain::_mnuSaveClock_Action() {
    return runCommand(Command::SaveClock);
}

bool frmMain::_mnuSaveAsClock_Action() {
    return runCommand(Command::SaveAsClock);
}

bool frmMain::_mnuCreatePDF_Action() {
    // Create PDF without a chosen kind means the one with annotations, the same command as
    // mnuWithAnnotations.
    return runCommand(Command::PdfWithAnnotations);
}

bool frmMain::_mnuWithAnnotations_Action() {
    return runCommand(Command::PdfWithAnnotations);
}

bool frmMain::_mnuNoAnnotations_Action() {
    return runCommand(Command::PdfNoAnnotations);
}

bool frmMain::_mnupreference_Action() {
    return runCommand(Command::Preferences);
}

bool frmMain::_mnuAddItem_Action() {
    return runCommand(Command::AddItem);
}

bool frmMain::_mnuDeleteItem_Action() {
    return runCommand(Command::DeleteItem);
}

bool frmMain::_mnuInsert_Action() {
    return runCommand(Command::InsertItem);
}

bool frmMain::_mnuCopyItem_Action() {
    return runCommand(Command::CopyItem);
}

bool frmMain::_mnuAddLogo_Action() {
    return runCommand(Command::AddLogo);
}

bool frmMain::_tbClearLogo_Action() {
    // Despite its prefix, this name belongs to a row of the Clock menu; the toolbar has no button
    // called tbClearLogo.
    return runCommand(Command::ClearLogo);
}

bool frmMain::_mnuNameClock_Action() {
    // The item's name differs from its purpose: its caption is Clock Properties, and that is the
    // command it runs.
    return runCommand(Command::ClockProperties);
}

bool frmMain::_mnuSupport_Action() {
    return runCommand(Command::SupportWebsite);
}

bool frmMain::_mnuFLWebsite_Action() {
    return runCommand(Command::HomePage);
}

bool frmMain::_mnuWhatsNew_Action() {
    return runCommand(Command::WhatsNew);
}

bool frmMain::_mnuFeedback_Action() {
    return runCommand(Command::Feedback);
}

bool frmMain::_mnuCheckUpdates_Action() {
    return runCommand(Command::CheckForUpdates);
}

bool frmMain::_mnuAbout2_Action() {
    return runCommand(Command::About);
}
