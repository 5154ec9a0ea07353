// The menu bar: its menus and items, the commands they run and when the clock items are enabled.
#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/frmMain.h"
#include "editing/SegmentListView.h"
#include "preferences/Preferences.h"
#include "support/ClockEdits.h"
#include "support/FakeUiServices.h"
#include "ui-kit/WebPageViewer.h"

#include "support/QtPrinters.h"
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>

#include "support/MainWindowFixture.h"

#include <gtest/gtest.h>

namespace {

// Closes every modal window that opens while it lives and notes which window it was.
class ModalCloser {
public:
    // A dialog's exec() runs its own event loop and holds up the command that opened it, so the
    // work hangs on a timer that still fires inside that loop. The closer must exist before the
    // command is triggered.
    explicit ModalCloser(std::function<void(QWidget*)> onShown = {}) : onShown(std::move(onShown)) {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shown.append(QString::fromLatin1(dialog->metaObject()->className()));
                // The constructor parameter has the same name and has already been moved from, so
                // the member has to be reached through this. The callback runs before reject() and
                // so sees the dialog while it is still up.
                if (this->onShown)
                    this->onShown(dialog);
                dialog->reject();
            }
        });
        timer.start();
    }
    QStringList shown;

private:
    QTimer timer;
    std::function<void(QWidget*)> onShown;
};

// Tests of the main window's menu bar. The accessors ask frmMain for its instance at each call
// instead of keeping a reference, and ui, which comes from the base fixture, supplies queued
// answers to questions and file dialogs.
class MenuTest : public MainWindowFixture {
protected:
    frmMain& window() { return frmMain::instance(); }
    MenuBar1* bar() { return window().menuBar1(); }

    // Adds one segment of 60 seconds straight to the clock, without a dialog. The duration is
    // given twice, as the text "60" and as a qlonglong tag, and the two must agree. The test
    // expects a false result from addSegment.
    void addSegment() {
        SegmentRow row;
        row[SegmentRow::Description] = QStringLiteral("News");
        row[SegmentRow::Seconds] = QStringLiteral("60");
        row.durationTag = QVariant::fromValue<qlonglong>(60);
        ASSERT_FALSE(window().clock().addSegment(row, false));
    }
};

// What one menu item should look like. An empty caption marks a separator, and an empty shortcut
// means that the item has none.
struct ItemDesign {
    const char* name;
    const char* caption;
    const char* shortcut;
    // Expected answer of isAutoEnabled() for the item. It is false for the items whose enabling
    // depends on the clock, such as mnuSaveClock, and true for the rest, including the Edit items
    // and the separators.
    bool autoEnabled;
};

struct MenuDesign {
    const char* name;
    const char* caption;
    std::vector<ItemDesign> items;
};

// The expected menus, with items in display order, since the test compares them by position.
// mnuCreatePDF appears twice: as an item of the File menu and as a menu of its own with two items.
const MenuDesign Menus[] = {
    {"FileMenu",
     "&File",
     {{"mnuNewClock", "&New Clock...", "Ctrl+N", true},
      {"mnuOpenClock", "&Open Clock...", "Ctrl+O", true},
      {"mnuSaveClock", "&Save Clock...", "Ctrl+S", false},
      {"mnuSaveAsClock", "S&ave As...", "", false},
      {"mnuCreatePDF", "&Create PDF...", "", false},
      {"mnuPreference", "Preferences", "Ctrl+,", true},
      {"UntitledSeparator0", "", "", true},
      {"FileQuit", "&Quit", "Ctrl+Q", true}}},
    {"EditMenu",
     "&Edit",
     {{"EditUndo", "&Undo", "Ctrl+Z", true},
      {"EditSeparator1", "", "", true},
      {"EditCut", "Cu&t", "Ctrl+X", true},
      {"EditCopy", "&Copy", "Ctrl+C", true},
      {"EditPaste", "&Paste", "Ctrl+V", true},
      {"EditClear", "&Delete", "", true},
      {"EditSeparator2", "", "", true},
      {"EditSelectAll", "Select &All", "Ctrl+A", true}}},
    {"mnuClock",
     "&Clock",
     {{"mnuAddItem", "&Add Item..", "", true},
      {"mnuDeleteItem", "&Delete Item", "", false},
      {"mnuInsert", "&Insert Item...", "", false},
      {"mnuCopyItem", "&Copy Item", "", false},
      {"UntitledSeparator2", "", "", true},
      {"mnuAddLogo", "Add a &Logo", "", false},
      {"tbClearLogo", "Clea&r Logo", "", false},
      {"UntitledSeparator", "", "", true},
      {"mnuNameClock", "Clock &Properties...", "", true}}},
    {"mnuHelp",
     "&Help",
     {{"mnuSupport", "&Support Website", "", true},
      {"mnuFLWebsite", "Quarnix Website", "", true},
      {"mnuWhatsNew", "What's New", "", true},
      {"mnuFeedback", "&Feedback/Ideas", "", true},
      {"UntitledSeparator1", "", "", true},
      {"mnuCheckUpdates", "&Check for Updates...", "", true},
      {"mnuAbout2", "&About", "", true}}},
    {"mnuCreatePDF",
     "&Create PDF...",
     {{"mnuWithAnnotations", "With Annotations", "", true},
      {"mnuNoAnnotations", "No Annotations", "", true}}},
};

