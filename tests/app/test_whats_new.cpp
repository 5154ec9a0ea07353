// The What's New window: its page, the box that stops it for this build, and its start-up rule.
#include "app/App.h"
#include "app/dlgNew.h"
#include "app/frmMain.h"
#include "preferences/Preferences.h"
#include "support/FakeUiServices.h"
#include "support/HangGuard.h"
#include "support/HostilePages.h"
#include "support/LocalPictureProbe.h"
#include "support/LookContrast.h"
#include "support/ScopedPreferenceStore.h"
#include "support/WholeText.h"
#include "ui-kit/ModalWindows.h"

#include "support/QtPrinters.h"
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

// The preference that holds the build for which the user turned the window off; these tests run as
// build 377.
const QString Key = QStringLiteral("NewVersionCheck");

// Replaces what the window reaches outside itself: pages come from a file, preferences from
// memory, and modal dialogs go to a runner that returns instead of waiting for a user. The page
// source and the runner are static hooks that outlast a test, so TearDown has to replace them.
class WhatsNewTest : public testing::Test {
protected:
    void SetUp() override {
        Preferences::resetToInitial();
        // Pages come from a local file; the address asked for is noted.
        dlgNew::setPageSource([this](const QUrl& url, QObject*, auto deliver) {
            // Noted before the file is opened, so the request is on record even if nothing is
            // delivered. Delivery happens within the call, so no test has to wait for a page.
            requested.append(url);
            QFile page(QStringLiteral(QUARNIX_TEST_DATA "/app/whats_new.html"));
            if (page.open(QIODevice::ReadOnly))
                deliver(page.readAll());
        });
    }
    void TearDown() override {
        // instance() creates a window when there is none, so exists() is asked first. This also
        // removes a window that a test left behind.
        if (dlgNew::exists())
            delete &dlgNew::instance();
        // The runner and page source set earlier may hold a pointer to this fixture, which is
        // about to be destroyed; these replacements hold nothing.
        ModalWindows::setRunner([](QDialog&) {});
        dlgNew::setPageSource([](const QUrl&, QObject*, auto) {});
    }

    // Runs the window with `act` doing what the user does while it is shown.
    void runWith(std::function<void(dlgNew&)> act) {
        ModalWindows::setRunner([this, act](QDialog& dialog) {
            ++shown;
            dialog.show();
            // Activation is sent by hand, so the window has handled it before `act` runs, whether
            // or not the platform activates windows itself.
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(&dialog, &activate);
            // The cast is unchecked: a test using this runner must let no other kind of dialog
            // reach it.
            act(static_cast<dlgNew&>(dialog));
        });
    }

    MemoryStore store;
    // Declared after the store it refers to, and therefore destroyed before it.
    ScopedPreferenceStore storeInUse{store};
    FakeUiServices ui;
    QList<QUrl> requested;
    int shown = 0;
};

TEST_F(WhatsNewTest, APageReadsNothingItNamesFromThisComputer) {
    QTextBrowser plain;
    // Shows that the probe can detect a read at all; without this, the check on the window's
    // viewer could pass for the wrong reason.
    ASSERT_TRUE(readsLocalPicture(plain)) << "a plain viewer would read it";
    EXPECT_FALSE(readsLocalPicture(*dlgNew::instance().HTMLViewer1));
}

