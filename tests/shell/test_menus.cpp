// The menu bar: its menus and items, the commands they run and when the clock items are enabled.
#include "settings/Preferences.h"
#include "shell/App.h"
#include "shell/MenuBar1.h"
#include "shell/WebPageViewer.h"
#include "shell/frmMain.h"
#include "support/ClockEdits.h"
#include "support/FakeUiServices.h"

#include "support/QtPrinters.h"
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "support/MainWindowFixture.h"

#include <gtest/gtest.h>

namespace {

// Closes every modal window that opens while it lives and notes which window it was.
class ModalCloser {
public:
    // Polls with a timer because a modal window blocks the code that opened it, while timers keep
    // running in its nested event loop. Create it before triggering the command; otherwise nothing
    // would close the window.
    explicit ModalCloser(std::function<void(QWidget*)> onShown = {}) : onShown(std::move(onShown)) {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // With no modal window open, or one that is not a QDialog, the cast gives null and the
            // tick does nothing.
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shown.append(QString::fromLatin1(dialog->metaObject()->className()));
                // The explicit `this->` picks the member. The constructor's parameter has the same
                // name and has been moved from.
                if (this->onShown)
                    this->onShown(dialog);
                // Comes after the callback, so `onShown` still sees the window open.
                dialog->reject();
            }
        });
        timer.start();
    }
    // Class names in the order the windows were closed, for example "frmPreferences".
    QStringList shown;

private:
    QTimer timer;
    std::function<void(QWidget*)> onShown;
};

// Adds short ways to the main window, its menu bar and a ready-made segment. Window and bar are
// fetched at each call, so no pointer is kept across tests.
class MenuTest : public MainWindowFixture {
protected:
    frmMain& window() { return frmMain::instance(); }
    MenuBar1* bar() { return window().menuBar1(); }

    // Adds a 60 second segment. The duration is given twice, as the text of the cell and as a
    // number in the tag, and the two have to agree.
    void addSegment() {
        SegmentRow row;
        row[SegmentRow::Description] = QStringLiteral("News");
        row[SegmentRow::Seconds] = QStringLiteral("60");
        row.durationTag = QVariant::fromValue<qlonglong>(60);
        // A failed ASSERT leaves just this helper, not the test that called it; the shortcut test
        // therefore checks isDirty() itself afterwards.
        ASSERT_FALSE(window().clock().addSegment(row, false));
    }
};

// An empty caption marks a separator. `autoEnabled` is false for the items whose state follows the
// clock: those in ClockItems and mnuSaveAsClock.
struct ItemDesign {
    const char* name;
    const char* caption;
    const char* shortcut;
    bool autoEnabled;
};

struct MenuDesign {
    const char* name;
    const char* caption;
    std::vector<ItemDesign> items;
};

// The items stand in the order in which they appear in the menu. mnuCreatePDF is listed twice, as
// an item of the File menu and as a menu of its own, because it opens a submenu.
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

// The bar itself has four entries; the fifth design, mnuCreatePDF, is reached by name but must not
// appear at the top level.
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
        // Checked before the loop, which indexes the actions by the position in the table.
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
            // The portable form gives "Ctrl+S" on all platforms, while the native form would
            // differ on macOS.
            EXPECT_EQ(action->shortcut().toString(QKeySequence::PortableText), item.shortcut);
            EXPECT_EQ(bar()->isAutoEnabled(QString::fromLatin1(item.name)), item.autoEnabled);
            EXPECT_TRUE(action->isVisible());
            // Finding an item by name must give the very action in the menu, since the other tests
            // enable and trigger items through this lookup.
            EXPECT_EQ(bar()->item(QString::fromLatin1(item.name)), action);
        }
    }
}

// On macOS Qt moves actions with these roles into the application menu. NoRole on an ordinary item
// keeps Qt from choosing a role by its caption.
TEST_F(MenuTest, RoleItems) {
    EXPECT_EQ(bar()->item("mnuPreference")->menuRole(), QAction::PreferencesRole);
    EXPECT_EQ(bar()->item("FileQuit")->menuRole(), QAction::QuitRole);
    EXPECT_EQ(bar()->item("mnuAbout2")->menuRole(), QAction::AboutRole);
    EXPECT_EQ(bar()->item("mnuNewClock")->menuRole(), QAction::NoRole);
    EXPECT_EQ(window().mnuPreference(), bar()->item("mnuPreference"));
}