// Checks the bar against the Menus table. The submenu mnuCreatePDF is not in the top-level list,
// yet menu() must find it by name like the other four.
TEST_F(MenuTest, MenusAndItemsInOrderWithCaptionsAndShortcuts) {
    QStringList topLevel;
    for (QAction* action : bar()->actions())
        topLevel.append(action->objectName() + QLatin1Char(' ') + action->text());
    EXPECT_EQ(topLevel, QStringList({"FileMenu &File", "EditMenu &Edit", "mnuClock &Clock",
                                     "mnuHelp &Help"}));
    EXPECT_EQ(window().menuBar(), bar());

    for (const MenuDesign& design : Menus) {
        QMenu* menu = bar()->menu(QString::fromLatin1(design.name));
        ASSERT_NE(menu, nullptr) << design.name;
        EXPECT_EQ(menu->title(), design.caption);
        const QList<QAction*> actions = menu->actions();
        // Has to be fatal: the loop below indexes the actions by the position in the design, so a
        // shorter menu would be read past its end.
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(design.items.size())) << design.name;
        for (size_t i = 0; i < design.items.size(); ++i) {
            const ItemDesign& item = design.items[i];
            QAction* action = actions[static_cast<qsizetype>(i)];
            SCOPED_TRACE(item.name);
            EXPECT_EQ(action->objectName(), item.name);
            EXPECT_EQ(action->isSeparator(), QByteArray(item.caption).isEmpty());
            if (!action->isSeparator()) {
                EXPECT_EQ(action->text(), item.caption);
            }
            // PortableText gives the same spelling on each platform and in each language, so
            // "Ctrl+S" can be compared as it stands. An action without a shortcut gives an empty
            // string, which matches the "" in the table.
            EXPECT_EQ(action->shortcut().toString(QKeySequence::PortableText), item.shortcut);
            EXPECT_EQ(bar()->isAutoEnabled(QString::fromLatin1(item.name)), item.autoEnabled);
            EXPECT_TRUE(action->isVisible());
            // Looking an item up by name must lead back to the very action in the menu, so the
            // names have to be unique across menus. That is why the separators carry different
            // names, such as UntitledSeparator0 and UntitledSeparator1.
            EXPECT_EQ(bar()->item(QString::fromLatin1(item.name)), action);
        }
    }
}

// On macOS Qt moves actions with these roles into the application menu. An ordinary item needs
// NoRole, because Qt's default role guesses from the caption whether an item should be moved.
TEST_F(MenuTest, RoleItems) {
    EXPECT_EQ(bar()->item("mnuPreference")->menuRole(), QAction::PreferencesRole);
    EXPECT_EQ(bar()->item("FileQuit")->menuRole(), QAction::QuitRole);
    EXPECT_EQ(bar()->item("mnuAbout2")->menuRole(), QAction::AboutRole);
    EXPECT_EQ(bar()->item("mnuNewClock")->menuRole(), QAction::NoRole);
}

// Items that are enabled once the clock is changed or has a file. mnuSaveAsClock is left out
// because it needs a file, and so has its own column in EnablingCase.
const QStringList ClockItems{"mnuSaveClock", "mnuCreatePDF", "mnuDeleteItem", "mnuInsert",
                             "mnuCopyItem",  "mnuAddLogo",   "tbClearLogo"};
