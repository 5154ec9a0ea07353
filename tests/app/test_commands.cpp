// Every toolbar button, the PDF drop-down and every menu item, pressed or chosen for real: each
// must do what its command does, and a button and its menu twin must do the same thing.
#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/dlgNew.h"
#include "app/frmMain.h"
#include "app/tbNew.h"
#include "editing/SegmentListView.h"
#include "editing/frmAdd.h"
#include "pdf/PdfTools.h"
#include "preferences/Preferences.h"
#include "settings/dlgName.h"
#include "support/ClockEdits.h"
#include "support/FakeUiServices.h"
#include "support/ScopedPreferenceStore.h"
#include "ui-kit/ModalWindows.h"
#include "update/UpdaterEngine.h"

#include "support/QtPrinters.h"
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The text that only row B carries. effects() searches an exported PDF for it to tell an export
// with annotation boxes from one without, so it must not occur anywhere else in the scene, such as
// in the clock's name or a row's description.
const QString Annotation = QStringLiteral("Traffic and travel");

// Ends every modal window that opens while it lives and notes what it was shown for. The
// Clock Properties dialog is confirmed, so that New and Properties show apart in what follows.
class ModalWatcher {
public:
    // Windows are caught in two ways. The timer looks every 2 ms for an active modal dialog and
    // ends it from inside that dialog's own event loop, while the runner handed to ModalWindows
    // notes the dialog it is given and returns without showing it.
    ModalWatcher() {
        timer.setInterval(2);
        QObject::connect(&timer, &QTimer::timeout, [this] { endShownDialog(); });
        timer.start();
        ModalWindows::setRunner([this](QDialog& window) { shown.append(describe(window)); });
    }
    // The runner set above captures this watcher and would outlive it, so one that does nothing
    // takes its place. The timer needs no such step, because its connection ends with the member.
    ~ModalWatcher() {
        ModalWindows::setRunner([](QDialog&) {});
    }

    // Windows in the order they came up. The list feeds Scene::effects(), so a dialog that
    // outlived one tick would be noted twice and fail the comparison.
    QStringList shown;

private:
    // One frmAdd class serves three commands, so it is told apart by its mode and, for editing and
    // inserting, by its zero-based row. A dialog without a case of its own is described by its
    // class name, for instance "dlgName".
    static QString describe(QDialog& window) {
        if (auto* segment = qobject_cast<frmAdd*>(&window)) {
            switch (segment->mode()) {
            case frmAdd::Mode::Modify:
                return QStringLiteral("frmAdd edit row %1").arg(segment->row());
            case frmAdd::Mode::Insert:
                return QStringLiteral("frmAdd insert at row %1").arg(segment->row());
            case frmAdd::Mode::Add:
                return QStringLiteral("frmAdd add");
            }
        }
        // The flag separates the window asked for in the menu from one that came up by itself.
        if (auto* whatsNew = qobject_cast<dlgNew*>(&window))
            return whatsNew->menuCalled ? QStringLiteral("dlgNew from the menu")
                                        : QStringLiteral("dlgNew");
        return QString::fromLatin1(window.metaObject()->className());
    }

    void endShownDialog() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Activation fills a dialog from the clock; it is answered once that has happened.
        if (!dialog || !dialog->isVisible() || QApplication::activeWindow() != dialog)
            return;
        // Noted before it is answered, since the answer closes the dialog.
        shown.append(describe(*dialog));
        // A click on OK may be refused and leave the dialog open. The visibility check below then
        // rejects it, as it does other dialogs, so the command's modal loop ends either way and
        // the test goes on.
        if (auto* properties = qobject_cast<dlgName*>(dialog))
            properties->btnOK->click();
        if (dialog->isVisible())
            dialog->reject();
    }

    QTimer timer;
};