// These seven share one condition. mnuSaveAsClock is left out because it also needs a file.
const QStringList ClockItems{"mnuSaveClock", "mnuCreatePDF", "mnuDeleteItem", "mnuInsert",
                             "mnuCopyItem",  "mnuAddLogo",   "tbClearLogo"};
// The Edit items are not here, as their state depends on the focused control, and separators have
// no state worth checking. The names of the four menus are included, so a whole menu must not be
// disabled either.
const QStringList AlwaysEnabled{"mnuNewClock",      "mnuOpenClock",  "mnuWithAnnotations",
                                "mnuNoAnnotations", "mnuPreference", "FileQuit",
                                "mnuAddItem",       "mnuNameClock",  "mnuSupport",
                                "mnuFLWebsite",     "mnuWhatsNew",   "mnuFeedback",
                                "mnuCheckUpdates",  "mnuAbout2",     "FileMenu",
                                "EditMenu",         "mnuClock",      "mnuHelp"};

// `dirty` and `hasFile` are the state to set up; `clockItems` and `saveAs` are the enabling
// expected from it.
struct EnablingCase {
    const char* state;
    bool dirty;
    bool hasFile;
    bool clockItems;
    bool saveAs;
};

// The clock items are on when the clock is changed or has a file, Save As when it has a file. A
// changed clock without a file thus gives true and false.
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
        // Clears what the previous case left, both the file and the change.
        clock.startNewClock(0);
        // Marking the clock as saved comes before the change, so that the last case ends up
        // changed and with a file.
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

// Puts one item into a wrong state by hand and emits aboutToShow, so no menu has to open. The
// second half opens the Clock menu but checks an item of the File menu: opening one menu refreshes
// the others too.
TEST_F(MenuTest, ItemsAreBroughtUpToDateWhenAMenuOpens) {
    ClockEdits::makeDirty(window().clock());
    bar()->item("mnuSaveClock")->setEnabled(false);
    emit bar()->menu("FileMenu")->aboutToShow();
    EXPECT_TRUE(bar()->item("mnuSaveClock")->isEnabled());
    window().clock().startNewClock(0);
    bar()->item("mnuSaveClock")->setEnabled(true);
    emit bar()->menu("mnuClock")->aboutToShow();
    EXPECT_FALSE(bar()->item("mnuSaveClock")->isEnabled());
}

// No updateItems() and no menu here: the change of the clock alone has to switch the items on.
TEST_F(MenuTest, FirstChangeEnablesTheClockItemsAtOnce) {
    EXPECT_FALSE(bar()->item("mnuSaveClock")->isEnabled());
    ClockEdits::makeDirty(window().clock());
    EXPECT_TRUE(bar()->item("mnuSaveClock")->isEnabled());
    EXPECT_FALSE(bar()->item("mnuSaveAsClock")->isEnabled());
}

