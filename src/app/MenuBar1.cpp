/*
 * Builds the menu bar and keeps its items' enabled states current. Each menu, item and separator
 * gets an object name and a dynamic property saying whether it is automatically enabled; lookups
 * and the list of clock items rest on these two. Edit items carry no target: when chosen or
 * refreshed they go through templates that find the focused text control and ask what it can do. A
 * refresh sets the Edit items itself, then emits a signal for the rest, and is started by a menu
 * about to show or by an application-wide event filter.
 */
#include "app/MenuBar1.h"

#include "app/App.h"
#include "app/CommandActions.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
// Key of the dynamic property read by isAutoEnabled() and clockItems(). An action without it reads
// as false and would count as a clock item, so each helper that adds an action sets it, separators
// included.
const char* const AutoEnabledProperty = "autoEnabled";

using EditCommand = MenuBar1::EditCommand;

bool clipboardHasText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

// What the focused text control can do, and doing it: the Edit menu acts on the focus.
bool canPerform(EditCommand command, QLineEdit* edit) {
    const bool writable = !edit->isReadOnly();
    // With any echo mode but Normal, such as a password field, the text must not reach the
    // clipboard, so Cut and Copy are refused.
    const bool revealable = edit->echoMode() == QLineEdit::Normal;
    switch (command) {
    case EditCommand::Undo:
        return writable && edit->isUndoAvailable();
    case EditCommand::Cut:
    case EditCommand::Clear:
        // Cut and Clear differ only here: in a writable password field with a selection, Cut gives
        // false and Clear gives true, since deleting reveals nothing.
        return writable && edit->hasSelectedText() && (revealable || command == EditCommand::Clear);
    case EditCommand::Copy:
        return revealable && edit->hasSelectedText();
    case EditCommand::Paste:
        return writable && clipboardHasText();
    case EditCommand::SelectAll:
        return !edit->text().isEmpty();
    }
    return false;
}

// Deletes the selection: a line edit has its own call, text areas go through their cursor.
void deleteSelection(QLineEdit* edit) {
    // Without a selection del() would remove the character right of the cursor; performOnFocus()
    // has checked canPerform() first, so a selection exists.
    edit->del();
}

// Taken by the text areas; for a QLineEdit the plain overload above wins. textCursor() returns a
// copy, so after the removal it is set back on the control.
template <typename TextControl> void deleteSelection(TextControl* edit) {
    QTextCursor cursor = edit->textCursor();
    cursor.removeSelectedText();
    edit->setTextCursor(cursor);
}

// QTextEdit (the page viewer included) and QPlainTextEdit share these operations.
template <typename TextControl> bool canPerform(EditCommand command, TextControl* edit) {
    const bool writable = !edit->isReadOnly();
    const bool selected = edit->textCursor().hasSelection();
    switch (command) {
    case EditCommand::Undo:
        return writable && edit->document()->isUndoAvailable();
    case EditCommand::Cut:
    case EditCommand::Clear:
        return writable && selected;
    case EditCommand::Copy:
        return selected;
    case EditCommand::Paste:
        // The control judges the clipboard itself, because what it accepts depends on the control
        // and need not be plain text.
        return writable && edit->canPaste();
    case EditCommand::SelectAll:
        return !edit->document()->isEmpty();
    }
    return false;
}

// Every text control offers these under the same names.
template <typename TextControl> void perform(EditCommand command, TextControl* edit) {
    switch (command) {
    case EditCommand::Undo:
        edit->undo();
        break;
    case EditCommand::Cut:
        edit->cut();
        break;
    case EditCommand::Copy:
        edit->copy();
        break;
    case EditCommand::Paste:
        edit->paste();
        break;
    case EditCommand::Clear:
        // Not the controls' own clear(), which would empty the whole text rather than the
        // selection.
        deleteSelection(edit);
        break;
    case EditCommand::SelectAll:
        edit->selectAll();
        break;
    }
}

// Runs `act` on the focused widget as the text control it is; false when it is none.
template <typename Act> bool withFocusedText(Act act) {
    // This may be null when nothing has the focus; qobject_cast then yields null each time and the
    // result is false.
    QWidget* focus = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        return act(line);
    if (auto* text = qobject_cast<QTextEdit*>(focus))
        return act(text);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        return act(plain);
    return false;
}

bool focusCanPerform(EditCommand command) {
    return withFocusedText([command](auto* edit) { return canPerform(command, edit); });
}

