// The main window: its frame, layout on resize, opening state, the quit question and closing.
#include "app/App.h"
#include "app/DateDifference.h"
#include "app/frmMain.h"
#include "app/tbNew.h"
#include "editing/ColorSwatch.h"
#include "editing/SegmentListView.h"
#include "editing/contInspector.h"
#include "editing/myNSColorPanel.h"
#include "preferences/Preferences.h"
#include "settings/frmPreferences.h"
#include "support/ClockEdits.h"
#include "support/FakeUiServices.h"
#include "support/ScopedPreferenceStore.h"
#include "support/SegmentListClicks.h"
#include "ui-kit/Appearance.h"
#include "ui-kit/EventCanvas.h"
#include "ui-kit/ImageResources.h"
#include "ui-kit/RoundedRect.h"

#include "support/QtPrinters.h"
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Each test gets its own in-memory preference store and scripted message boxes, so stored settings
// and answers are under the test's control. The window itself is the shared frmMain instance,
// built on demand. A test that needs another fresh window deletes the instance and calls window()
// again.
class MainWindowTest : public testing::Test {
protected:
    // Runs after the members below are constructed, so the memory store is already in use when the
    // preferences are reset. Preferences and requestedExit are shared by the whole process:
    // without the reset, an exit requested by one test would still be set in the next, and the
    // checks for no exit would fail.
    void SetUp() override {
        Preferences::resetToInitial();
        App::instance().requestedExit.reset();
    }
    // Takes back a look forced by a test; otherwise a forced dark look would carry over into later
    // tests in the same process.
    void TearDown() override { Appearance::force(std::nullopt); }

    // Builds the window on first use. Whatever opening has to read, such as stored preferences or
    // a forced look, must therefore be set before the first call.
    frmMain& window() { return frmMain::instance(); }

    // Gives the content area (below menu and toolbar) the size w x h.
    void resizeContent(int w, int h) {
        frmMain& win = window();
        // The menu and toolbar take a share of the window that the content does not get, so that
        // difference is added to the requested size. If a 1280 x 780 window held 1280 x 720 of
        // content, chrome would be 0 x 60, and 600 x 600 would be asked for as 600 x 660.
        const QSize chrome = win.size() - win.contentArea()->size();
        win.resize(QSize(w, h) + chrome);
        // Lets the pending resize and layout events run, so that callers measure the new places
        // and not the old ones.
        QCoreApplication::processEvents();
        ASSERT_EQ(win.contentArea()->size(), QSize(w, h));
    }

    // The order matters: storeInUse refers to store, and members are built from top to bottom and
    // destroyed in reverse, so the store outlives its use.
    MemoryStore store;
    ScopedPreferenceStore storeInUse{store};
    FakeUiServices ui;
};

TEST_F(MainWindowTest, FrameTitleSizeAndMinimum) {
    frmMain& win = window();
    EXPECT_EQ(win.windowTitle(), "Quarnix");
    EXPECT_EQ(win.contentArea()->size(), QSize(1280, 720));
    EXPECT_EQ(win.contentArea()->minimumSize(), QSize(600, 600));
    EXPECT_TRUE(win.isVisible());
}

// A content size with the rectangles expected for it. The cases fill the fields by position, so a
// new field must be added at the same place in every case.
struct LayoutCase {
    QSize content;
    QRect rectCanvas, canvas, statusBar, rectListbox, list, rectLogo, logo;
};

TEST_F(MainWindowTest, ControlsFollowTheirAnchoredEdges) {
    // The expected numbers follow from the content size w x h. The canvas frame is w - 320 by h -
    // 34, the list frame h - 188 high, the logo frame starts at h - 168 and the status bar at h -
    // 24. For 1280 x 720 that gives 960 x 686, 532, 552 and 696. Each inner control keeps a fixed
    // inset within its frame, so the canvas is 12 narrower and 17 lower than its frame.
    const LayoutCase cases[] = {
        {{1280, 720},
         {310, 10, 960, 686},
         {316, 21, 948, 669},
         {0, 696, 1280, 24},
         {10, 10, 290, 532},
         {14, 16, 282, 518},
         {10, 552, 290, 144},
         {15, 560, 280, 125}},
        {{600, 600},
         {310, 10, 280, 566},
         {316, 21, 268, 549},
         {0, 576, 600, 24},
         {10, 10, 290, 412},
         {14, 16, 282, 398},
         {10, 432, 290, 144},
         {15, 440, 280, 125}},
        {{1600, 1000},
         {310, 10, 1280, 966},
         {316, 21, 1268, 949},
         {0, 976, 1600, 24},
         {10, 10, 290, 812},
         {14, 16, 282, 798},
         {10, 832, 290, 144},
         {15, 840, 280, 125}},
    };
    // The same window goes through all sizes in turn, shrinking from 1280 x 720 to the minimum and
    // then growing to 1600 x 1000, so an error that builds up from one resize to the next shows as
    // well.
    for (const auto& c : cases) {
        resizeContent(c.content.width(), c.content.height());
        frmMain& win = window();
        SCOPED_TRACE(testing::Message() << c.content.width() << "x" << c.content.height());
        EXPECT_EQ(win.rectCanvas()->geometry(), c.rectCanvas);
        EXPECT_EQ(win.Canvas1()->geometry(), c.canvas);
        EXPECT_EQ(win.StatusBar()->geometry(), c.statusBar);
        EXPECT_EQ(win.rectListbox()->geometry(), c.rectListbox);
        EXPECT_EQ(win.lbClock()->geometry(), c.list);
        EXPECT_EQ(win.rectLogo()->geometry(), c.rectLogo);
        EXPECT_EQ(win.cLogo()->geometry(), c.logo);
    }
}