// One fresh main window over a fresh store, holding the clock every command runs on: named,
// rows A, B and C with B selected and B's annotation shown, a logo, a document file (not yet
// on disk) and no unsaved changes. The first save dialog is answered with a PDF's path.
class Scene {
public:
    // The members are built before this body runs, so the store, the fake services and the watcher
    // are in place when the window is asked for. The version is stored before that too: a dlgNew
    // coming up by itself would appear in the effects of every command.
    Scene() {
        Preferences::resetToInitial();
        store.setIntegerValue(QStringLiteral("NewVersionCheck"), App::instance().NonReleaseVersion);
        frmMain& win = frmMain::instance();
        std::vector<SegmentRow> rows;
        for (const char* name : {"A", "B", "C"}) {
            // Wrapped in a QByteArray so that the characters are compared; two plain char pointers
            // would be compared by address.
            const bool annotated = QByteArray(name) == "B";
            rows.push_back(PdfTools::segment(QString::fromLatin1(name), 60,
                                             annotated ? Annotation : QString(), annotated));
        }
        keepRows(std::move(rows), dir.filePath(QStringLiteral("morning.clock")));
        // Rows count from zero, so this is B. The expected effects rest on it: editing and
        // inserting name row 1, deleting leaves A,C and copying gives A,B,C,B.
        win.lbClock()->selectRow(1);
        // Only one answer is queued, so a second save dialog in the same scene would be cancelled.
        ui.saveAnswers.enqueue(pdfPath());
    }
    // The window goes first, in the destructor's body, while the store and the services it was
    // working with still exist. It also lets the next scene start from a new window.
    ~Scene() { delete &frmMain::instance(); }

    // The scene's clock, clean, as its document with these rows would open it.
    static void keepRows(std::vector<SegmentRow> rows, const QString& file = {}) {
        // Taking a document leaves the clock without unsaved changes, so a later "changed" comes
        // from the command. With the default empty path the clock has no document file, which is
        // the state that makes Save ask for one.
        clock().takeDocument({.name = QStringLiteral("Morning"),
                              .pictureData = QStringLiteral("begin 755 logo.png\nend\n"),
                              .logo = QImage(8, 8, QImage::Format_RGB32),
                              .rows = std::move(rows)},
                             file);
    }

    static frmMain& window() { return frmMain::instance(); }
    static ClockState& clock() { return window().clock(); }
    static MenuBar1* bar() { return window().menuBar1(); }
    static tbNew* toolbar() { return window().tbMain1(); }
    QString pdfPath() const { return dir.filePath(QStringLiteral("answer.pdf")); }

    // Everything the command did, in words.
    QStringList effects() const {
        // The order is fixed by kind and not by time: windows, messages, file dialogs, web pages,
        // then the state of the clock and its files. Expected lists must follow it, so New reads
        // "window dlgName", "no rows", "logo cleared".
        QStringList done;
        for (const QString& window : watcher.shown)
            done.append(QStringLiteral("window ") + window);
        for (const auto& message : ui.messages)
            done.append(QStringLiteral("message ") + message.message);
        for (const auto& request : ui.openRequests)
            done.append(request.filter.contains(QLatin1String("*.clock"))
                            ? QStringLiteral("open a clock")
                            : QStringLiteral("open a logo"));
        for (const auto& request : ui.saveRequests)
            done.append(QStringLiteral("save as ") + request.suggestedName);
        // A local file passed to the desktop is left out; web addresses alone count as browsing.
        for (const QUrl& url : ui.openedUrls)
            if (!url.isLocalFile())
                done.append(QStringLiteral("browse ") + url.toString());

        QStringList rows;
        for (int row = 0; row < clock().rows().count(); ++row)
            rows.append(clock().rows().cell(row, SegmentRow::Description));
        // Only a departure from A,B,C is reported, so a command that leaves the rows alone adds
        // nothing here.
        if (rows.isEmpty())
            done.append(QStringLiteral("no rows"));
        else if (rows.join(u',') != QLatin1String("A,B,C"))
            done.append(QStringLiteral("rows ") + rows.join(u','));
        if (clock().imgLogo().isNull())
            done.append(QStringLiteral("logo cleared"));
        if (clock().isDirty())
            done.append(QStringLiteral("changed"));
        // The scene names a document file but never creates it, so its existence proves that the
        // command wrote it. An empty path does not exist and adds nothing.
        if (QFileInfo::exists(clock().fClockFile()))
            done.append(QStringLiteral("written to its document"));
        // The file is judged by its first five bytes. Save As is answered with the same path but
        // writes a clock there, which lacks the PDF mark and is therefore reported as the document
        // alone.
        QFile answered(pdfPath());
        if (answered.open(QIODevice::ReadOnly) && answered.read(5) == "%PDF-")
            done.append(PdfTools::text(pdfPath()).contains(Annotation)
                            ? QStringLiteral("pdf with annotation boxes")
                            : QStringLiteral("pdf without annotation boxes"));
        return done;
    }

