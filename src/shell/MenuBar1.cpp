/*
 * Builds the File, Edit, Clock and Help menus from small tables of rows, keeps each item's enabled
 * state current and routes a chosen item to its command. The object name given to an item ties the
 * parts together: it is the key for finding the item, for recognising an Edit command and for
 * looking up a registered handler. updateItems() runs before a top-level menu opens and before a
 * Ctrl shortcut is matched; it applies the automatic rules first and then calls enableItems. A
 * chosen item quits the application, acts on the focused text control or runs its handler.
 */
#include "shell/MenuBar1.h"

#include "shell/App.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <optional>

namespace {
// Marks the actions this class manages. True means updateItems() works out the state; false means
// it switches the item off and leaves enableItems to switch it on. Actions without the property
// are ignored by item() and updateItems().
const char* const AutoEnabledProperty = "autoEnabled";

enum class EditCommand { Undo, Cut, Copy, Paste, Clear, SelectAll };

// Gives nullopt for a name that is no Edit command, which sends callers on to the handlers. Unlike
// handler names, these match with exact case.
std::optional<EditCommand> editCommandOf(const QString& name) {
    static const QHash<QString, EditCommand> commands{
        {QStringLiteral("EditUndo"), EditCommand::Undo},
        {QStringLiteral("EditCut"), EditCommand::Cut},
        {QStringLiteral("EditCopy"), EditCommand::Copy},
        {QStringLiteral("EditPaste"), EditCommand::Paste},
        {QStringLiteral("EditClear"), EditCommand::Clear},
        {QStringLiteral("EditSelectAll"), EditCommand::SelectAll},
    };
    const auto found = commands.constFind(name);
    if (found == commands.constEnd())
        return std::nullopt;
    return *found;
}

bool clipboardHasText() {
    // mimeData() can be null, so it is tested before use.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

// What the focused text control can do, and doing it: the Edit menu acts on the focus.
bool canPerform(EditCommand command, QLineEdit* edit) {
    const bool writable = !edit->isReadOnly();
    // A field that masks its text must not give it to the clipboard. With text selected in a
    // writable password field, Cut and Copy are refused but Clear is allowed, since it copies
    // nothing.
    const bool revealable = edit->echoMode() == QLineEdit::Normal;
    switch (command) {
    case EditCommand::Undo:
        return writable && edit->isUndoAvailable();
    case EditCommand::Cut:
    case EditCommand::Clear:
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

void perform(EditCommand command, QLineEdit* edit) {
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
        // del() removes the selection, but with none it would remove the character after the
        // cursor. performOnFocus() asks canPerform() first, which requires a selection for Clear.
        edit->del();
        break;
    case EditCommand::SelectAll:
        edit->selectAll();
        break;
    }
}

// QTextEdit (the page viewer included) and QPlainTextEdit share these operations.
template <typename TextControl> bool canPerform(EditCommand command, TextControl* edit) {
    // A read-only control, such as a page viewer, still offers Copy and Select All; the commands
    // that change text need it writable.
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
        // The control itself judges the clipboard here, because a rich text control can accept
        // more than plain text.
        return writable && edit->canPaste();
    case EditCommand::SelectAll:
        return !edit->document()->isEmpty();
    }
    return false;
}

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
    case EditCommand::Clear: {
        // textCursor() returns a copy. Removing through it edits the shared document, and setting
        // it back gives the control the resulting cursor position.
        QTextCursor cursor = edit->textCursor();
        cursor.removeSelectedText();
        edit->setTextCursor(cursor);
        break;
    }
    case EditCommand::SelectAll:
        edit->selectAll();
        break;
    }
}

// Runs `act` on the focused widget as the text control it is; false when it is none.
template <typename Act> bool withFocusedText(Act act) {
    // With no focused widget this is null; the casts then give null too and the result is false.
    // QPlainTextEdit is not derived from QTextEdit, so it needs its own cast.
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
    // The generic lambda is compiled for each of the three control types; for QLineEdit the plain
    // overload of canPerform() wins over the template.
    return withFocusedText([command](auto* edit) { return canPerform(command, edit); });
}

void performOnFocus(EditCommand command) {
    withFocusedText([command](auto* edit) {
        // The enabled state dates from the last updateItems(), and focus, selection or clipboard
        // may have changed since, so the command is checked again.
        if (!canPerform(command, edit))
            return false;
        perform(command, edit);
        return true;
    });
}
} // namespace