// Besides items this names the four top-level menus, since item() finds their actions too; a menu
// must stay open to the user even when the clock items in it are disabled.
const QStringList AlwaysEnabled{"mnuNewClock",      "mnuOpenClock",  "mnuWithAnnotations",
                                "mnuNoAnnotations", "mnuPreference", "FileQuit",
                                "mnuAddItem",       "mnuNameClock",  "mnuSupport",
                                "mnuFLWebsite",     "mnuWhatsNew",   "mnuFeedback",
                                "mnuCheckUpdates",  "mnuAbout2",     "FileMenu",
                                "EditMenu",         "mnuClock",      "mnuHelp"};

// One state of the clock and what it should enable. In the cases below clockItems equals dirty or
// hasFile, while saveAs equals hasFile alone: a changed clock without a file can be saved but
// offers no Save As.
struct EnablingCase {
    const char* state;
    bool dirty;
    bool hasFile;
    bool clockItems;
    bool saveAs;
};

TEST_F(MenuTest, ClockItemsFollowTheClock) {
    const EnablingCase cases[] = {
        {"clean, no file", false, false, false, false},
        {"changed, no file", true, false, true, false},
        {"clean with a file", false, true, true, true},
        {"changed with a file", true, true, true, true},
    };
    for (const EnablingCase& c : cases) {
        SCOPED_TRACE(c.state);
        ClockState& clock = window().clock();
        // Starts over in each round, so that the file or the change of the previous case does not
        // leak into the next one.
        clock.startNewClock(clock.newClockProperties(0));
        if (c.hasFile)
            clock.markSaved(QStringLiteral("/tmp/a.clock"));
        if (c.dirty)
            ClockEdits::makeDirty(clock);
        bar()->updateItems();
        for (const QString& name : ClockItems)
            EXPECT_EQ(bar()->item(name)->isEnabled(), c.clockItems) << name.toStdString();
        EXPECT_EQ(bar()->item("mnuSaveAsClock")->isEnabled(), c.saveAs);
        for (const QString& name : AlwaysEnabled)
            EXPECT_TRUE(bar()->item(name)->isEnabled()) << name.toStdString();
    }
}

// Answers the modal dialogs that open while it lives, in order, once each is up and active.
class DialogAnswers {
public:
    using Answer = std::function<void(QDialog&)>;

    // The answers are used up from the front, one for each dialog. As in ModalCloser, the timer
    // goes on firing in the event loop of the open dialog while the command that opened it waits.
    explicit DialogAnswers(std::deque<Answer> answers) : answers(std::move(answers)) {
        timer.setInterval(2);
        QObject::connect(&timer, &QTimer::timeout, [this] { answerShownDialog(); });
        timer.start();
    }
    // Put the object in a block around the command: leaving the block then reports answers whose
    // dialog did not come. A fatal assertion cannot be used in a destructor, hence EXPECT.
    ~DialogAnswers() { EXPECT_TRUE(answers.empty()) << "a dialog did not open"; }

    // The assertion returns from this function only, before the null button is used; the calling
    // answer and the test carry on with the failure recorded.
    static void click(QDialog& dialog, const char* button) {
        auto* pushButton = dialog.findChild<QPushButton*>(QLatin1String(button));
        ASSERT_NE(pushButton, nullptr) << button;
        pushButton->click();
    }

private:
    void answerShownDialog() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A modal dialog may exist before it is the active window, and keys typed by an answer
        // need it active, so such a tick is skipped. A dialog that was already answered may still
        // be open and must not take the next answer.
        if (!dialog || QApplication::activeWindow() != dialog || dialog == answered)
            return;
        // Noted before the answer runs, because an answer may process events, and the timer would
        // then enter this function again for the same dialog.
        answered = dialog;
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected " << dialog->metaObject()->className();
            // Closes the dialog that nobody expected, so that the command waiting for it returns
            // and the test ends with a failure instead of hanging.
            dialog->reject();
            return;
        }
        // Taken off the queue before it is called: if the answer itself opens a dialog, the nested
        // call finds the next answer at the front, and this one stays alive in the local variable.
        const Answer answer = std::move(answers.front());
        answers.pop_front();
        answer(*dialog);
    }

    std::deque<Answer> answers;
    // Becomes null when the dialog is destroyed, so a later dialog that happens to get the same
    // address is not mistaken for the answered one.
    QPointer<QDialog> answered;
    QTimer timer;
};