    // The order of these members matters: storeInUse refers to store and must be built after it
    // and destroyed before it. The watcher comes last, so it is the first to go.
    MemoryStore store;
    ScopedPreferenceStore storeInUse{store};
    FakeUiServices ui;
    QTemporaryDir dir;
    ModalWatcher watcher;
};

// What each command does to the clock of the scene.
const QStringList NewClock{"window dlgName", "no rows", "logo cleared"};
// No answer is queued for the open dialog, so it is cancelled and the request is the only trace.
// Adding a logo works the same way.
const QStringList OpenClock{"open a clock"};
const QStringList SaveClock{"written to its document"};
// The first save dialog is answered, so Save As writes the clock where it was told.
const QStringList SaveAsClock{"save as mainclock.clock", "written to its document"};
// The suggested name comes from the clock's name, Morning. The document's own file is not written
// by an export.
const QStringList PdfWith{"save as Morning.pdf", "pdf with annotation boxes"};
const QStringList PdfWithout{"save as Morning.pdf", "pdf without annotation boxes"};
const QStringList PreferencesWindow{"window frmPreferences"};
const QStringList AddItem{"window frmAdd add"};
const QStringList EditItem{"window frmAdd edit row 1"};
const QStringList DeleteItem{"rows A,C", "changed"};
const QStringList InsertItem{"window frmAdd insert at row 1"};
const QStringList CopyItem{"rows A,B,C,B", "changed"};
const QStringList AddLogo{"open a logo"};
const QStringList ClearLogo{"logo cleared", "changed"};
// OK in the dialog marks the clock as changed although no value was altered. New shows the same
// window but leaves a clean, empty clock, which keeps the two commands apart.
const QStringList ClockProperties{"window dlgName", "changed"};

// Presses a toolbar button with the mouse, on the PDF button left of its menu arrow.
void press(tbNew::Item button) {
    tbNew* toolbar = Scene::toolbar();
    // The cast gives null when the action has no tool button on this toolbar. The assertions here
    // leave only press(), so the caller still compares the effects afterwards.
    auto* widget = qobject_cast<QToolButton*>(toolbar->widgetForAction(toolbar->item(button)));
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible());
    ASSERT_TRUE(widget->isEnabled());
    // A third of the width keeps clear of the arrow at the right edge: on a button 60 wide and 30
    // high the click lands at (20, 15).
    QTest::mouseClick(widget, Qt::LeftButton, {},
                      QPoint(widget->width() / 3, widget->height() / 2));
}

// Chooses a menu item as the user does: the menu is brought up to date as it opens.
void choose(const char* item) {
    QAction* action = Scene::bar()->item(QString::fromLatin1(item));
    ASSERT_NE(action, nullptr);
    // The update has to come before the check, as the enabled state may be older than the scene's
    // clock. Triggering a disabled QAction does nothing, so without the assertion a greyed item
    // would look like a command without effect.
    Scene::bar()->updateItems();
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
}

struct ButtonCase {
    tbNew::Item button;
    QStringList effects;
};