MenuBar1::MenuBar1(QWidget* parent) : QMenuBar(parent) {
    setObjectName(QStringLiteral("MenuBar1"));
    // The order of these calls is the order of the menus on the bar.
    FileMenu();
    EditMenu();
    mnuClock();
    mnuHelp();
    // Shortcuts are matched against the enabled state, so it is brought up to date first.
    qApp->installEventFilter(this);
}

// The menu and its action share one name, so menu() and item() both find it. Only menus made here
// refresh the items on opening; a submenu is reached through one that has already done so.
QMenu* MenuBar1::addMenu(const char* name, const char* caption) {
    QMenu* menu = QMenuBar::addMenu(QString::fromUtf8(caption));
    menu->setObjectName(QString::fromUtf8(name));
    menu->menuAction()->setObjectName(menu->objectName());
    menu->menuAction()->setProperty(AutoEnabledProperty, true);
    connect(menu, &QMenu::aboutToShow, this, &MenuBar1::updateItems);
    return menu;
}

void MenuBar1::addRows(QMenu* parent, std::initializer_list<Row> rows) {
    for (const Row& row : rows) {
        const QString caption = QString::fromUtf8(row.caption);
        // The caption "-" stands for a separator. It gets a name like other rows, but
        // updateItems() skips it and it is connected to no command.
        QAction* action =
            caption == QLatin1String("-") ? parent->addSeparator() : parent->addAction(caption);
        action->setObjectName(QString::fromUtf8(row.name));
        action->setProperty(AutoEnabledProperty, row.autoEnabled);
        action->setShortcut(QKeySequence(QString::fromUtf8(row.shortcut)));
        // Without this, Qt on macOS may guess a role from the caption and move the item to the
        // application menu. Items that belong there get their role explicitly after the rows are
        // added.
        action->setMenuRole(QAction::NoRole);
        if (!action->isSeparator())
            connect(action, &QAction::triggered, this, [this, action] { itemChosen(action); });
    }
}

void MenuBar1::FileMenu() {
    QMenu* file = addMenu("FileMenu", "&File");
    addRows(file, {{"mnuNewClock", "&New Clock...", "Ctrl+N", true},
                   {"mnuOpenClock", "&Open Clock...", "Ctrl+O", true},
                   {"mnuSaveClock", "&Save Clock...", "Ctrl+S", false},
                   {"mnuSaveAsClock", "S&ave As...", "", false}});

    // Rows are appended in call order, so the submenu is added between two addRows() calls to land
    // after Save As and before Preferences.
    QMenu* pdf = file->addMenu(QStringLiteral("&Create PDF..."));
    pdf->setObjectName(QStringLiteral("mnuCreatePDF"));
    pdf->menuAction()->setObjectName(pdf->objectName());
    // The submenu's own action starts disabled, which keeps both PDF rows out of reach until
    // enableItems turns it on.
    pdf->menuAction()->setProperty(AutoEnabledProperty, false);
    addRows(pdf, {{"mnuWithAnnotations", "With Annotations", "", true},
                  {"mnuNoAnnotations", "No Annotations", "", true}});

    addRows(file, {{"mnuPreference", "Preferences", "Ctrl+,", true},
                   {"UntitledSeparator0", "-", "", true},
                   {"FileQuit", "&Quit", "Ctrl+Q", true}});
    // item() finds just what has already been added, so the roles are set after the rows.
    item(QStringLiteral("mnuPreference"))->setMenuRole(QAction::PreferencesRole);
    item(QStringLiteral("FileQuit"))->setMenuRole(QAction::QuitRole);
}

// The names must match the keys in editCommandOf() exactly; a row with another name would be
// treated as a handler item and stay disabled until a handler is registered for it.
void MenuBar1::EditMenu() {
    addRows(addMenu("EditMenu", "&Edit"), {{"EditUndo", "&Undo", "Ctrl+Z", true},
                                           {"EditSeparator1", "-", "", true},
                                           {"EditCut", "Cu&t", "Ctrl+X", true},
                                           {"EditCopy", "&Copy", "Ctrl+C", true},
                                           {"EditPaste", "&Paste", "Ctrl+V", true},
                                           {"EditClear", "&Delete", "", true},
                                           {"EditSeparator2", "-", "", true},
                                           {"EditSelectAll", "Select &All", "Ctrl+A", true}});
}