void performOnFocus(EditCommand command) {
    withFocusedText([command](auto* edit) {
        // Checked again at the moment of the action, as focus or selection may have changed since
        // the items were last refreshed.
        if (!canPerform(command, edit))
            return false;
        perform(command, edit);
        return true;
    });
}

// Depth first, a menu's own action before its contents: the Create PDF entry comes first, then its
// two items, then Preferences.
void appendItems(const QList<QAction*>& actions, QList<QAction*>& items) {
    for (QAction* action : actions) {
        items.append(action);
        if (action->menu())
            appendItems(action->menu()->actions(), items);
    }
}
} // namespace

// The order of the four building calls is the order of the menus in the bar. Only a reference to
// the command actions is kept, so they must outlive the bar.
MenuBar1::MenuBar1(const CommandActions& commands, QWidget* parent)
    : QMenuBar(parent), commands(commands) {
    setObjectName(QStringLiteral("MenuBar1"));
    FileMenu();
    EditMenu();
    mnuClock();
    mnuHelp();
    // Shortcuts are matched against the enabled state, so it is brought up to date first.
    qApp->installEventFilter(this);
}

QMenu* MenuBar1::addMenu(const char* name, const char* caption) {
    // Qualified because this class's addMenu hides the base class's overloads.
    QMenu* menu = QMenuBar::addMenu(QString::fromUtf8(caption));
    menu->setObjectName(QString::fromUtf8(name));
    // Menu and action share one name, so menu() finds the QMenu and item() finds the action that
    // stands for it.
    menu->menuAction()->setObjectName(menu->objectName());
    menu->menuAction()->setProperty(AutoEnabledProperty, true);
    connect(menu, &QMenu::aboutToShow, this, &MenuBar1::updateItems);
    return menu;
}

// Unlike addMenu(), this connects no refresh: a submenu opens from a parent whose own opening has
// already brought the items up to date.
QMenu* MenuBar1::addSubmenu(QMenu* parent, const char* name, const char* caption,
                            Enabling enabling) {
    QMenu* submenu = parent->addMenu(QString::fromUtf8(caption));
    submenu->setObjectName(QString::fromUtf8(name));
    submenu->menuAction()->setObjectName(submenu->objectName());
    submenu->menuAction()->setProperty(AutoEnabledProperty, enabling == Automatic);
    return submenu;
}

void MenuBar1::addCommand(QMenu* menu, Command command, Enabling enabling) {
    // The action belongs to the command actions, and the menu merely shows it. The command must
    // have one, since the result is used unchecked; Edit Item must not be passed.
    QAction* action = commands.action(command);
    action->setProperty(AutoEnabledProperty, enabling == Automatic);
    menu->addAction(action);
}

QAction* MenuBar1::addItem(QMenu* menu, const char* name, const char* caption,
                           const char* shortcut) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromUtf8(name));
    action->setProperty(AutoEnabledProperty, true);
    action->setShortcut(QKeySequence(QString::fromUtf8(shortcut)));
    // Keeps Qt from guessing a role from the caption and moving the item on macOS. A caller that
    // wants a role sets it afterwards, as FileMenu() does for Quit.
    action->setMenuRole(QAction::NoRole);
    return action;
}

void MenuBar1::addEditItem(QMenu* menu, EditCommand command, const char* name, const char* caption,
                           const char* shortcut) {
    QAction* action = addItem(menu, name, caption, shortcut);
    // Only the command is captured; the control to act on is looked up when the item is chosen,
    // not now.
    connect(action, &QAction::triggered, this, [command] { performOnFocus(command); });
    editItems.emplace_back(action, command);
}

void MenuBar1::addSeparator(QMenu* menu, const char* name) {
    QAction* separator = menu->addSeparator();
    separator->setObjectName(QString::fromUtf8(name));
    separator->setProperty(AutoEnabledProperty, true);
}

void MenuBar1::FileMenu() {
    QMenu* file = addMenu("FileMenu", "&File");
    addCommand(file, Command::NewClock);
    addCommand(file, Command::OpenClock);
    addCommand(file, Command::SaveClock, NeedsClock);
    addCommand(file, Command::SaveAsClock, NeedsClock);
    // Only the submenu's own action needs a clock. The two items inside stay Automatic, so
    // clockItems() lists the submenu but not them.
    QMenu* pdf = addSubmenu(file, "mnuCreatePDF", "&Create PDF...", NeedsClock);
    addCommand(pdf, Command::PdfWithAnnotations);
    addCommand(pdf, Command::PdfNoAnnotations);
    addCommand(file, Command::Preferences);
    addSeparator(file, "UntitledSeparator0");
    QAction* quit = addItem(file, "FileQuit", "&Quit", "Ctrl+Q");
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, this, [] { App::instance().requestQuit(); });
}