// What the menus and the toolbar offer as the clock goes through its states, each reached
// through the commands as a user reaches it. The Edit items follow the focus and are left out.
TEST_F(MenuTest, ItemsAndButtonsFollowTheClockThroughItsStates) {
    frmMain& win = window();
    QTemporaryDir dir;
    // The commands work on a copy in the temporary folder, not on the test data itself.
    const QString document = dir.filePath(QStringLiteral("known.clock"));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(QUARNIX_TEST_DATA "/document/doc_known_clock.clock"), document));

    // Names come out in a fixed order: the top-level menus, then the items of File, Create PDF,
    // Clock and Help. The expected lists must keep that order, so mnuCreatePDF stands before
    // mnuDeleteItem.
    const auto disabledItems = [&] {
        QStringList names;
        QList<QAction*> items = bar()->actions();
        for (const char* menu : {"FileMenu", "mnuCreatePDF", "mnuClock", "mnuHelp"})
            items += bar()->menu(QString::fromLatin1(menu))->actions();
        for (QAction* item : items)
            if (!item->isSeparator() && !item->isEnabled())
                names.append(item->objectName());
        return names;
    };
    const auto disabledButtons = [&] {
        QStringList names;
        for (QAction* button : win.tbMain1()->actions())
            if (!button->isEnabled())
                names.append(button->objectName());
        return names;
    };
    // Compares twice. The first pass shows that the command itself left items and buttons right;
    // the second, after a menu announces that it opens, shows that bringing them up to date
    // changes nothing.
    const auto expectDisabled = [&](const char* state, const QStringList& items,
                                    const QStringList& buttons) {
        SCOPED_TRACE(state);
        EXPECT_EQ(disabledItems(), items) << "as the clock left them";
        EXPECT_EQ(disabledButtons(), buttons);
        emit bar()->menu("mnuClock")->aboutToShow();
        EXPECT_EQ(disabledItems(), items) << "as a menu shows them";
        EXPECT_EQ(disabledButtons(), buttons);
    };
    // Triggering a disabled action does nothing and reports nothing, so the button is checked
    // first; otherwise the failure would only show up later as a wrong state.
    const auto press = [&](tbNew::Item button) {
        QAction* pressed = win.tbMain1()->item(button);
        ASSERT_TRUE(pressed->isEnabled()) << pressed->objectName().toStdString();
        pressed->trigger();
    };
    const auto choose = [&](const char* item) {
        // The File menu's signal is used whichever menu the item is in; mnuCopyItem, from the
        // Clock menu, is chosen this way too.
        emit bar()->menu("FileMenu")->aboutToShow();
        QAction* chosen = bar()->item(QString::fromLatin1(item));
        ASSERT_TRUE(chosen->isEnabled()) << item;
        chosen->trigger();
    };
    const QStringList noItems, noButtons;
    const QStringList allClockItems{"mnuSaveClock",  "mnuSaveAsClock", "mnuCreatePDF",
                                    "mnuDeleteItem", "mnuInsert",      "mnuCopyItem",
                                    "mnuAddLogo",    "tbClearLogo"};
    const QStringList allClockButtons{"tbSave", "tbEdit",       "tbDelete", "tbInsert",
                                      "tbCopy", "tbPictureAdd", "tbPDF"};
    const QStringList allButAddLogo{"tbSave", "tbEdit", "tbDelete", "tbInsert", "tbCopy", "tbPDF"};

    expectDisabled("start-up", allClockItems, allClockButtons);

    {
        DialogAnswers answers({[](QDialog& segment) {
            DialogAnswers::click(segment, "btnOK");
        }});
        press(tbNew::tbAdd);
    }
    ASSERT_EQ(win.clock().rows().count(), 1);
    // A changed clock without a file: Save is offered, Save As is not, and with one row in the
    // list no button is disabled.
    expectDisabled("first segment added", {"mnuSaveAsClock"}, noButtons);

    ui.saveAnswers.enqueue(dir.filePath(QStringLiteral("saved.clock")));
    choose("mnuSaveClock");
    ASSERT_FALSE(win.clock().fClockFile().isEmpty());
    expectDisabled("saved", noItems, noButtons);

    win.lbClock()->selectRow(0);
    press(tbNew::tbDelete);
    ASSERT_EQ(win.clock().rows().count(), 0);
    // Here menu and toolbar part ways. The clock still has its file, so no item is disabled, but
    // with no rows left the listed buttons are.
    expectDisabled("last segment deleted", noItems, allClockButtons);

    ui.buttonAnswers.enqueue(QStringLiteral("Yes")); // the emptied clock is still a changed one
    {
        DialogAnswers answers({[](QDialog& properties) {
            auto* name = properties.findChild<QLineEdit*>("edClockName");
            // Selects the suggested name so that the typed one replaces it rather than being added
            // to it.
            name->selectAll();
            QTest::keyClicks(name, "Evening");
            DialogAnswers::click(properties, "btnOK");
        }});
        choose("mnuNewClock");
    }
    ASSERT_EQ(win.clock().szClockName(), "Evening");
    // The menus are back to their start-up state, but the toolbar is not: tbPictureAdd is now
    // enabled although the clock has neither rows nor a file.
    expectDisabled("new clock", allClockItems, allButAddLogo);

    ui.openAnswers.enqueue(document);
    press(tbNew::tbOpen);
    ASSERT_EQ(win.clock().fClockFile(), document);
    expectDisabled("document opened", noItems, noButtons);

    win.lbClock()->selectRow(0);
    choose("mnuCopyItem");
    ASSERT_TRUE(win.clock().isDirty());
    expectDisabled("opened and changed", noItems, noButtons);

    ui.buttonAnswers.enqueue(QStringLiteral("Yes")); // open without saving the change
    ui.openAnswers.enqueue(QStringLiteral(QUARNIX_TEST_DATA "/document/doc_not_xml.clock"));
    choose("mnuOpenClock");
    ASSERT_EQ(ui.messageTexts().last(),
              "The file you tried to open was either not a Quarnix file or corrupt");
    ASSERT_TRUE(win.clock().isDirty()) << "a refused document leaves the clock as it was";
    expectDisabled("unreadable document", noItems, noButtons);
}