const std::vector<ButtonCase>& buttonCases() {
    // The rows stand in the order of tbNew::Item, because the parameterized test below finds its
    // case by the button's number.
    static const std::vector<ButtonCase> cases = {
        {tbNew::tbNewClock, NewClock},  {tbNew::tbOpen, OpenClock},
        {tbNew::tbSave, SaveClock},     {tbNew::tbAdd, AddItem},
        {tbNew::tbEdit, EditItem},      {tbNew::tbDelete, DeleteItem},
        {tbNew::tbInsert, InsertItem},  {tbNew::tbCopy, CopyItem},
        {tbNew::tbPictureAdd, AddLogo}, {tbNew::tbProperties, ClockProperties},
        {tbNew::tbPDF, PdfWith},
    };
    return cases;
}

// Guards the table itself: a button added without a case changes the count, and a case out of
// order fails at its index.
TEST(CommandTest, EveryToolbarButtonHasItsCase) {
    ASSERT_EQ(buttonCases().size(), static_cast<size_t>(tbNew::ItemCount));
    for (size_t i = 0; i < buttonCases().size(); ++i)
        EXPECT_EQ(buttonCases()[i].button, static_cast<tbNew::Item>(i));
}

// One button a test, each in a process of its own under CTest.
class ToolbarButtonTest : public testing::TestWithParam<int> {};

TEST_P(ToolbarButtonTest, RunsItsCommand) {
    // at() throws when the table is shorter than the toolbar, where plain indexing would read past
    // its end.
    const ButtonCase& c = buttonCases().at(static_cast<size_t>(GetParam()));
    Scene scene;
    press(c.button);
    EXPECT_EQ(scene.effects(), c.effects);
}

// Range leaves out its upper end, so the parameters run from 0 to ItemCount - 1.
INSTANTIATE_TEST_SUITE_P(EachButton, ToolbarButtonTest, testing::Range(0, int(tbNew::ItemCount)),
                         [](const testing::TestParamInfo<int>& info) {
                             // GoogleTest needs these names to be unique and made of letters,
                             // digits and underscores.
                             return tbNew::itemName(info.param).toStdString();
                         });

TEST(CommandTest, EachItemOfThePdfDropDownExportsItsWay) {
    const QStringList expected[tbNew::DropDownCount] = {PdfWith, PdfWithout};
    for (int i = 0; i < tbNew::DropDownCount; ++i) {
        SCOPED_TRACE(i);
        // A new scene for each entry, since the second export would otherwise find the first one's
        // PDF and no answer for its save dialog.
        Scene scene;
        QMenu* menu = Scene::toolbar()->pdfMenu();
        ASSERT_EQ(Scene::toolbar()->item(tbNew::tbPDF)->menu(), menu);
        menu->actions().at(i)->trigger();
        EXPECT_EQ(scene.effects(), expected[i]);
    }
}

struct MenuCase {
    const char* item;
    QStringList effects;
};

TEST(CommandTest, EachMenuItemRunsItsCommand) {
    const MenuCase cases[] = {
        {"mnuNewClock", NewClock},
        {"mnuOpenClock", OpenClock},
        {"mnuSaveClock", SaveClock},
        {"mnuSaveAsClock", SaveAsClock},
        {"mnuWithAnnotations", PdfWith},
        {"mnuNoAnnotations", PdfWithout},
        {"mnuPreference", PreferencesWindow},
        {"mnuAddItem", AddItem},
        {"mnuDeleteItem", DeleteItem},
        {"mnuInsert", InsertItem},
        {"mnuCopyItem", CopyItem},
        {"mnuAddLogo", AddLogo},
        {"tbClearLogo", ClearLogo},
        {"mnuNameClock", ClockProperties},
        {"mnuSupport", {"browse https://help.quarnix.example/category/2/quarnix"}},
        {"mnuFLWebsite", {"browse https://www.quarnix.example/"}},
        {"mnuWhatsNew", {"window dlgNew from the menu"}},
        {"mnuFeedback", {"browse https://www.quarnix.example/quarnix-roadmap/"}},
        {"mnuCheckUpdates", {}},
        {"mnuAbout2", {"window winSplash"}},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.item);
        Scene scene;
        choose(c.item);
        EXPECT_EQ(scene.effects(), c.effects);
        // The windows opened by the command must be gone as well as closed, the one from
        // mnuWhatsNew included.
        EXPECT_FALSE(dlgNew::exists());
    }
}