void MenuBar1::EditMenu() {
    QMenu* edit = addMenu("EditMenu", "&Edit");
    addEditItem(edit, EditCommand::Undo, "EditUndo", "&Undo", "Ctrl+Z");
    addSeparator(edit, "EditSeparator1");
    addEditItem(edit, EditCommand::Cut, "EditCut", "Cu&t", "Ctrl+X");
    addEditItem(edit, EditCommand::Copy, "EditCopy", "&Copy", "Ctrl+C");
    addEditItem(edit, EditCommand::Paste, "EditPaste", "&Paste", "Ctrl+V");
    addEditItem(edit, EditCommand::Clear, "EditClear", "&Delete", "");
    addSeparator(edit, "EditSeparator2");
    addEditItem(edit, EditCommand::SelectAll, "EditSelectAll", "Select &All", "Ctrl+A");
}

void MenuBar1::mnuClock() {
    QMenu* clock = addMenu("mnuClock", "&Clock");
    // Add Item, like Clock Properties below, keeps the default Automatic and so stays out of
    // clockItems().
    addCommand(clock, Command::AddItem);
    addCommand(clock, Command::DeleteItem, NeedsClock);
    addCommand(clock, Command::InsertItem, NeedsClock);
    addCommand(clock, Command::CopyItem, NeedsClock);
    addSeparator(clock, "UntitledSeparator2");
    addCommand(clock, Command::AddLogo, NeedsClock);
    addCommand(clock, Command::ClearLogo, NeedsClock);
    addSeparator(clock, "UntitledSeparator");
    addCommand(clock, Command::ClockProperties);
}

void MenuBar1::mnuHelp() {
    QMenu* help = addMenu("mnuHelp", "&Help");
    addCommand(help, Command::SupportWebsite);
    addCommand(help, Command::HomePage);
    addCommand(help, Command::WhatsNew);
    addCommand(help, Command::Feedback);
    addSeparator(help, "UntitledSeparator1");
    addCommand(help, Command::CheckForUpdates);
    addCommand(help, Command::About);
}

QList<QAction*> MenuBar1::allItems() const {
    QList<QAction*> items;
    appendItems(actions(), items);
    return items;
}

// The first match in menu order wins, so names must be unique across the bar for the others to be
// reachable.
QAction* MenuBar1::item(const QString& name) const {
    for (QAction* action : allItems())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

QMenu* MenuBar1::menu(const QString& name) const {
    // The search is recursive, which is how a submenu, a child of its parent menu, is found too.
    return findChild<QMenu*>(name);
}

bool MenuBar1::isAutoEnabled(const QString& name) const {
    const QAction* action = item(name);
    // An unknown name gives false as well, the same answer as for an item that needs a clock.
    return action && action->property(AutoEnabledProperty).toBool();
}

QList<QAction*> MenuBar1::clockItems() const {
    QList<QAction*> items;
    for (QAction* action : allItems())
        if (!action->property(AutoEnabledProperty).toBool())
            items.append(action);
    return items;
}

void MenuBar1::updateItems() {
    // When the focus is on no text control, every Edit item is disabled here.
    for (const auto& [action, command] : editItems)
        action->setEnabled(focusCanPerform(command));
    emit updatingItems();
}

bool MenuBar1::eventFilter(QObject* watched, QEvent* event) {
    // Qt sends this event to the focused widget before it matches shortcuts. If text was selected
    // after the last refresh, Copy would still be disabled and Ctrl+C would not trigger it;
    // refreshing now enables it in time.
    if (event->type() == QEvent::ShortcutOverride &&
        (static_cast<QKeyEvent*>(event)->modifiers() & Qt::ControlModifier)) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // The filter sees the events of the whole application; keys going to another window, such
        // as a dialog, leave this bar's items alone.
        if (widget && widget->window() == window())
            updateItems();
    }
    // The event is only observed: it is passed on whether or not a refresh took place.
    return QMenuBar::eventFilter(watched, event);
}