// Sets the Save item wrong by hand in both directions, disabled for a changed clock and enabled
// for a fresh one. Opening a menu must correct it, even the Clock menu, which does not contain the
// item.
TEST_F(MenuTest, ItemsAreBroughtUpToDateWhenAMenuOpens) {
    ClockEdits::makeDirty(window().clock());
    bar()->item("mnuSaveClock")->setEnabled(false);
    emit bar()->menu("FileMenu")->aboutToShow();
    EXPECT_TRUE(bar()->item("mnuSaveClock")->isEnabled());
    window().clock().startNewClock(window().clock().newClockProperties(0));
    bar()->item("mnuSaveClock")->setEnabled(true);
    emit bar()->menu("mnuClock")->aboutToShow();
    EXPECT_FALSE(bar()->item("mnuSaveClock")->isEnabled());
}

// Neither updateItems() nor a menu signal is used here: the change to the clock must enable the
// items by itself.
TEST_F(MenuTest, FirstChangeEnablesTheClockItemsAtOnce) {
    EXPECT_FALSE(bar()->item("mnuSaveClock")->isEnabled());
    ClockEdits::makeDirty(window().clock());
    EXPECT_TRUE(bar()->item("mnuSaveClock")->isEnabled());
    EXPECT_FALSE(bar()->item("mnuSaveAsClock")->isEnabled());
}