TEST_F(MenuTest, ShortcutRunsTheCommandOfAnItemEnabledJustBefore) {
    frmMain& win = window();
    addSegment();
    // Shortcuts are matched for the active window, so the key press has to wait for the
    // activation.
    win.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    ASSERT_TRUE(win.clock().isDirty());
    bar()->item("mnuSaveClock")->setEnabled(false); // enabling not yet brought up to date
    // Qt does not trigger a disabled action by its shortcut. A save request can therefore come
    // about only if the state is refreshed when the key arrives.
    QTest::keyClick(&win, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(ui.saveRequests.size(), 1); // Save without a file runs Save As
}

TEST_F(MenuTest, PreferencesItemOpensThePreferencesWindow) {
    // Has to exist before trigger(), which does not return until the Preferences window is closed.
    ModalCloser closer;
    bar()->item("mnuPreference")->trigger();
    EXPECT_EQ(closer.shown, QStringList{"frmPreferences"});
}

TEST_F(MenuTest, QuitItemAsksTheQuitQuestion) {
    ClockEdits::makeDirty(window().clock());
    // The answer must be waiting before the command asks. "No" refuses to quit, so no exit may be
    // requested afterwards.
    ui.buttonAnswers.enqueue(QStringLiteral("No"));
    // The App object outlives a single test, so a request left by an earlier one is cleared first.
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

    // Refreshes the items first and returns the enabled ones in menu order, so the lists below can
    // be compared directly.
    const auto enabledEditItems = [&] {
        bar()->updateItems();
        QStringList names;
        for (const char* name :
             {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"})
            if (bar()->item(QString::fromLatin1(name))->isEnabled())
                names.append(QString::fromLatin1(name));
        return names;
    };
    // An empty clipboard keeps Paste disabled until the copy further down.
    QApplication::clipboard()->clear();
    EXPECT_EQ(enabledEditItems(), QStringList{});
    // Typed key by key because setText() would clear the undo history, and Undo is expected to be
    // enabled next.
    QTest::keyClicks(field, QStringLiteral("Noon"));
    EXPECT_EQ(enabledEditItems(), QStringList({"EditUndo", "EditSelectAll"}));
    // As chosen from the menu: brought up to date when it opens, then triggered.
    const auto choose = [&](const char* name) {
        bar()->updateItems();
        bar()->item(QString::fromLatin1(name))->trigger();
    };
    choose("EditSelectAll");
    EXPECT_EQ(field->selectedText(), "Noon");
    // With a selection, Cut, Copy and Delete join in. Paste is still missing, as nothing has been
    // copied yet.
    EXPECT_EQ(enabledEditItems(),
              QStringList({"EditUndo", "EditCut", "EditCopy", "EditClear", "EditSelectAll"}));
    // Copy fills the clipboard, Delete empties the field without touching the clipboard, and Paste
    // brings "Noon" back.
    choose("EditCopy");
    choose("EditClear");
    EXPECT_EQ(field->text(), "");
    choose("EditPaste");
    EXPECT_EQ(field->text(), "Noon");
}

// Runs each of the four commands on each of the three controls, starting from the selected text
// "Noon news" and the clipboard "clip". Both contents are compared afterwards, so a command that
// does too much fails just like one that does nothing.
TEST_F(MenuTest, CutCopyDeleteAndPasteDoWhatTheySayInEveryKindOfTextControl) {
    frmMain& win = window();
    auto* field = new QLineEdit(win.contentArea());
    auto* area = new QPlainTextEdit(win.contentArea());
    auto* page = new WebPageViewer(win.contentArea());
    win.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    const QString text = QStringLiteral("Noon news"), clip = QStringLiteral("clip");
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
    // Cut ends with an empty control and "Noon news" on the clipboard; Delete empties the control
    // but leaves "clip". Paste replaces the selection with "clip". On the read-only page Copy
    // alone is offered, and the clipboard stays at "clip" for the rest.
    struct Command {
        const char* item;
        QString writableText, writableClipboard; // what a writable control ends with
        bool onReadOnly;                         // whether a read-only control offers it
        QString readOnlyClipboard;
    };
    const Command commands[] = {
        {"EditCut", QString(), text, false, clip},
        {"EditCopy", text, text, true, text},
        {"EditClear", QString(), clip, false, clip},
        {"EditPaste", clip, clip, false, clip},
    };
    for (const Control& control : controls) {
        for (const Command& command : commands) {
            SCOPED_TRACE(std::string(control.name) + " / " + command.item);
            // A hidden widget does not take the focus at once, so it is made visible first.
            control.widget->show();
            control.widget->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), control.widget);
            // The previous command may have emptied or replaced the text, so it is filled and
            // selected anew for each pair.
            control.fillAndSelect();
            QApplication::clipboard()->setText(clip);
            // As chosen from the menu: brought up to date when it opens, then triggered.
            bar()->updateItems();
            QAction* item = bar()->item(QString::fromLatin1(command.item));
            const bool offered = control.writable || command.onReadOnly;
            EXPECT_EQ(item->isEnabled(), offered);
            // A command that is not offered is not triggered either; the checks below then confirm
            // that text and clipboard are as they were filled.
            if (offered)
                item->trigger();
            EXPECT_EQ(control.shown(), control.writable ? command.writableText : text);
            EXPECT_EQ(QApplication::clipboard()->text(),
                      control.writable ? command.writableClipboard : command.readOnlyClipboard);
        }
    }
}

} // namespace