TEST_F(WhatsNewTest, WindowAndControls) {
    dlgNew& window = dlgNew::instance();
    EXPECT_EQ(window.windowTitle(), "What's New");
    EXPECT_EQ(window.size(), QSize(836, 576));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.menuCalled);
    EXPECT_EQ(window.HTMLViewer1->geometry(), QRect(0, 0, 836, 524));
    EXPECT_EQ(window.cbShow->geometry(), QRect(20, 536, 258, 20));
    EXPECT_EQ(window.cbShow->text(), "Do not show again (for this version).");
    EXPECT_FALSE(window.cbShow->isChecked());
    EXPECT_EQ(window.btnClose->geometry(), QRect(736, 536, 80, 20));
    EXPECT_EQ(window.btnClose->text(), "Close");
    EXPECT_TRUE(window.btnClose->isDefault());
    const QList<QWidget*> controls{window.btnClose, window.HTMLViewer1, window.cbShow};
    QList<QWidget*> focusOrder;
    QWidget* next = window.btnClose;
    // The focus chain is a ring that also holds other widgets, which are passed over. The limit of
    // 50 steps ends the walk if one of the three controls is not in it.
    for (int i = 0; i < 50 && focusOrder.size() < controls.size(); ++i) {
        if (controls.contains(next) && !focusOrder.contains(next))
            focusOrder.append(next);
        next = next->nextInFocusChain();
    }
    EXPECT_EQ(focusOrder, controls);
    delete &window;
}

// The box and the button show their whole text at system fonts of 9 to 14 points, in either
// look, and the window keeps its design at the font it was made for.
TEST_F(WhatsNewTest, EveryControlReadsWholeAtSystemFontsOf9To14Points) {
    for (const bool dark : {false, true}) {
        const LookContrast::ScopedLook look(dark);
        for (int points = 9; points <= 14; ++points) {
            SCOPED_TRACE(testing::Message() << (dark ? "dark, " : "light, ") << points << " pt");
            // Set before the window is created, so that the window is built with this font. The
            // window is deleted at the end of each round, because instance() would otherwise
            // return the one built with the previous font.
            const WholeText::ScopedApplicationFont font(WholeText::systemFontOf(points));
            dlgNew& window = dlgNew::instance();
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            WholeText::expectEveryTextWhole(&window);
            delete &window;
        }
    }
    // The scoped fonts are gone by now, so this new window is built at the original font and must
    // have its designed size.
    EXPECT_EQ(dlgNew::instance().size(), QSize(836, 576));
    EXPECT_EQ(dlgNew::instance().cbShow->geometry(), QRect(20, 536, 258, 20));
}

TEST_F(WhatsNewTest, ShowsThePageFetchedOverHttps) {
    EXPECT_EQ(dlgNew::pageUrl(), QUrl("https://www.quarnix.example/quarnix-whats-new/"));
    dlgNew& window = dlgNew::instance();
    // Creating the window is enough to request the page, and the one-element list also rules out a
    // second request.
    EXPECT_EQ(requested, QList<QUrl>{dlgNew::pageUrl()});
    EXPECT_TRUE(window.HTMLViewer1->toPlainText().contains("What's new in 3.0.2"));
    delete &window;
}

// What the window shows of a page, and that its box and Close work beside it.
struct ShownPage {
    QString text;
    bool closed = false;
    bool stored = false;
};

// Opens the window on the given page, ticks the box, presses Close and reports the outcome. An
// empty optional stands for a page that could not be loaded. The store is new for each call, so a
// tick stored by an earlier call cannot count for this one.
ShownPage showTickAndClose(const std::optional<QByteArray>& page) {
    dlgNew::setPageSource([page](const QUrl&, QObject*, auto deliver) { deliver(page); });
    MemoryStore fresh;
    ScopedPreferenceStore freshInUse(fresh);
    ShownPage shown;
    ModalWindows::setRunner([&shown](QDialog& dialog) {
        auto& window = static_cast<dlgNew&>(dialog);
        window.show();
        // Read straight after show(), without a turn of the event loop, so a page laid out later
        // would be missed.
        shown.text = window.HTMLViewer1->toPlainText();
        window.cbShow->setChecked(true);
        QTest::mouseClick(window.btnClose, Qt::LeftButton);
        shown.closed = !window.isVisible();
    });
    dlgNew::ShowModal();
    shown.stored = fresh.integerForKey(Key) == 377;
    return shown;
}