// Each toolbar button and the menu item that offers its command, each run on a scene of its
// own: what one did, the other must do too. Edit Item is on the toolbar only.
TEST(CommandTest, EveryToolbarButtonDoesWhatItsMenuTwinDoes) {
    const auto button = [](tbNew::Item pressed) {
        return [pressed] {
            press(pressed);
        };
    };
    // The entry is looked up by its text when the returned function runs, not when the table is
    // built, because the menu belongs to the window of the scene alive at that moment.
    const auto dropDown = [](const char* text) {
        return [text] {
            for (QAction* entry : Scene::toolbar()->pdfMenu()->actions()) {
                if (entry->text() == QLatin1String(text)) {
                    entry->trigger();
                    return;
                }
            }
            ADD_FAILURE() << "no drop-down item " << text;
        };
    };
    struct Twin {
        const char* button;
        std::function<void()> pressOnToolbar;
        const char* item;
    };
    const Twin twins[] = {
        {"New Clock", button(tbNew::tbNewClock), "mnuNewClock"},
        {"Open Clock", button(tbNew::tbOpen), "mnuOpenClock"},
        {"Save Clock", button(tbNew::tbSave), "mnuSaveClock"},
        {"Add Item", button(tbNew::tbAdd), "mnuAddItem"},
        {"Delete Item", button(tbNew::tbDelete), "mnuDeleteItem"},
        {"Insert", button(tbNew::tbInsert), "mnuInsert"},
        {"Copy Item", button(tbNew::tbCopy), "mnuCopyItem"},
        {"Add Logo", button(tbNew::tbPictureAdd), "mnuAddLogo"},
        {"Properties", button(tbNew::tbProperties), "mnuNameClock"},
        {"Create PDF", button(tbNew::tbPDF), "mnuWithAnnotations"},
        {"Export PDF (With Annotations)", dropDown("Export PDF (With Annotations)"),
         "mnuWithAnnotations"},
        {"Export PDF (No Annotations)", dropDown("Export PDF (No Annotations)"),
         "mnuNoAnnotations"},
    };
    for (const Twin& twin : twins) {
        SCOPED_TRACE(twin.button);
        // Kept outside the two blocks below, whose braces end the first scene before the second
        // begins. Both scenes use the one frmMain instance, so they must not overlap.
        QStringList fromToolbar, fromMenu;
        {
            Scene scene;
            twin.pressOnToolbar();
            fromToolbar = scene.effects();
        }
        {
            Scene scene;
            choose(twin.item);
            fromMenu = scene.effects();
        }
        // Two commands that both did nothing would compare equal, so an empty result fails here.
        EXPECT_FALSE(fromToolbar.isEmpty());
        EXPECT_EQ(fromMenu, fromToolbar) << twin.item;
    }
}

// The same command from the toolbar and from the menu, on clocks other than the scene's.
struct TwinCase {
    const char* state;
    // Runs on the finished scene just before the command, so what it changes shows in the expected
    // effects too.
    std::function<void(Scene&)> prepare;
    QStringList effects;
};

// Runs the cases twice, first from the toolbar and then from the menu, against the same expected
// effects. The toolbar action is triggered without a click, so unlike choose() it does not check
// that the action is enabled.
void runTwins(tbNew::Item button, const char* item, const std::vector<TwinCase>& cases) {
    for (bool fromMenu : {false, true}) {
        for (const TwinCase& c : cases) {
            SCOPED_TRACE(testing::Message() << (fromMenu ? item : "toolbar") << ", " << c.state);
            Scene scene;
            c.prepare(scene);
            if (fromMenu)
                choose(item);
            else
                Scene::toolbar()->item(button)->trigger();
            EXPECT_EQ(scene.effects(), c.effects);
        }
    }
}