// Where every control of the window stands, the inspector's place last (empty when none).
std::vector<QRect> controlPlaces(const frmMain& win) {
    std::vector<QRect> places;
    for (const QWidget* control : std::initializer_list<const QWidget*>{
             win.rectCanvas(), win.Canvas1(), win.StatusBar(), win.rectListbox(), win.lbClock(),
             win.rectLogo(), win.cLogo()})
        places.push_back(control->geometry());
    // The empty rectangle stands in for an absent inspector, so the result has eight entries
    // either way and two windows can be compared entry by entry.
    places.push_back(win.conSidePanel() ? win.conSidePanel()->geometry() : QRect());
    return places;
}

// After Reset Windows the window lays out every later size as a fresh window does, with the
// inspector shown or not: the canvas beside the list and logo frames, never over them, and
// narrowed for a shown inspector, never under it.
TEST_F(MainWindowTest, AfterResetWindowsEverySizeLaysOutAsAFreshWindowDoes) {
    // Both passes take these sizes in the same order, so fresh[i] and the later measurement at
    // index i have the same resizes behind them.
    const QSize sizes[] = {{920, 650}, {600, 600}, {1280, 720}, {1600, 1000}, {1000, 700}};
    for (const bool inspectorShown : {false, true}) {
        SCOPED_TRACE(inspectorShown ? "inspector shown" : "no inspector");
        // Starts again from a newly built window with one row. The row is needed because a click
        // on its card is what brings up the inspector; the assertion makes sure the pass really
        // tests the case it names.
        const auto freshWindow = [&] {
            if (frmMain::exists())
                delete &window();
            window().clock().takeDocument({.rows = {SegmentRow::ofDuration(60)}});
            if (inspectorShown)
                SegmentListClicks::clickCard(0);
            ASSERT_EQ(window().conSidePanel() != nullptr, inspectorShown);
        };
        freshWindow();
        std::vector<std::vector<QRect>> fresh;
        for (const QSize size : sizes) {
            resizeContent(size.width(), size.height());
            fresh.push_back(controlPlaces(window()));
        }

        freshWindow();
        // A size that is not in the list, so the reset starts from a layout that differs from all
        // the recorded ones.
        resizeContent(1100, 800);
        // Queued before EditPreferences is called, because the preferences run inside that call.
        // The timer fires there, presses Reset and then closes the dialog, which lets the call
        // return.
        QTimer::singleShot(0, [] {
            frmPreferences& preferences = frmPreferences::instance();
            preferences.btnReset->click();
            preferences.reject();
        });
        window().EditPreferences();
        EXPECT_EQ(ui.messageTexts(), QStringList{"Reset Done"});
        // The fake keeps every message it was given. Without clearing, the second pass would find
        // "Reset Done" twice and fail its comparison.
        ui.messages.clear();
        for (size_t i = 0; i < std::size(sizes); ++i) {
            const QSize size = sizes[i];
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
            resizeContent(size.width(), size.height());
            const frmMain& win = window();
            EXPECT_EQ(controlPlaces(win), fresh[i]);
            EXPECT_FALSE(win.Canvas1()->geometry().intersects(win.rectListbox()->geometry()));
            EXPECT_FALSE(win.Canvas1()->geometry().intersects(win.rectLogo()->geometry()));
            // Too narrow a window leaves the canvas no width at all beside the inspector.
            const contInspector* inspector = win.conSidePanel();
            if (inspector && win.Canvas1()->width() > 0) {
                EXPECT_LE(win.Canvas1()->geometry().right(), inspector->geometry().left())
                    << "the face is drawn beside the inspector, not under it";
            }
        }
    }
}

TEST_F(MainWindowTest, ListShowsOnlyTheCardColumnWithSixtyPixelRows) {
    frmMain& win = window();
    // One default row is enough: rowHeight(0) has something to measure, while the selection can
    // still be shown to be empty.
    win.clock().takeDocument({.rows = {SegmentRow()}});
    QCoreApplication::processEvents();
    SegmentListView* list = win.lbClock();
    // Columns 0 to 10 hold the row's data and stay hidden; the card is the column the user sees.
    for (int column = 0; column < 11; ++column)
        EXPECT_TRUE(list->isColumnHidden(column)) << column;
    EXPECT_FALSE(list->isColumnHidden(SegmentRow::Card));
    EXPECT_EQ(list->rowHeight(0), 60);
    EXPECT_EQ(list->selectedRow(), -1);
    // No column titles; one row at most; rows move only within the list.
    EXPECT_TRUE(list->horizontalHeader()->isHidden());
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list->dragDropMode(), QAbstractItemView::InternalMove);
    EXPECT_FALSE(list->showDropIndicator());
}