TEST_F(MenuTest, ShortcutRunsTheCommandOfAnItemEnabledJustBefore) {
    frmMain& win = window();
    addSegment();
    win.activateWindow();
    // Qt matches a shortcut against the active window, so the key press below has to wait until
    // the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    ASSERT_TRUE(win.clock().isDirty());
    bar()->item("mnuSaveClock")->setEnabled(false); // enabling not yet brought up to date
    QTest::keyClick(&win, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(ui.saveRequests.size(), 1); // Save without a file runs Save As
}

TEST_F(MenuTest, PreferencesItemOpensThePreferencesWindow) {
    ModalCloser closer;
    bar()->item("mnuPreference")->trigger();
    EXPECT_EQ(closer.shown, QStringList{"frmPreferences"});
}

TEST_F(MenuTest, QuitItemAsksTheQuitQuestion) {
    ClockEdits::makeDirty(window().clock());
    ui.buttonAnswers.enqueue(QStringLiteral("No"));
    // App is a single shared instance, so an exit requested earlier would otherwise still be there
    // and spoil the last check.
    App::instance().requestedExit.reset();
    bar()->item("FileQuit")->trigger();
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_FALSE(App::instance().requestedExit.has_value());
}

TEST_F(MenuTest, EditItemsActOnTheFocusedTextField) {
    frmMain& win = window();
    auto* field = new QLineEdit(win.contentArea());
    field->show();
    win.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);

    // Brings the items up to date first and then lists the enabled ones in a fixed order, so the
    // results can be compared as whole lists.
    const auto enabledEditItems = [&] {
        bar()->updateItems();
        QStringList names;
        for (const char* name :
             {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"})
            if (bar()->item(QString::fromLatin1(name))->isEnabled())
                names.append(QString::fromLatin1(name));
        return names;
    };
    // An empty clipboard is what keeps Paste out of the lists until EditCopy has run.
    QApplication::clipboard()->clear();
    EXPECT_EQ(enabledEditItems(), QStringList{});
    QTest::keyClicks(field, QStringLiteral("Noon"));
    // Typing gives something to undo and to select, but nothing is selected yet, so Cut, Copy and
    // Delete stay disabled.
    EXPECT_EQ(enabledEditItems(), QStringList({"EditUndo", "EditSelectAll"}));
    // As chosen from the menu: brought up to date when it opens, then triggered.
    const auto choose = [&](const char* name) {
        bar()->updateItems();
        bar()->item(QString::fromLatin1(name))->trigger();
    };
    choose("EditSelectAll");
    EXPECT_EQ(field->selectedText(), "Noon");
    EXPECT_EQ(enabledEditItems(),
              QStringList({"EditUndo", "EditCut", "EditCopy", "EditClear", "EditSelectAll"}));
    choose("EditCopy");
    choose("EditClear");
    EXPECT_EQ(field->text(), "");
    // The field was emptied by Delete, so "Noon" can only come back from the clipboard. This shows
    // both that Copy filled it and that Delete left it alone.
    choose("EditPaste");
    EXPECT_EQ(field->text(), "Noon");
}

// Runs the four commands on each of three controls, twelve rounds in all. An item that is not
// offered is not triggered, and the round then checks that text and clipboard stayed as they were.
TEST_F(MenuTest, CutCopyDeleteAndPasteDoWhatTheySayInEveryKindOfTextControl) {
    frmMain& win = window();
    auto* field = new QLineEdit(win.contentArea());
    auto* area = new QPlainTextEdit(win.contentArea());
    auto* page = new WebPageViewer(win.contentArea());
    win.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    const QString text = QStringLiteral("Noon news"), clip = QStringLiteral("clip");
    // Hides the differences between the widget classes behind two functions, so that one loop can
    // serve them all. The functions refer to local variables of the test and must not outlive it.
    struct Control {
        const char* name;
        QWidget* widget;
        std::function<void()> fillAndSelect;
        std::function<QString()> shown;
        bool writable;
    };
    const Control controls[] = {
        {"line edit", field,
         [&] {
             field->setText(text);
             field->selectAll();
         },
         [&] { return field->text(); }, true},
        {"text area", area,
         [&] {
             area->setPlainText(text);
             area->selectAll();
         },
         [&] { return area->toPlainText(); }, true},
        {"read-only page", page,
         [&] {
             page->setPlainText(text);
             page->selectAll();
         },
         [&] { return page->toPlainText(); }, false},
    };
    struct Command {
        const char* item;
        QString writableText, writableClipboard; // what a writable control ends with
        bool onReadOnly;                         // whether a read-only control offers it
        QString readOnlyClipboard;
    };
    // Cut and Delete both empty a writable control and differ only in the clipboard: Cut leaves
    // "Noon news" there, Delete leaves "clip". Only Copy is offered on the read-only page.
    const Command commands[] = {
        {"EditCut", QString(), text, false, clip},
        {"EditCopy", text, text, true, text},
        {"EditClear", QString(), clip, false, clip},
        {"EditPaste", clip, clip, false, clip},
    };
    for (const Control& control : controls) {
        for (const Command& command : commands) {
            SCOPED_TRACE(std::string(control.name) + " / " + command.item);
            control.widget->show();
            control.widget->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), control.widget);
            control.fillAndSelect();
            // Differs from the control's text, so the check below can tell whether the command
            // wrote to the clipboard. It also gives Paste something to insert.
            QApplication::clipboard()->setText(clip);
            // As chosen from the menu: brought up to date when it opens, then triggered.
            bar()->updateItems();
            QAction* item = bar()->item(QString::fromLatin1(command.item));
            const bool offered = control.writable || command.onReadOnly;
            EXPECT_EQ(item->isEnabled(), offered);
            if (offered)
                item->trigger();
            EXPECT_EQ(control.shown(), control.writable ? command.writableText : text);
            EXPECT_EQ(QApplication::clipboard()->text(),
                      control.writable ? command.writableClipboard : command.readOnlyClipboard);
        }
    }
}

} // namespace
