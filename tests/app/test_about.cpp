// The About window: its texts and controls, and closing on any key or mouse press.
#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/frmMain.h"
#include "app/winSplash.h"
#include "preferences/Preferences.h"
#include "support/FakeUiServices.h"
#include "ui-kit/ModalWindows.h"

#include "support/QtPrinters.h"
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QTest>

#include "support/MainWindowFixture.h"

#include <gtest/gtest.h>

namespace {

// The About window is one shared object that tests reach through instanceFor() or the menu
// command, so whatever a test leaves behind is deleted before the fixture takes down the rest.
class AboutTest : public MainWindowFixture {
protected:
    void TearDown() override {
        // exists() is asked first, so instance() is not called once a test's window is already
        // gone; deleting a null pointer does nothing.
        delete (winSplash::exists() ? &winSplash::instance() : nullptr);
        MainWindowFixture::TearDown();
    }
};

TEST_F(AboutTest, WindowAndControls) {
    winSplash& about = winSplash::instanceFor(&frmMain::instance());
    EXPECT_EQ(about.windowTitle(), "Quarnix");
    EXPECT_EQ(about.size(), QSize(320, 250));
    EXPECT_EQ(about.minimumSize(), QSize(64, 64));
    EXPECT_TRUE(about.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(about.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(about.Canvas1->geometry(), QRect(10, 20, 300, 100));
    EXPECT_EQ(about.Canvas1->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(about.txtName->geometry(), QRect(20, 140, 280, 20));
    EXPECT_EQ(about.txtBuild->geometry(), QRect(20, 160, 280, 20));
    EXPECT_EQ(about.txtName->text(), "Quarnix V3.0.2");
    EXPECT_EQ(about.txtBuild->text(), "Build 377");
    EXPECT_EQ(about.txtName->alignment(), Qt::AlignCenter);
    // Growing the window must not move or stretch the label: its rectangle is the same as before.
    about.resize(600, 500);
    EXPECT_EQ(about.txtBuild->geometry(), QRect(20, 160, 280, 20));
}

TEST_F(AboutTest, LogoIsDrawnAtItsOwnSizeFromTheCorner) {
    winSplash& about = winSplash::instanceFor(&frmMain::instance());
    const QImage shot = about.Canvas1->grab().toImage();
    // A grabbed picture is measured in device pixels: at a ratio of 2 it is 600 by 200 for the
    // same 300 by 100 canvas.
    EXPECT_EQ(shot.size(), QSize(300, 100) * shot.devicePixelRatio());
    bool painted = false;
    // One pixel that is not fully transparent is enough, and both loops stop at it.
    for (int y = 0; y < shot.height() && !painted; ++y)
        for (int x = 0; x < shot.width() && !painted; ++x)
            painted = qAlpha(shot.pixel(x, y)) != 0;
    EXPECT_TRUE(painted);
}

// Each way of dismissing the window, from the About command.
struct DismissCase {
    const char* name;
    // Receives the open dialog. The cases that press on a child cast it to winSplash to reach the
    // logo or the label, since a press that lands on a child has to close the window too.
    std::function<void(QWidget&)> press;
};

TEST_F(AboutTest, AnyKeyOrMousePressClosesItAndBringsTheMainWindowForward) {
    const DismissCase cases[] = {
        {"Return",
         [](QWidget& w) {
             QTest::keyClick(&w, Qt::Key_Return);
         }},
        {"Escape",
         [](QWidget& w) {
             QTest::keyClick(&w, Qt::Key_Escape);
         }},
        {"letter",
         [](QWidget& w) {
             QTest::keyClick(&w, Qt::Key_Q);
         }},
        {"mouse on the logo",
         [](QWidget& w) {
             QTest::mouseClick(static_cast<winSplash&>(w).Canvas1, Qt::LeftButton, {}, {5, 5});
         }},
        {"mouse on a label",
         [](QWidget& w) {
             QTest::mouseClick(static_cast<winSplash&>(w).txtName, Qt::LeftButton, {}, {5, 5});
         }},
        {"mouse on the window",
         [](QWidget& w) {
             QTest::mouseClick(&w, Qt::LeftButton);
         }},
    };
    frmMain& main = frmMain::instance();
    for (const DismissCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Hidden before each case, so that its being visible afterwards can be put down to the
        // dismissal.
        main.hide();
        QStringList texts;
        // Starts as true, so that a command which never reaches the runner fails the test instead
        // of passing unnoticed.
        bool stillOpen = true;
        // Takes the place of the modal loop: it shows the dialog, presses and returns, so
        // trigger() comes back without a user. The texts and the visibility are noted in here
        // because the window no longer exists once the command has returned.
        ModalWindows::setRunner([&](QDialog& dialog) {
            auto& about = static_cast<winSplash&>(dialog);
            dialog.show();
            texts = {about.txtName->text(), about.txtBuild->text()};
            c.press(dialog);
            stillOpen = dialog.isVisible();
        });
        main.menuBar1()->item(QStringLiteral("mnuAbout2"))->trigger();
        EXPECT_EQ(texts, QStringList({"Quarnix V3.0.2", "Build 377"}));
        EXPECT_FALSE(stillOpen);
        EXPECT_TRUE(main.isVisible());
        EXPECT_FALSE(winSplash::exists());
    }
}

// A key that is only a modifier leaves the window open, so that the window manager's own
// Alt+F4 and the like never reach the main window behind it; the key that follows still closes.
TEST_F(AboutTest, AModifierKeyAloneLeavesItOpen) {
    const Qt::Key modifiers[] = {
        Qt::Key_Alt,     Qt::Key_AltGr,   Qt::Key_Shift,   Qt::Key_Control, Qt::Key_Meta,
        Qt::Key_Super_L, Qt::Key_Super_R, Qt::Key_Hyper_L, Qt::Key_Hyper_R, Qt::Key_Mode_switch};
    QWidget handed;
    winSplash& about = winSplash::instanceFor(&handed);
    about.show();
    for (Qt::Key key : modifiers) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        QTest::sendKeyEvent(QTest::Press, &about, key, QString(), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, &about, key, QString(), Qt::NoModifier);
        EXPECT_TRUE(about.isVisible());
    }
    QTest::keyClick(&about, Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(about.isVisible()) << "a key pressed with a modifier held still closes it";
}

// Each handler closes the window, brings forward the window it was handed and reports the
// event as not handled.
TEST_F(AboutTest, HandlersReportTheEventAsNotHandled) {
    // A plain widget in place of the main window: what comes forward must be the window handed to
    // instanceFor(), whichever it is.
    QWidget handed;
    winSplash& about = winSplash::instanceFor(&handed);
    about.show();
    EXPECT_FALSE(about.Event_KeyDown(QStringLiteral("a")));
    EXPECT_FALSE(about.isVisible());
    EXPECT_TRUE(handed.isVisible());
    // Hidden again, and the About window reopened, so that the mouse handler is judged from the
    // same start as the key handler.
    handed.hide();
    about.show();
    EXPECT_FALSE(about.Event_MouseDown(5, 5));
    EXPECT_FALSE(about.isVisible());
    EXPECT_TRUE(handed.isVisible());
}

} // namespace