TEST_F(MainWindowTest, OpeningLeavesAnEmptyCleanClockWithDefaults) {
    frmMain& win = window();
    const ClockState& clock = win.clock();
    EXPECT_EQ(clock.fntDefaultClock(), cmFont(QStringLiteral("Arial"), 0, 12));
    EXPECT_EQ(clock.fntDefaultAnnotation(), cmFont(QStringLiteral("Arial"), 0, 10));
    EXPECT_EQ(clock.fntClock(), clock.fntDefaultClock());
    EXPECT_EQ(clock.fntAnnotation(), clock.fntDefaultAnnotation());
    EXPECT_DOUBLE_EQ(clock.iRunningTime(), 0.0);
    // With no rows nothing of the hour is used: 0 seconds run and 3600 remain.
    EXPECT_DOUBLE_EQ(clock.iRemainingTime(), 3600.0);
    EXPECT_FALSE(clock.isDirty());
    EXPECT_EQ(clock.rows().count(), 0);
    EXPECT_TRUE(win.cLogo()->acceptDrops());
    // The edit timer waits for a drag; opening does not start it.
    EXPECT_FALSE(win.tmrEdit()->isActive());
    EXPECT_EQ(win.tmrEdit()->interval(), 100);
    // An item is enabled exactly when it is not listed in ClockDependentItems, so a new toolbar
    // item is checked here without a change to the test.
    for (int i = 0; i < tbNew::ItemCount; ++i) {
        const bool needsClock =
            std::find(tbNew::ClockDependentItems.begin(), tbNew::ClockDependentItems.end(), i) !=
            tbNew::ClockDependentItems.end();
        EXPECT_EQ(win.tbMain1()->item(i)->isEnabled(), !needsClock) << i;
    }
}

TEST_F(MainWindowTest, TheColourPanelIsBuiltOnceByTheFirstSwatchPressAndEndsWithTheWindow) {
    frmMain& win = window();
    // sharedIfBuilt() only looks, so asking does not itself create the panel whose absence is
    // being checked.
    EXPECT_EQ(myNSColorPanel::sharedIfBuilt(), nullptr) << "opening builds no colour panel";
    win.clock().takeDocument({.rows = {SegmentRow::ofDuration(60)}});
    SegmentListClicks::clickCard(0);
    ASSERT_NE(win.conSidePanel(), nullptr);
    QTest::mouseClick(win.conSidePanel()->btnColor, Qt::LeftButton);
    // A QPointer turns null when its object is destroyed. That allows the last check, after the
    // window is deleted, to ask about the panel without touching freed memory.
    const QPointer<myNSColorPanel> panel = myNSColorPanel::sharedIfBuilt();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->iChoice, myNSColorPanel::InspectorBackground);
    // The second swatch must find the same panel and only change iChoice, which tells the panel
    // whose colour it is picking, from the background to the text.
    QTest::mouseClick(win.conSidePanel()->btnTextColor, Qt::LeftButton);
    EXPECT_EQ(myNSColorPanel::shared(), panel.data()) << "one panel for every swatch";
    EXPECT_EQ(panel->iChoice, myNSColorPanel::InspectorText);
    delete &win;
    EXPECT_TRUE(panel.isNull());
}