// Cuts the list to its first rows and keeps the document file. Going through Scene::keepRows
// leaves the clock clean, so the cut is not reported as a change.
void keepRows(int count) {
    std::vector<SegmentRow> rows = Scene::clock().rows().allRows();
    rows.resize(count);
    Scene::keepRows(std::move(rows), Scene::clock().fClockFile());
}

TEST(CommandTest, InsertAddsWithoutASelectionAndDoesNothingOnAnEmptyList) {
    // "no rows" is the state prepared here and not something Insert did; no window follows it. A
    // selection of -1 means no row, and Insert then opens the same window as Add Item.
    runTwins(
        tbNew::tbInsert, "mnuInsert",
        {{"empty list", [](Scene&) { keepRows(0); }, {"no rows"}},
         {"no row selected", [](Scene&) { Scene::window().lbClock()->selectRow(-1); }, AddItem},
         {"third row selected",
          [](Scene&) { Scene::window().lbClock()->selectRow(2); },
          {"window frmAdd insert at row 2"}}});
}

TEST(CommandTest, SaveWritesToTheDocumentOrAsksWhereWithoutOne) {
    runTwins(tbNew::tbSave, "mnuSaveClock",
             {{"with a document", [](Scene&) {}, SaveClock},
              {"without a document",
               [](Scene& scene) {
                   // With the queued answer gone the save dialog is cancelled. The clock was made
                   // dirty first, so "changed" in the result shows that a cancelled save does not
                   // pass for a finished one.
                   scene.ui.saveAnswers.clear();
                   Scene::keepRows(Scene::clock().rows().allRows());
                   ClockEdits::makeDirty(Scene::clock());
               },
               {"save as mainclock.clock", "changed"}}});
}

TEST(CommandTest, CheckForUpdatesAsksTheFeedAtOnce) {
    Scene scene;
    // A feed on this machine that refuses the connection; restored afterwards, as the checker
    // lives as long as the program.
    UpdaterEngine& checker = UpdaterEngine::instance();
    // The checker is one object for the whole program, so its settings are copied here and put
    // back at the end.
    const QString url = checker.URL, domain = checker.domainName, log = checker.logFile;
    const auto proxy = checker.proxySource;
    checker.URL = QStringLiteral("https://127.0.0.1:1/app-updates/appcast.xml");
    checker.domainName = UpdaterEngine::FindDomainName(checker.URL);
    checker.logFile = scene.dir.filePath(QStringLiteral("Updater.log"));
    // Leaves the proxy setting as it is passed in, so the proxy settings of the machine have no
    // say in the test.
    checker.proxySource = [](ProxySetting&, const QUrl&) {
    };

    choose("mnuCheckUpdates");
    // The check is still running when the command returns, so the fetch does not block the window.
    // The wait below handles events until it ends, for at most 20 seconds.
    EXPECT_TRUE(checker.isChecking());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !checker.isChecking(); }, 20000));
    EXPECT_TRUE(QFileInfo::exists(checker.logFile)) << "the failed fetch was logged";

    // The checks above are expectations and not assertions, so a failure still reaches these lines
    // and the log path no longer points into the scene's temporary folder.
    checker.URL = url;
    checker.domainName = domain;
    checker.logFile = log;
    checker.proxySource = proxy;
}

TEST(CommandTest, RowCommandsWithoutASelectedRowSaySo) {
    const auto unselect = [](Scene&) {
        Scene::window().lbClock()->selectRow(-1);
    };
    // The message is the whole expected result: neither "rows" nor "changed" may follow it.
    runTwins(tbNew::tbDelete, "mnuDeleteItem",
             {{"no row selected", unselect, {"message Please select a row to delete"}}});
    runTwins(tbNew::tbCopy, "mnuCopyItem",
             {{"no row selected", unselect, {"message Please select a row to copy"}}});
}

} // namespace