// The rows marked false depend on the clock and wait for enableItems. Add Item and Clock
// Properties need just a registered handler.
void MenuBar1::mnuClock() {
    addRows(addMenu("mnuClock", "&Clock"), {{"mnuAddItem", "&Add Item..", "", true},
                                            {"mnuDeleteItem", "&Delete Item", "", false},
                                            {"mnuInsert", "&Insert Item...", "", false},
                                            {"mnuCopyItem", "&Copy Item", "", false},
                                            {"UntitledSeparator2", "-", "", true},
                                            {"mnuAddLogo", "Add a &Logo", "", false},
                                            {"tbClearLogo", "Clea&r Logo", "", false},
                                            {"UntitledSeparator", "-", "", true},
                                            {"mnuNameClock", "Clock &Properties...", "", true}});
}

void MenuBar1::mnuHelp() {
    addRows(addMenu("mnuHelp", "&Help"), {{"mnuSupport", "&Support Website", "", true},
                                          {"mnuFLWebsite", "Quarnix Website", "", true},
                                          {"mnuWhatsNew", "What's New", "", true},
                                          {"mnuFeedback", "&Feedback/Ideas", "", true},
                                          {"UntitledSeparator1", "-", "", true},
                                          {"mnuCheckUpdates", "&Check for Updates...", "", true},
                                          {"mnuAbout2", "&About", "", true}});
    item(QStringLiteral("mnuAbout2"))->setMenuRole(QAction::AboutRole);
}

// Searches submenus too and compares names with exact case, so "mnupreference" finds no item
// although it does find the handler.
QAction* MenuBar1::item(const QString& name) const {
    for (QAction* action : findChildren<QAction*>())
        if (action->objectName() == name && action->property(AutoEnabledProperty).isValid())
            return action;
    return nullptr;
}

QMenu* MenuBar1::menu(const QString& name) const {
    return findChild<QMenu*>(name);
}

bool MenuBar1::isAutoEnabled(const QString& name) const {
    const QAction* action = item(name);
    // An unknown name also gives false.
    return action && action->property(AutoEnabledProperty).toBool();
}

void MenuBar1::registerHandler(const QString& name, Handler handler) {
    // Registering again under the same name, in whatever case, replaces the earlier handler.
    handlers.insert(name.toLower(), std::move(handler));
}

bool MenuBar1::hasHandler(const QString& name) const {
    return handlers.contains(name.toLower());
}

bool MenuBar1::runCommand(const QString& name) {
    const auto found = handlers.constFind(name.toLower());
    // False means either that no handler is registered or that the handler itself returned false;
    // the caller cannot tell which.
    return found != handlers.constEnd() && (*found)();
}

void MenuBar1::updateItems() {
    for (QAction* action : findChildren<QAction*>()) {
        const QVariant autoEnabled = action->property(AutoEnabledProperty);
        if (!autoEnabled.isValid() || action->isSeparator())
            continue;
        const QString name = action->objectName();
        bool enabled = false;
        // This test comes first so that mnuCreatePDF, which has a menu but is marked false, is
        // switched off rather than caught by the menu rule below. By contrast, mnuAddItem falls
        // through to the last rule and is on once its handler exists.
        if (!autoEnabled.toBool())
            enabled = false;
        else if (action->menu() || name == QLatin1String("FileQuit"))
            enabled = true;
        else if (const auto command = editCommandOf(name))
            enabled = focusCanPerform(*command);
        else
            enabled = hasHandler(name);
        action->setEnabled(enabled);
    }
    // Must follow the loop, which has just switched off the items marked false; run earlier, its
    // work would be undone.
    if (enableItems)
        enableItems();
}

void MenuBar1::itemChosen(QAction* action) {
    const QString name = action->objectName();
    // Quit and the Edit commands are settled before the handlers are consulted, so they work with
    // none registered.
    if (name == QLatin1String("FileQuit"))
        App::instance().requestQuit();
    else if (const auto command = editCommandOf(name))
        performOnFocus(*command);
    else
        runCommand(name);
}

bool MenuBar1::eventFilter(QObject* watched, QEvent* event) {
    // Qt sends ShortcutOverride before matching a shortcut, so an item enabled here can still take
    // the same key press. The menu shortcuts all use Ctrl, so other keys skip the work.
    if (event->type() == QEvent::ShortcutOverride &&
        (static_cast<QKeyEvent*>(event)->modifiers() & Qt::ControlModifier)) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // The filter sits on the application and sees events for other windows too; keys typed in
        // a separate dialog do not refresh this bar.
        if (widget && widget->window() == window())
            updateItems();
    }
    // The event is passed on, never consumed because of the refresh.
    return QMenuBar::eventFilter(watched, event);
}