// Whatever page the web host sends, the window shows it at once and answers Close.
TEST_F(WhatsNewTest, HostilePagesLeaveItAnsweringClose) {
    const HangGuard guard(60);
    // 51,200 and 4,194,304 bytes: the large page has to give the same result as the small one.
    for (const qsizetype bytes : {50 * 1024, 4 * 1024 * 1024}) {
        SCOPED_TRACE(bytes);
        const ShownPage shown = showTickAndClose(nestedTablePage(bytes, "Deep notes"));
        EXPECT_EQ(shown.text, QStringLiteral("Deep notes"));
        EXPECT_TRUE(shown.closed);
        EXPECT_TRUE(shown.stored);
    }
}

TEST_F(WhatsNewTest, APageThatCannotBeLoadedSaysSoInOneLine) {
    // The tick must be stored and Close must work even though no page arrived.
    const ShownPage shown = showTickAndClose(std::nullopt);
    EXPECT_EQ(shown.text, WebPageViewer::loadFailureText());
    EXPECT_TRUE(shown.closed);
    EXPECT_TRUE(shown.stored);
}

TEST_F(WhatsNewTest, LinksResolveAgainstThePageAndOnlyHttpsLeavesForTheBrowser) {
    // A null second entry means nothing may open. The page's address ends in a slash, so "older/"
    // lands beneath it and "../download/" one level up, while "//elsewhere.example/page" takes
    // over its https. "#details" would resolve to an https address too, yet must not open, so
    // looking at the scheme alone is not enough.
    const std::pair<const char*, const char*> cases[] = {
        {"https://www.quarnix.example/quarnix-roadmap/",
         "https://www.quarnix.example/quarnix-roadmap/"},
        {"/quarnix-roadmap/", "https://www.quarnix.example/quarnix-roadmap/"},
        {"older/", "https://www.quarnix.example/quarnix-whats-new/older/"},
        {"../download/", "https://www.quarnix.example/download/"},
        {"//elsewhere.example/page", "https://elsewhere.example/page"},
        {"#details", nullptr},
        {"http://www.quarnix.example/", nullptr},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"mailto:support@quarnix.example", nullptr},
        {"ftp://www.quarnix.example/file", nullptr},
    };
    dlgNew& window = dlgNew::instance();
    for (const auto& [href, opened] : cases) {
        SCOPED_TRACE(href);
        ui.openedUrls.clear();
        // The viewer has no address of its own, so it reports a link as the page wrote it.
        emit window.HTMLViewer1->anchorClicked(QUrl(QString::fromLatin1(href)));
        // Comparing the whole list also catches a link that is opened twice.
        EXPECT_EQ(ui.openedUrls,
                  opened ? QList<QUrl>{QUrl(QString::fromLatin1(opened))} : QList<QUrl>{});
    }
    delete &window;
}

TEST_F(WhatsNewTest, ThePageReadsNothingFromThisComputer) {
    dlgNew& window = dlgNew::instance();
    // This is the file the fixture serves as the page, so it exists, and an invalid result means a
    // refusal and not a missing file.
    const QUrl local = QUrl::fromLocalFile(QStringLiteral(QUARNIX_TEST_DATA "/app/whats_new.html"));
    EXPECT_FALSE(window.HTMLViewer1->loadResource(QTextDocument::ImageResource, local).isValid());
    EXPECT_FALSE(
        window.HTMLViewer1->loadResource(QTextDocument::StyleSheetResource, local).isValid());
    delete &window;
}

struct StartupCase {
    const char* name;
    // Empty means the key was never written, as on a first launch.
    std::optional<qint64> stored;
    int shown;
};

