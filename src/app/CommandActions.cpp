/*
 * Builds one QAction for each row of a constant table and turns each action's trigger into a
 * single signal that carries its Command. A menu or toolbar that takes its action from the lookup
 * therefore shares one caption, shortcut and trigger path with other users of it. The actions are
 * created once, in the constructor, and looked up by Command afterwards.
 */
#include "app/CommandActions.h"

#include <QAction>

namespace {
struct ActionDesign {
    Command command;
    const char* name;
    const char* caption;
    const char* shortcut; // "Ctrl+N"; empty for none
    // NoRole keeps Qt from guessing a role from the caption, which on macOS could move the item
    // into the application menu.
    QAction::MenuRole role;
};

// Command::EditItem has no row here, so action(Command::EditItem) returns null.
constexpr ActionDesign designs[] = {
    {Command::NewClock, "mnuNewClock", "&New Clock...", "Ctrl+N", QAction::NoRole},
    {Command::OpenClock, "mnuOpenClock", "&Open Clock...", "Ctrl+O", QAction::NoRole},
    {Command::SaveClock, "mnuSaveClock", "&Save Clock...", "Ctrl+S", QAction::NoRole},
    {Command::SaveAsClock, "mnuSaveAsClock", "S&ave As...", "", QAction::NoRole},
    {Command::PdfWithAnnotations, "mnuWithAnnotations", "With Annotations", "", QAction::NoRole},
    {Command::PdfNoAnnotations, "mnuNoAnnotations", "No Annotations", "", QAction::NoRole},
    {Command::Preferences, "mnuPreference", "Preferences", "Ctrl+,", QAction::PreferencesRole},
    {Command::AddItem, "mnuAddItem", "&Add Item..", "", QAction::NoRole},
    {Command::DeleteItem, "mnuDeleteItem", "&Delete Item", "", QAction::NoRole},
    {Command::InsertItem, "mnuInsert", "&Insert Item...", "", QAction::NoRole},
    {Command::CopyItem, "mnuCopyItem", "&Copy Item", "", QAction::NoRole},
    {Command::AddLogo, "mnuAddLogo", "Add a &Logo", "", QAction::NoRole},
    {Command::ClearLogo, "tbClearLogo", "Clea&r Logo", "", QAction::NoRole},
    {Command::ClockProperties, "mnuNameClock", "Clock &Properties...", "", QAction::NoRole},
    {Command::SupportWebsite, "mnuSupport", "&Support Website", "", QAction::NoRole},
    {Command::HomePage, "mnuFLWebsite", "Quarnix Website", "", QAction::NoRole},
    {Command::WhatsNew, "mnuWhatsNew", "What's New", "", QAction::NoRole},
    {Command::Feedback, "mnuFeedback", "&Feedback/Ideas", "", QAction::NoRole},
    {Command::CheckForUpdates, "mnuCheckUpdates", "&Check for Updates...", "", QAction::NoRole},
    {Command::About, "mnuAbout2", "&About", "", QAction::AboutRole},
};
} // namespace

CommandActions::CommandActions(QObject* parent) : QObject(parent) {
    for (const ActionDesign& design : designs) {
        auto* action = new QAction(QString::fromUtf8(design.caption), this);
        action->setObjectName(QString::fromUtf8(design.name));
        // An empty string gives an empty key sequence, which leaves the action without a shortcut.
        action->setShortcut(QKeySequence(QString::fromUtf8(design.shortcut)));
        action->setMenuRole(design.role);
        const Command command = design.command;
        // The lambda holds its own copy of the command and drops the checked flag that
        // QAction::triggered passes.
        connect(action, &QAction::triggered, this, [this, command] { emit triggered(command); });
        actions.emplace(command, action);
    }
}

// Returns null for a command without a table row, so callers must check before use; the action
// stays owned by this object.
QAction* CommandActions::action(Command command) const {
    const auto found = actions.find(command);
    return found == actions.end() ? nullptr : found->second;
}
