// The main window on the screen it opens on: the designed size where it has room, else as large
// as the screen's available area takes, with the inspector's buttons and the status line on it.
// The same tests run again on a laptop's screen of 1366 x 768 and on one of 1024 x 768.
#include "app/frmMain.h"
#include "editing/contInspector.h"
#include "settings/frmPreferences.h"
#include "support/MainWindowFixture.h"
#include "support/QtPrinters.h"
#include "support/RunAgain.h"
#include "support/SegmentListClicks.h"
#include "ui-kit/EventCanvas.h"
#include "ui-kit/ScreenFit.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

QRect onScreen(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

std::string text(const QRect& r) {
    return testing::PrintToString(r);
}

class MainWindowOnItsScreen : public MainWindowFixture {
protected:
    static frmMain& window() { return frmMain::instance(); }
    static QRect available() { return window().screen()->availableGeometry(); }

    // The window, frame and all, lies on the screen; so do the status line and, when shown,
    // the inspector's close box and buttons, whole and in the window's content.
    static void expectAllOnScreen() {
        frmMain& win = window();
        const QRect content = onScreen(win.contentArea());
        EXPECT_TRUE(available().contains(win.frameGeometry()))
            << text(win.frameGeometry()) << " on " << text(available());
        EXPECT_TRUE(available().contains(onScreen(win.StatusBar())))
            << "the status line, its right end too";
        if (const contInspector* inspector = win.conSidePanel()) {
            const QWidget* controls[] = {inspector->lblClose, inspector->btnUpdate,
                                         inspector->btnCancel};
            for (const QWidget* control : controls) {
                SCOPED_TRACE(control->objectName().toStdString());
                EXPECT_TRUE(control->isVisible());
                EXPECT_TRUE(onScreen(inspector).contains(onScreen(control)))
                    << text(onScreen(control)) << " in " << text(onScreen(inspector));
                EXPECT_TRUE(content.contains(onScreen(control)))
                    << text(onScreen(control)) << " in " << text(content);
            }
            EXPECT_LE(onScreen(inspector).bottom(), onScreen(win.StatusBar()).top())
                << "the status line stays in sight";
        }
    }
};

TEST_F(MainWindowOnItsScreen, OpensOnItWithTheInspectorsButtonsInSight) {
    frmMain& win = window();
    std::printf("on a screen of %dx%d\n", win.screen()->size().width(),
                win.screen()->size().height());
    const QSize chrome = win.frameGeometry().size() - win.contentArea()->size();
    const QSize room = available().size() - chrome;
    EXPECT_EQ(win.contentArea()->size(),
              frmMain::DesignSize.boundedTo(room).expandedTo(frmMain::MinimumSize));
    expectAllOnScreen();

    win.clock().takeDocument({.name = QStringLiteral("News"),
                              .rows = {SegmentRow::ofDuration(600), SegmentRow::ofDuration(600)}});
    SegmentListClicks::clickCard(1);
    ASSERT_NE(win.conSidePanel(), nullptr);
    expectAllOnScreen();
    // A press on Cancel is a press the user can make: it takes the inspector down.
    const QPoint cancel = win.conSidePanel()->btnCancel->rect().center();
    QTest::mouseClick(win.conSidePanel()->btnCancel, Qt::LeftButton, {}, cancel);
    EXPECT_EQ(win.conSidePanel(), nullptr);
}

TEST_F(MainWindowOnItsScreen, ResetWindowsKeepsItOnIt) {
    frmMain& win = window();
    QTimer::singleShot(0, [] {
        frmPreferences& preferences = frmPreferences::instance();
        preferences.btnReset->click();
        preferences.reject();
    });
    win.EditPreferences();
    expectAllOnScreen();
    // The canvas keeps the margins it has in a fresh window, beside the list and the logo.
    const QRect content(QPoint(0, 0), win.contentArea()->size());
    EXPECT_EQ(win.Canvas1()->geometry(), content.adjusted(316, 21, -16, -30));
    // Where the screen has room, the window is where the reset puts it.
    const QSize chrome = win.frameGeometry().size() - win.contentArea()->size();
    if (available().contains(
            QRect(120, 120, 920, 650).adjusted(0, 0, chrome.width(), chrome.height()))) {
        EXPECT_EQ(win.geometry().topLeft(), QPoint(120, 120));
        EXPECT_EQ(win.contentArea()->size(), QSize(920, 650));
    }
}

// Reset Windows from maximised or full screen, then maximised or full screen again at once, as a
// user may: the window takes that state whole. The fit Reset Windows leaves until the window is
// framed anew is dropped, so that no frame reported on the way can undo the new state; and the
// place Reset Windows gives at once is the one it gives a normal window, whose frame it counts,
// not that of the state the window leaves (a full-screen window has none).
TEST_F(MainWindowOnItsScreen, MaximisedOrFullScreenAtOnceAfterResetWindowsStaysSo) {
    frmMain& win = window();
    // Presses Reset Windows in Preferences, then runs `then` before any event is handled.
    const auto resetWindows = [&win](const std::function<void()>& then) {
        QTimer::singleShot(0, [&then] {
            frmPreferences& preferences = frmPreferences::instance();
            preferences.btnReset->click();
            then();
            preferences.reject();
        });
        win.EditPreferences();
    };
    QRect resetPlace;
    resetWindows([&] { resetPlace = win.geometry(); });

    using Show = void (QWidget::*)();
    const struct {
        const char* name;
        Show from;
        Show to;
        Qt::WindowState state;
    } cases[] = {
        {"maximised, then maximised", &QWidget::showMaximized, &QWidget::showMaximized,
         Qt::WindowMaximized},
        {"maximised, then full screen", &QWidget::showMaximized, &QWidget::showFullScreen,
         Qt::WindowFullScreen},
        {"full screen, then maximised", &QWidget::showFullScreen, &QWidget::showMaximized,
         Qt::WindowMaximized},
        {"full screen, then full screen", &QWidget::showFullScreen, &QWidget::showFullScreen,
         Qt::WindowFullScreen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        win.showNormal();
        ASSERT_TRUE(QTest::qWaitFor([&] { return win.windowState() == Qt::WindowNoState; }));
        (win.*c.from)();
        ASSERT_TRUE(QTest::qWaitFor([&] { return (win.windowState() & ~Qt::WindowActive) != 0; }));

        bool pendingAfterReset = false;
        bool pendingAfterState = true;
        QRect placed;
        resetWindows([&] {
            pendingAfterReset = win.fitPending();
            placed = win.geometry();
            (win.*c.to)();
            pendingAfterState = win.fitPending();
        });
        EXPECT_TRUE(pendingAfterReset) << "the window is not framed anew yet";
        EXPECT_FALSE(pendingAfterState);
        EXPECT_EQ(placed, resetPlace);

        const QRect whole =
            c.state == Qt::WindowFullScreen ? win.screen()->geometry() : available();
        const auto taken = [&] {
            return (win.windowState() & c.state) && win.frameGeometry() == whole;
        };
        EXPECT_TRUE(QTest::qWaitFor(taken)) << text(win.frameGeometry()) << " in " << text(whole);
        QTest::qWait(50);
        EXPECT_TRUE(taken()) << text(win.frameGeometry()) << " in " << text(whole);
    }
    win.showNormal();
}

// The same, on screens smaller than the window's design.
TEST(MainWindowOnSmallScreens, FitsEachWithTheInspectorsButtonsInSight) {
    RunAgain::expectPassingOnSmallScreens(
        QStringLiteral("MainWindowOnItsScreen.*"), [](const char* screen, const QString& output) {
            EXPECT_TRUE(output.contains(QLatin1String(qstrcmp(screen, "laptop") == 0
                                                          ? "on a screen of 1366x768"
                                                          : "on a screen of 1024x768")))
                << output.toStdString();
        });
}

} // namespace