// The window stays away when the stored build is 377 or higher: 376 still shows it, 377 and 378 do
// not.
TEST_F(WhatsNewTest, ShownAtOpeningUntilTurnedOffForThisBuild) {
    const StartupCase cases[] = {
        {"first launch", std::nullopt, 1},
        {"older build turned off", 376, 1},
        {"this build turned off", 377, 0},
        {"newer build turned off", 378, 0},
    };
    for (const StartupCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStore fresh;
        ScopedPreferenceStore freshInUse(fresh);
        if (c.stored)
            fresh.setIntegerValue(Key, *c.stored);
        shown = 0;
        bool boxOffered = false;
        runWith([&](dlgNew& window) { boxOffered = window.cbShow->isVisible(); });
        // Creating the main window runs the start-up rule, so the store and the runner must be in
        // place before this line.
        frmMain::instance();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(boxOffered, c.shown == 1);
        // The one write in the stored cases is the test's own setIntegerValue above; opening the
        // program must add none.
        EXPECT_EQ(fresh.writtenKeys.count(Key), c.stored ? 1 : 0);
        // The next case needs a main window that is created anew, or the start-up rule would not
        // run again.
        delete &frmMain::instance();
    }
}

// How the window is closed, and what that stores.
struct CloseCase {
    const char* name;
    bool fromMenu;
    // A wish only: the box is ticked if it is visible, which it is not when the window comes from
    // the menu.
    bool tick;
    std::function<void(dlgNew&)> close;
    bool stores;
};

TEST_F(WhatsNewTest, CloseStoresTheBuildOnlyWhenTheBoxIsTicked) {
    const auto pressClose = [](dlgNew& w) {
        QTest::mouseClick(w.btnClose, Qt::LeftButton);
    };
    const CloseCase cases[] = {
        {"ticked, Close", false, true, pressClose, true},
        {"ticked, Return", false, true,
         [](dlgNew& w) {
             // The key is sent to the window and not to the button, so this covers the way from
             // Return to Close through the dialog.
             w.btnClose->setFocus();
             QTest::keyClick(&w, Qt::Key_Return);
         },
         true},
        {"unticked, Close", false, false, pressClose, false},
        {"ticked, title bar close", false, true, [](dlgNew& w) { w.close(); }, false},
        {"from the menu", true, true, pressClose, false},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStore fresh;
        ScopedPreferenceStore freshInUse(fresh);
        bool closed = false;
        runWith([&](dlgNew& window) {
            if (c.tick && window.cbShow->isVisible())
                window.cbShow->setChecked(true);
            c.close(window);
            // Taken inside the runner, because the window no longer exists once ShowModal has
            // returned.
            closed = !window.isVisible();
        });
        if (c.fromMenu)
            dlgNew::ShowModal(true);
        else
            dlgNew::ShowModal();
        EXPECT_TRUE(closed);
        EXPECT_EQ(fresh.contains(Key), c.stores);
        if (c.stores) {
            EXPECT_EQ(fresh.integerForKey(Key), 377);
            // Exactly one write, and no other preference touched.
            EXPECT_EQ(fresh.writtenKeys, QStringList{Key});
        }
        EXPECT_FALSE(dlgNew::exists());
    }
}

TEST_F(WhatsNewTest, FromTheMenuTheBoxIsHiddenAndUnticked) {
    dlgNew& window = dlgNew::instance();
    // Ticked beforehand, so that an unticked box afterwards can only be the work of the
    // activation.
    window.cbShow->setChecked(true);
    window.menuCalled = true;
    window.show();
    window.Event_Activate();
    EXPECT_FALSE(window.cbShow->isVisible());
    EXPECT_FALSE(window.cbShow->isChecked());
    delete &window;
}

TEST_F(WhatsNewTest, AtStartUpATickSurvivesReactivation) {
    dlgNew& window = dlgNew::instance();
    window.show();
    window.Event_Activate();
    window.cbShow->setChecked(true);
    // A second activation, as when the user comes back from another window, must not reset the box
    // the way the menu case does.
    window.Event_Activate();
    EXPECT_TRUE(window.cbShow->isVisible());
    EXPECT_TRUE(window.cbShow->isChecked());
    delete &window;
}

// QDialog closes on Escape by default, so the window has to keep that key from taking effect.
TEST_F(WhatsNewTest, EscapeDoesNotCloseIt) {
    dlgNew& window = dlgNew::instance();
    window.show();
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    delete &window;
}

} // namespace