// A library once loaded stays for the life of the process, and an earlier test's transfer
// loads libcurl: the window opens in a process of its own, the test program started anew for
// this test alone.
TEST_F(MainWindowTest, OpeningLoadsNoTransferLibrary) {
    // In this style the child process runs the test program again from the start instead of going
    // on from a fork, so it does not inherit the libraries the parent has already loaded.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reads its own memory map, which names every mapped library. A map that cannot be
    // read counts as loaded, so the test cannot pass without evidence. _Exit ends the child at
    // once with the result, without running destructors.
    EXPECT_EXIT(
        {
            window();
            QFile maps(QStringLiteral("/proc/self/maps"));
            const bool loaded =
                !maps.open(QIODevice::ReadOnly) || maps.readAll().contains("libcurl");
            if (loaded)
                std::fputs("libcurl waits for the first transfer\n", stderr);
            std::_Exit(loaded ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(MainWindowTest, OpeningTakesStoredFontsAndOrientation) {
    // Stored before the window exists, since opening is what reads them. No annotation font is
    // stored, so that one must keep its default, Arial at 10, beside the changed clock font.
    store.setStringValue(QStringLiteral("clockFontName"), QStringLiteral("Liberation Serif"));
    store.setIntegerValue(QStringLiteral("clockFontWeight"), 1);
    store.setIntegerValue(QStringLiteral("clockFontSize"), 16);
    store.setIntegerValue(QStringLiteral("orientation"), 1);
    const ClockState& clock = window().clock();
    EXPECT_EQ(clock.fntClock(), cmFont(QStringLiteral("Liberation Serif"), 1, 16));
    EXPECT_EQ(clock.fntAnnotation(), cmFont(QStringLiteral("Arial"), 0, 10));
    EXPECT_EQ(clock.iClockOrientation(), 1);
}

// The toolbar pictures by index: at construction, and the dark set the opening gives.
const char* const LightPictures[tbNew::ItemCount] = {
    "v3_new",    "v3_open", "v3_save", "v3_additem",    "v3_edititem", "v3_deleteitem",
    "v3_insert", "v3_copy", "v3_logo", "v3_properties", "v3_pdf"};
// Written out in full because the dark names cannot be derived from the light ones: at index 8 the
// light picture is v3_logo and the dark one v3_dark_image. Both tables must follow the toolbar's
// item order.
const char* const DarkPictures[tbNew::ItemCount] = {
    "v3_dark_new",      "v3_dark_open",       "v3_dark_save",   "v3_dark_additem",
    "v3_dark_edititem", "v3_dark_deleteitem", "v3_dark_insert", "v3_dark_copy",
    "v3_dark_image",    "v3_dark_properties", "v3_dark_pdf"};

// QIcon has no comparison of its own, so the cache keys are compared; they match when both icons
// share the same data. The array parameter carries its length, so a table with too few or too many
// names does not compile.
void expectToolbarPictures(const tbNew* toolbar, const char* const (&names)[tbNew::ItemCount]) {
    for (int i = 0; i < tbNew::ItemCount; ++i)
        EXPECT_EQ(toolbar->item(i)->icon().cacheKey(),
                  ImageResources::icon(QString::fromLatin1(names[i])).cacheKey())
            << names[i];
}

TEST_F(MainWindowTest, DarkLookAtOpening) {
    // Must come before window(), as the look is applied while the window opens.
    Appearance::force(true);
    frmMain& win = window();
    EXPECT_EQ(win.contentArea()->palette().color(QPalette::Window), QColor(0, 0, 0));
    for (RoundedRect* frame : {win.rectCanvas(), win.rectListbox(), win.rectLogo()})
        EXPECT_EQ(frame->fillColor(), QColor(0x42, 0x42, 0x42));
    expectToolbarPictures(win.tbMain1(), DarkPictures);
}

TEST_F(MainWindowTest, LightLookAtOpeningChangesNothing) {
    Appearance::force(false);
    frmMain& win = window();
    EXPECT_EQ(win.contentArea()->palette().color(QPalette::Window), QColor(0xEB, 0xEB, 0xEB));
    for (RoundedRect* frame : {win.rectCanvas(), win.rectListbox(), win.rectLogo()})
        EXPECT_EQ(frame->fillColor(), QColor(0xFF, 0xFF, 0xFF));
    // These are the pictures a toolbar has from construction, which ToolbarButtonsInTheirOrder
    // checks on a toolbar without a window. Opening in the light look must leave them in place.
    expectToolbarPictures(win.tbMain1(), LightPictures);
}

TEST_F(MainWindowTest, OnlyTheSegmentListTakesKeyboardFocus) {
    frmMain& win = window();
    QStringList focusable;
    // Widgets with a focus proxy pass the focus on and so are not stops of their own. Collecting
    // names instead of counting makes a failure tell which widget has begun to take the focus.
    for (QWidget* w : win.findChildren<QWidget*>())
        if (w->isVisible() && w->focusPolicy() != Qt::NoFocus && !w->focusProxy())
            focusable.append(w->objectName());
    EXPECT_EQ(focusable, QStringList{"lbClock"});
}

// The stored check date holds no time of day: a week ago is seven days and some hours.
TEST_F(MainWindowTest, WeeklyCheckRenewsOnlyAfterMoreThanSevenDays) {
    const QDate today = QDate::currentDate();
    struct Case {
        const char* what;
        QDate stored;
        bool renewed;
    };
    // The limit is more than seven whole days. At 10:00, a date stored as today minus seven lies 7
    // days and 10 hours back and is not yet due; minus eight is. The longer cases guard against
    // looking at the day part alone: a month and three days has a day part of just 3, yet it is
    // long overdue.
    const Case cases[] = {
        {"checked today", today, false},
        {"seven days and some hours ago", today.addDays(-7), false},
        {"eight days ago", today.addDays(-8), true},
        {"a month and three days ago", today.addMonths(-1).addDays(-3), true},
        {"35 days ago", today.addDays(-35), true},
        {"366 days ago", today.addDays(-366), true},
        {"ten years ago", today.addYears(-10), true},
        // A clock set wrong at the last check must not stop the checks until that date.
        {"three days ahead", today.addDays(3), true},
        {"a year ahead", today.addYears(1), true},
    };
    for (const auto& c : cases) {
        store.setIntegerValue(QStringLiteral("checkUpdates"), 1);
        store.setStringValue(QStringLiteral("LastCheck"),
                             Preferences::sqlDate(c.stored.startOfDay()));
        // Cleared after the test's own two writes, so that what is counted below was written by
        // the opening window alone.
        store.writtenKeys.clear();
        window();
        SCOPED_TRACE(c.what);
        // Only the dates are compared, because a renewed check carries the current time of day.
        // The ISO text makes a failure readable.
        EXPECT_EQ(Preferences::dtCheck.date().toString(Qt::ISODate),
                  (c.renewed ? today : c.stored).toString(Qt::ISODate));
        // A renewal saves the preferences as a set of twelve keys; without one, opening writes
        // nothing at all. A preference added to that set changes this number.
        EXPECT_EQ(store.writtenKeys.size(), c.renewed ? 12 : 0);
        // The check happens once, while the window opens, so each case needs a window of its own.
        delete &frmMain::instance();
    }
}

TEST_F(MainWindowTest, WithoutTheWeeklyScheduleTheCheckDateIsTheStartUpTime) {
    // The weekly schedule is 1; these are the two values beside it that must leave the stored date
    // alone.
    for (qint64 schedule : {0, 2}) {
        SCOPED_TRACE(schedule);
        store.setIntegerValue(QStringLiteral("checkUpdates"), schedule);
        store.setStringValue(QStringLiteral("LastCheck"), QStringLiteral("2020-01-01"));
        store.writtenKeys.clear();
        // The start-up time cannot be known exactly, so it is bracketed by readings taken before
        // and after opening. The stored date of 2020 lies far outside the bracket and would fail
        // if it were taken over.
        const QDateTime before = QDateTime::currentDateTime();
        window();
        const QDateTime after = QDateTime::currentDateTime();
        EXPECT_GE(Preferences::dtCheck, before);
        EXPECT_LE(Preferences::dtCheck, after);
        EXPECT_TRUE(store.writtenKeys.isEmpty());
        delete &frmMain::instance();
    }
}

TEST_F(MainWindowTest, DayPartOfTheCalendarDifference) {
    const QDateTime now(QDate(2026, 12, 16), QTime(10, 0));
    // The later time comes first; with the two exchanged the parts turn negative, as the -9
    // further down shows.
    EXPECT_EQ(DateDifference::between(now, now.addDays(-8)).Day, 8);
    EXPECT_EQ(DateDifference::between(now, now.addDays(-7).addSecs(-5 * 3600)).Day, 7);
    const DateDifference monthAndThree =
        DateDifference::between(now, now.addMonths(-1).addDays(-3));
    EXPECT_EQ(monthAndThree.Month, 1);
    EXPECT_EQ(monthAndThree.Day, 3);
    EXPECT_EQ(DateDifference::between(now, now.addYears(-2)).Year, 2);
    EXPECT_EQ(DateDifference::between(now.addDays(-9), now).Day, -9);
    // Eight calendar days across the spring clock change are still eight days.
    const QTimeZone berlin("Europe/Berlin");
    const QDateTime beforeChange(QDate(2026, 3, 22), QTime(0, 0), berlin);
    const QDateTime afterChange(QDate(2026, 3, 30), QTime(0, 30), berlin);
    // The clock goes forward on 29 March, so only 7 days and 23.5 hours really pass between the
    // two times. Dividing the elapsed seconds by 86400 would give 7; the difference has to be
    // counted on the calendar, which gives 8 days and 30 minutes. In autumn it is the other way
    // round: 8 times 24 hours pass, and the calendar still says 7 whole days.
    const DateDifference acrossChange = DateDifference::between(afterChange, beforeChange);
    EXPECT_EQ(acrossChange.Day, 8);
    EXPECT_EQ(acrossChange.Minute, 30);
    EXPECT_EQ(acrossChange.TotalDay, 8);
    // And seven days and 23 hours across the autumn change are still seven whole days.
    EXPECT_EQ(DateDifference::between(QDateTime(QDate(2026, 11, 1), QTime(23, 0), berlin),
                                      QDateTime(QDate(2026, 10, 25), QTime(0, 0), berlin))
                  .TotalDay,
              7);
}

TEST_F(MainWindowTest, WholeDaysOfTheDifference) {
    const QDateTime now(QDate(2026, 12, 16), QTime(10, 0));
    // TotalDay covers the whole span, where Day is only what is left after years and months: a
    // month and three days before 16 December is 13 November, 33 days back. Parts of a day are
    // dropped towards zero, so five hours ahead gives 0 and not -1, while three days ahead gives
    // -3.
    const struct {
        QDateTime earlier;
        qint64 days;
    } cases[] = {
        {now, 0},
        {now.addSecs(-(7 * 86400 + 5 * 3600)), 7},
        {now.addDays(-8), 8},
        {now.addMonths(-1).addDays(-3), 33},
        {now.addDays(-35), 35},
        {now.addDays(-366), 366},
        {now.addSecs(5 * 3600), 0},
        {now.addDays(3), -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.earlier.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(DateDifference::between(now, c.earlier).TotalDay, c.days);
    }
}

TEST_F(MainWindowTest, QuitWithACleanClockAsksNothing) {
    window();
    App::instance().requestQuit();
    EXPECT_TRUE(ui.messages.isEmpty());
    // requestedExit holds the exit code once quitting is granted and stays empty while it is
    // refused, so the tests can see the outcome without the process ending.
    EXPECT_EQ(App::instance().requestedExit, 0);
}

TEST_F(MainWindowTest, QuitWithUnsavedChangesAnsweredNoKeepsEverything) {
    frmMain& win = window();
    ClockEdits::makeDirty(win.clock());
    // The answer has to be queued first, because the question is asked and answered within
    // requestQuit().
    ui.buttonAnswers.enqueue(QStringLiteral("No"));
    App::instance().requestQuit();
    ASSERT_EQ(ui.messages.size(), 1);
    const auto& question = ui.messages.first();
    EXPECT_EQ(question.message, "You have unsaved changes. Do you want to quit?");
    EXPECT_EQ(question.explanation, "If you choose Yes, any changes will be lost.");
    EXPECT_EQ(question.buttons, QStringList({"Yes", "No"}));
    // defaultButton is an index into the buttons. value() returns an empty string for an index out
    // of range, so a wrong index fails the comparison instead of stopping the test program.
    EXPECT_EQ(question.buttons.value(question.defaultButton), "No");
    EXPECT_EQ(question.icon, UiServices::Icon::Question);
    EXPECT_FALSE(App::instance().requestedExit.has_value());
    EXPECT_TRUE(win.clock().isDirty());
    EXPECT_EQ(win.windowTitle(), "Quarnix:*");
}

TEST_F(MainWindowTest, QuitWithUnsavedChangesAnsweredYesQuitsWithoutSaving) {
    frmMain& win = window();
    ClockEdits::makeDirty(win.clock());
    ui.buttonAnswers.enqueue(QStringLiteral("Yes"));
    App::instance().requestQuit();
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(App::instance().requestedExit, 0);
}

// Ctrl+Q and then a single key on the question the desktop shows: the work stays.
TEST_F(MainWindowTest, CtrlQThenReturnOrEscapeKeepsTheProgramRunning) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Escape");
        // SetUp runs once for the test, not for each key, so the second round has to clear the
        // exit itself.
        App::instance().requestedExit.reset();
        frmMain& win = window();
        ClockEdits::makeDirty(win.clock());
        win.activateWindow();
        // Shortcuts reach only an active window, so the key press has to wait for activation.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
        // The real message box, not the scripted one.
        UiServices* scripted = UiServices::setInstance(nullptr);
        QString asked;
        // Queued before the key press, since the box runs its own event loop inside keyClick and
        // nothing after that line runs until the box is closed.
        QTimer::singleShot(0, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(top);
                if (!box || !box->isVisible())
                    continue;
                EXPECT_TRUE(QTest::qWaitForWindowActive(box));
                asked = box->text();
                QTest::keyClick(box, key);
                // If the key did not close the box, it is closed here; otherwise the loop inside
                // keyClick would never end and the test would hang rather than fail.
                if (box->isVisible())
                    box->reject();
            }
        });
        QTest::keyClick(&win, Qt::Key_Q, Qt::ControlModifier);
        // Puts the scripted services back before any check, so the rest of the test and the next
        // round work with the fixture's fake again.
        UiServices::setInstance(scripted);

        // If no box came up, asked is still empty and this check fails, so the checks below cannot
        // pass merely because nothing happened.
        EXPECT_EQ(asked, QStringLiteral("You have unsaved changes. Do you want to quit?"));
        EXPECT_FALSE(App::instance().requestedExit.has_value());
        EXPECT_TRUE(win.isVisible());
        EXPECT_TRUE(win.clock().isDirty());
        EXPECT_EQ(win.windowTitle(), "Quarnix:*");
    }
}

TEST_F(MainWindowTest, QuitMenuItemAsksTheSameQuestion) {
    frmMain& win = window();
    ClockEdits::makeDirty(win.clock());
    QAction* quit = win.menuBar()->findChild<QAction*>(QStringLiteral("FileQuit"));
    ASSERT_NE(quit, nullptr);
    ui.buttonAnswers.enqueue(QStringLiteral("No"));
    quit->trigger();
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_FALSE(App::instance().requestedExit.has_value());
}

TEST_F(MainWindowTest, ClosingWithUnsavedChangesAsksAndNoKeepsTheWindowOpen) {
    frmMain& win = window();
    ClockEdits::makeDirty(win.clock());
    ui.buttonAnswers.enqueue(QStringLiteral("No"));
    // close() returns false when the window refuses the close event, which is how the answer No
    // shows here.
    EXPECT_FALSE(win.close());
    EXPECT_TRUE(win.isVisible());
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_FALSE(App::instance().requestedExit.has_value());

    ui.buttonAnswers.enqueue(QStringLiteral("Yes"));
    EXPECT_TRUE(win.close());
    // The messages were not cleared in between: the second attempt asks again, which makes two.
    EXPECT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(App::instance().requestedExit, 0);
}

TEST_F(MainWindowTest, QuitAndTheCloseBoxAskTheInspectorFirstWhileItHoldsChanges) {
    const QString inspectorQuestion =
        QStringLiteral("Do you want to save changes to this segment before closing?");
    const QString quitQuestion = QStringLiteral("You have unsaved changes. Do you want to quit?");
    enum class Way { Menu, Shortcut, CloseBox };
    // The answers are given in the order of the questions in asked, so both lists have the same
    // length. quits is the expected outcome and, for the close box, also the expected result of
    // close().
    struct Case {
        const char* name;
        Way way;
        QStringList answers, asked;
        bool quits;
        const char* description; // of the row afterwards
    };
    // The clock starts clean, so only the inspector has something to lose. Cancel ends the attempt
    // there, and Don't Save quits without a second question. Update Segment Info writes "News at
    // noon" into the row, which makes the clock dirty, so the quit question follows and decides;
    // answering No to it keeps the updated row.
    const Case cases[] = {
        {"menu, Cancel", Way::Menu, {"Cancel"}, {inspectorQuestion}, false, "News"},
        {"Ctrl+Q, Cancel", Way::Shortcut, {"Cancel"}, {inspectorQuestion}, false, "News"},
        {"close box, Cancel", Way::CloseBox, {"Cancel"}, {inspectorQuestion}, false, "News"},
        {"menu, Don't Save", Way::Menu, {"Don't Save"}, {inspectorQuestion}, true, "News"},
        {"close box, Don't Save", Way::CloseBox, {"Don't Save"}, {inspectorQuestion}, true, "News"},
        {"applied, then No to quitting",
         Way::Menu,
         {"Update Segment Info", "No"},
         {inspectorQuestion, quitQuestion},
         false,
         "News at noon"},
        {"applied, then Yes from the close box",
         Way::CloseBox,
         {"Update Segment Info", "Yes"},
         {inspectorQuestion, quitQuestion},
         true,
         "News at noon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Some cases end with a closed window and others with a changed clock, so each case starts
        // with a new window, no exit request and no messages.
        if (frmMain::exists())
            delete &frmMain::instance();
        App::instance().requestedExit.reset();
        ui.messages.clear();
        frmMain& win = window();
        SegmentRow row = SegmentRow::ofDuration(180);
        row[SegmentRow::Description] = QStringLiteral("News");
        win.clock().takeDocument({.rows = {row}});
        ASSERT_FALSE(win.clock().isDirty()); // the clock itself has nothing to lose
        SegmentListClicks::clickCard(0);
        contInspector* inspector = win.conSidePanel();
        ASSERT_NE(inspector, nullptr);
        win.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
        // The click gives the field the focus with the cursor after the short text, so the typed
        // words are appended to "News" rather than replacing it.
        QTest::mouseClick(inspector->txtDescription, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), inspector->txtDescription);
        QTest::keyClicks(inspector->txtDescription, QStringLiteral(" at noon"));
        for (const QString& answer : c.answers)
            ui.buttonAnswers.enqueue(answer);

        switch (c.way) {
        case Way::Menu:
            win.menuBar()->findChild<QAction*>(QStringLiteral("FileQuit"))->trigger();
            break;
        case Way::Shortcut:
            // Sent to the field being edited, not to the window: the shortcut must work while the
            // text field has the focus.
            QTest::keyClick(inspector->txtDescription, Qt::Key_Q, Qt::ControlModifier);
            break;
        case Way::CloseBox:
            EXPECT_EQ(win.close(), c.quits);
            break;
        }
        EXPECT_EQ(ui.messageTexts(), c.asked);
        EXPECT_EQ(App::instance().requestedExit.has_value(), c.quits);
        EXPECT_EQ(win.clock().rows().cell(0, SegmentRow::Description), c.description);
        if (!c.quits) {
            EXPECT_TRUE(win.isVisible());
            // It must be the same inspector object with the typed text still in it, not one
            // rebuilt from the row; after Cancel the row still says "News".
            ASSERT_EQ(win.conSidePanel(), inspector);
            EXPECT_EQ(inspector->txtDescription->text(), QStringLiteral("News at noon"));
        }
    }
}

TEST_F(MainWindowTest, ClosingACleanClockQuitsWithoutAQuestion) {
    EXPECT_TRUE(window().close());
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(App::instance().requestedExit, 0);
}

TEST_F(MainWindowTest, DragReorderRecalculatesOnceAfterTheTimer) {
    frmMain& win = window();
    ClockState& clock = win.clock();
    clock.takeDocument({.rows = {SegmentRow::ofDuration(60), SegmentRow::ofDuration(120)}});
    ASSERT_EQ(clock.rows().cell(1, SegmentRow::StartTime), "01:00");
    // Moves the 60 and 120 second rows to the order 120, 60. The start times are worked out only
    // when the edit timer fires, so the 60 second row first keeps its old "00:00" and then gets
    // "02:00", the length of the row now before it.
    ASSERT_TRUE(SegmentListClicks::dragCard(1, 0));
    EXPECT_EQ(clock.rows().row(0).durationSeconds(), 120.0);
    EXPECT_TRUE(clock.isDirty());
    EXPECT_TRUE(win.tmrEdit()->isActive());
    EXPECT_TRUE(win.tmrEdit()->isSingleShot());
    EXPECT_EQ(clock.rows().cell(1, SegmentRow::StartTime), "00:00"); // moved, not yet recalculated
    // Waits for the single shot to fire instead of sleeping for a fixed time; once the timer is
    // inactive, the recalculation has run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !win.tmrEdit()->isActive(); }));
    EXPECT_EQ(clock.rows().cell(1, SegmentRow::StartTime), "02:00");
}

TEST_F(MainWindowTest, ToolbarButtonsInTheirOrder) {
    struct Button {
        const char* name;
        const char* caption;
        const char* helpTag;
    };
    // The table follows the toolbar's item numbers, since the loop uses one index for the table,
    // item(), itemName() and the order of the actions.
    const Button buttons[tbNew::ItemCount] = {
        {"tbNew", "New Clock", "Create a new clock"},
        {"tbOpen", "Open Clock", "Open an existing clock file"},
        {"tbSave", "Save Clock", "Save the clock to disk"},
        {"tbAdd", "Add Item", "Add an item to the clock"},
        {"tbEdit", "Edit Item", "Edit the selected clock item"},
        {"tbDelete", "Delete Item", "Delete the selected clock item"},
        {"tbInsert", "Insert", "Insert a clock item at the selected position"},
        {"tbCopy", "Copy Item", "Copy the selected item to the bottom of the clock list"},
        {"tbPictureAdd", "Add Logo", "add Logo to Clock"},
        {"tbProperties", "Properties",
         "Edit clock properties such as PDF fonts, orientation and name."},
        {"tbPDF", "Create PDF", "Create the PDF of the clock"},
    };
    // A toolbar without a window has every item enabled; it is the window that switches off the
    // items that need a clock.
    tbNew toolbar;
    ASSERT_EQ(toolbar.actions().size(), tbNew::ItemCount);
    for (int i = 0; i < tbNew::ItemCount; ++i) {
        SCOPED_TRACE(buttons[i].name);
        QAction* item = toolbar.item(i);
        EXPECT_EQ(toolbar.actions().at(i), item);
        EXPECT_EQ(item->objectName(), buttons[i].name);
        EXPECT_EQ(tbNew::itemName(i), buttons[i].name);
        EXPECT_EQ(item->text(), buttons[i].caption);
        EXPECT_EQ(item->toolTip(), buttons[i].helpTag);
        EXPECT_TRUE(item->isEnabled());
        // Only the PDF button opens a menu; the others act directly.
        EXPECT_EQ(item->menu() != nullptr, i == tbNew::tbPDF);
    }
    expectToolbarPictures(&toolbar, LightPictures);
    ASSERT_EQ(toolbar.item(tbNew::tbPDF)->menu(), toolbar.pdfMenu());
    QStringList menuItems;
    for (QAction* a : toolbar.pdfMenu()->actions())
        menuItems.append(a->text());
    EXPECT_EQ(menuItems,
              QStringList({"Export PDF (With Annotations)", "Export PDF (No Annotations)"}));
}

TEST_F(MainWindowTest, AtStartUpOnlyTheButtonsThatNeedNoClockAreEnabled) {
    frmMain& win = window();
    const auto enabledButtons = [&] {
        QStringList names;
        for (QAction* button : win.tbMain1()->actions())
            if (button->isEnabled())
                names.append(button->objectName());
        return names;
    };
    EXPECT_EQ(enabledButtons(), QStringList({"tbNew", "tbOpen", "tbAdd", "tbProperties"}));
    // An accepted document enables all eleven buttons even when it has no rows. hideWhenEmpty()
    // then brings back the four of the opening state.
    win.clock().takeDocument({});
    EXPECT_EQ(enabledButtons().size(), tbNew::ItemCount);
    win.clock().hideWhenEmpty();
    EXPECT_EQ(enabledButtons(), QStringList({"tbNew", "tbOpen", "tbAdd", "tbProperties"}));
}

TEST_F(MainWindowTest, TheClockNeverTouchesTheButtonsThatNeedNoClock) {
    frmMain& win = window();
    // Add is switched off by hand as a marker: if any of the calls below set this button, it would
    // come back on. The other three are left enabled to show that nothing switches them off
    // either.
    win.tbMain1()->item(tbNew::tbAdd)->setEnabled(false);
    win.clock().takeDocument({});
    win.clock().hideWhenEmpty();
    win.clock().startNewClock(win.clock().newClockProperties(0));
    EXPECT_FALSE(win.tbMain1()->item(tbNew::tbAdd)->isEnabled());
    for (int item : {tbNew::tbNewClock, tbNew::tbOpen, tbNew::tbProperties})
        EXPECT_TRUE(win.tbMain1()->item(item)->isEnabled()) << item;
}

// The toolbar and the title follow the clock, whatever edit changed it.
TEST_F(MainWindowTest, TheToolbarAndTheTitleFollowTheClock) {
    frmMain& win = window();
    ClockState& clock = win.clock();
    const auto enabled = [&win](int item) {
        return win.tbMain1()->item(item)->isEnabled();
    };
    const auto clockButtons = [&] {
        int count = 0;
        for (int item : tbNew::ClockDependentItems)
            count += enabled(item) ? 1 : 0;
        return count;
    };
    clock.takeDocument({.name = QStringLiteral("Morning"), .rows = {SegmentRow::ofDuration(60)}},
                       QStringLiteral("/nowhere/morning.clock"));
    // Seven of the eleven items depend on the clock; the other four are New, Open, Add and
    // Properties.
    EXPECT_EQ(clockButtons(), 7);
    EXPECT_EQ(win.windowTitle(), "Quarnix - morning.clock");
    ClockEdits::makeDirty(clock);
    EXPECT_EQ(win.windowTitle(), "Quarnix - morning.clock:*");
    // Removing the last row leaves an empty clock, so its seven buttons go off, but the removal is
    // itself an unsaved change and the star stays in the title.
    clock.removeSegment(0);
    EXPECT_EQ(clockButtons(), 0);
    EXPECT_EQ(win.windowTitle(), "Quarnix - morning.clock:*");
    clock.offerLogo();
    // Offering a logo enables the logo button alone; the first added row then brings the other six
    // back.
    EXPECT_EQ(clockButtons(), 1);
    EXPECT_TRUE(enabled(tbNew::tbPictureAdd));
    ASSERT_FALSE(clock.addSegment(SegmentRow::ofDuration(60), false));
    EXPECT_EQ(clockButtons(), 7);
    // A new clock has no file and no changes, so the title loses both the name and the star, and
    // of the seven buttons only the logo's stays on.
    clock.startNewClock(clock.newClockProperties(0));
    EXPECT_EQ(clockButtons(), 1);
    EXPECT_TRUE(enabled(tbNew::tbPictureAdd));
    EXPECT_EQ(win.windowTitle(), "Quarnix");
}

} // namespace
