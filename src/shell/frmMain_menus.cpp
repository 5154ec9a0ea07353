// The main window's menu bar: its commands, the enabling of the items that need a clock, the
// What's New window at opening and following the system's appearance.
#include "editing/SegmentListView.h"
#include "quarnix/BuildSettings.h"
#include "settings/frmPreferences.h"
#include "shell/App.h"
#include "shell/AppearanceWatcher.h"
#include "shell/MenuBar1.h"
#include "shell/UiServices.h"
#include "shell/dlgNew.h"
#include "shell/frmMain.h"
#include "shell/winSplash.h"
#include "update/UpdaterEngine.h"

#include <QAction>

namespace {
// A page of the maker's web site, always over HTTPS.
QUrl webPage(const QString& path) {
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QString::fromUtf8(BuildSettings::webHost));
    url.setPath(path);
    return url;
}

// Enabled while the clock has unsaved changes or a document.
const char* const ClockItems[] = {"mnuSaveClock", "mnuCreatePDF", "mnuDeleteItem", "mnuInsert",
                                  "mnuCopyItem",  "mnuAddLogo",   "tbClearLogo"};
} // namespace

void frmMain::buildMenus() {
    auto* bar = new MenuBar1(this);
    setMenuBar(bar);
    mnuPreference_ = bar->item(QStringLiteral("mnuPreference"));
    AddMenuHandlers();
    bar->enableItems = [this] {
        Event_EnableMenuItems();
    };
    // Shortcuts of the clock items follow the clock without waiting for a menu to open.
    connect(&state, &ClockState::dirtyChanged, bar, &MenuBar1::updateItems);
    connect(&state, &ClockState::titleChanged, bar, &MenuBar1::updateItems);
    bar->updateItems();
}

MenuBar1* frmMain::menuBar1() const {
    return qobject_cast<MenuBar1*>(menuBar());
}

void frmMain::AddMenuHandlers() {
    MenuBar1* bar = menuBar1();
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
    add("mnupreference", &frmMain::_mnupreference_Action);
    add("mnuAddItem", &frmMain::_mnuAddItem_Action);
    add("mnuDeleteItem", &frmMain::_mnuDeleteItem_Action);
    add("mnuInsert", &frmMain::_mnuInsert_Action);
    add("mnuCopyItem", &frmMain::_mnuCopyItem_Action);
    add("mnuAddLogo", &frmMain::_mnuAddLogo_Action);
    bar->registerHandler(QStringLiteral("tbClearLogo"), [this] {
        _tbClearLogo_Action();
        return true;
    });
    add("mnuNameClock", &frmMain::_mnuNameClock_Action);
    add("mnuSupport", &frmMain::_mnuSupport_Action);
    add("mnuFLWebsite", &frmMain::_mnuFLWebsite_Action);
    add("mnuWhatsNew", &frmMain::_mnuWhatsNew_Action);
    add("mnuFeedback", &frmMain::_mnuFeedback_Action);
    add("mnuCheckUpdates", &frmMain::_mnuCheckUpdates_Action);
    add("mnuAbout2", &frmMain::_mnuAbout2_Action);
}

void frmMain::Event_EnableMenuItems() {
    MenuBar1* bar = menuBar1();
    const bool hasFile = !state.fClockFile.isEmpty();
    if (state.isDirty || hasFile)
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
    if (App::instance().LastVersionChecked < App::instance().NonReleaseVersion)
        dlgNew::ShowModal();
}

bool frmMain::_mnuNewClock_Action() {
    NewClock();
    return true;
}

bool frmMain::_mnuOpenClock_Action() {
    OpenClock();
    return true;
}

bool frmMain::_mnuSaveClock_Action() {
    SaveCommand();
    return true;
}

bool frmMain::_mnuSaveAsClock_Action() {
    SaveAsClock();
    return true;
}

bool frmMain::_mnuCreatePDF_Action() {
    CreatePDF(true);
    return true;
}

bool frmMain::_mnuWithAnnotations_Action() {
    CreatePDF(true);
    return true;
}

bool frmMain::_mnuNoAnnotations_Action() {
    CreatePDF(false);
    return true;
}

bool frmMain::_mnupreference_Action() {
    frmPreferences::ShowModal();
    return true;
}

bool frmMain::_mnuAddItem_Action() {
    AddItem();
    return true;
}

bool frmMain::_mnuDeleteItem_Action() {
    DeleteItem();
    return true;
}

bool frmMain::_mnuInsert_Action() {
    if (state.rows.count() == 0)
        return true;
    if (lbClock_->selectedRow() < 0)
        AddItem();
    else
        InsertItem();
    return true;
}

bool frmMain::_mnuCopyItem_Action() {
    CopyItem();
    return true;
}

bool frmMain::_mnuAddLogo_Action() {
    LoadPicture();
    return true;
}

bool frmMain::_mnuNameClock_Action() {
    NameClock();
    return true;
}

bool frmMain::_mnuSupport_Action() {
    UiServices::instance().openWithSystem(webPage(QStringLiteral("/category/2/quarnix")));
    return true;
}

bool frmMain::_mnuFLWebsite_Action() {
    UiServices::instance().openWithSystem(webPage(QStringLiteral("/")));
    return true;
}

bool frmMain::_mnuWhatsNew_Action() {
    dlgNew::ShowModal(true);
    return true;
}

bool frmMain::_mnuFeedback_Action() {
    UiServices::instance().openWithSystem(webPage(QStringLiteral("/quarnix-roadmap/")));
    return true;
}

bool frmMain::_mnuCheckUpdates_Action() {
    CheckVersion(false);
    return true;
}

bool frmMain::_mnuAbout2_Action() {
    winSplash::ShowModal();
    return true;
}
