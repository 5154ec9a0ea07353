// The "Software Update" window: its offer, its choices and the installer download against a
// real HTTPS server, down to the file handed to the system and the quit, and the messages of a
// failed download.
#include "UpdateFixture.h"
#include "app/frmMain.h"
#include "support/HangGuard.h"
#include "support/HostilePages.h"
#include "support/LocalPictureProbe.h"
#include "ui-kit/Appearance.h"
#include "ui-kit/TextColours.h"
#include "update/InstallerFile.h"
#include "update/Transfer.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextBrowser>
#include <gtest/gtest-spi.h>
#include <optional>

namespace {

using UpdateWindowTest = UpdateFixture;

// The system's temporary folder is `folder` while this lives.
class ScopedTemporaryFolder {
public:
    // The old value is read in the initialiser, before the body overwrites the variable.
    // encodeName() turns the path into the bytes the file system uses.
    explicit ScopedTemporaryFolder(const QString& folder) : previous(qgetenv("TMPDIR")) {
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    // A null value means the variable was not set, so it is removed again instead of being left
    // behind as an empty one. Being a destructor, this also runs when an ASSERT leaves the test
    // early.
    ~ScopedTemporaryFolder() {
        if (previous.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", previous);
    }

private:
    QByteArray previous;
};

// 18 + 20000 + 4 = 20022 bytes. The length cases below add to and subtract from this size, and the
// readable beginning is what the log is searched for to show that no body bytes were written
// there.
const QByteArray Installer = QByteArray("QUARNIX-INSTALLER-") + QByteArray(20000, 'q') + "-END";

// The whole way: the feed fetched, the window shown, the notes fetched into it.
TEST_F(UpdateWindowTest, OffersTheNewVersionWithItsNotes) {
    serveFeed("3.1");
    checkNow();
    expect("the update window", [] { return UpdateWindow::exists(); });
    UpdateWindow& window = UpdateWindow::instance();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Software Update");
    // GrowsWithTheWindow takes this size as its starting point: its 800 by 500 is 200 wider and
    // 100 higher.
    EXPECT_EQ(window.size(), QSize(600, 400));
    EXPECT_EQ(window.Info1->text(), "A new version of Quarnix is available!");
    EXPECT_EQ(window.Info2->text(), QString::fromUtf8("Quarnix 3.1 is now available\u2014you have "
                                                      "3.0.2. Would you like to download it now?"));
    EXPECT_TRUE(window.Info1->font().bold());
    EXPECT_EQ(window.ReleaseNotesLabel->text(), "Release notes:");
    for (QPushButton* button : {window.InstallButton, window.LaterButton, window.SkipButton})
        EXPECT_TRUE(button->isVisible()) << button->objectName().toStdString();
    EXPECT_EQ(window.InstallButton->text(), "Install Update");
    EXPECT_EQ(window.LaterButton->text(), "Remind Me Later");
    EXPECT_EQ(window.SkipButton->text(), "Skip This Version");
    EXPECT_FALSE(window.bar->isVisible());
    EXPECT_FALSE(window.CancelButton->isVisible());
    // The progress bar and Cancel are still hidden but already lie on the row of the three
    // choices, whose place they take once a download starts.
    EXPECT_EQ(window.bar->y(), window.SkipButton->y());
    EXPECT_EQ(window.CancelButton->y(), window.SkipButton->y());
    ASSERT_TRUE(waitFor("the release notes", [&window] {
        return window.web->toPlainText().contains("Faster clocks.");
    }));
    // The whole list is compared, in order: the feed first, then the notes it names. A request for
    // the installer before the user has chosen would show up here as a third entry.
    EXPECT_EQ(server.requestedPaths,
              (QList<QByteArray>{"/app-updates/appcast.xml", "/notes.html"}));
    // The offered version is stored as soon as the window is up, before any choice. What the
    // choices then do to it is checked in ChoicesAndKeys.
    EXPECT_EQ(store.value(QStringLiteral("LastUpdateVersion")).toString(), "3.1");
}

// The version comes from the feed: it is shown as written, never read as markup. A version is
// short: the picture is named from the folder the program runs in.
TEST_F(UpdateWindowTest, TheFeedsVersionIsShownAsPlainText) {
    const RedPictureFile picture({300, 12});
    const QString runningIn = QDir::currentPath();
    // The version names red.png without a folder, so the picture can only be found if the program
    // runs in the folder that holds it. Without this step the labels would show no red even if
    // they did read markup.
    ASSERT_TRUE(QDir::setCurrent(picture.folder.path()));
    // Declared after the picture, so it runs first at the end: the program has left the folder
    // before that folder is removed.
    const auto restore = qScopeGuard([&runningIn] { QDir::setCurrent(runningIn); });
    const QString version = QStringLiteral("3.1<br><img src=red.png>");
    // Escaped for the feed's own markup, so that < travels as &lt; and the parsed version is again
    // the text with its tags.
    serveFeed(version.toHtmlEscaped().toUtf8());
    UpdateWindow& window = offered();
    EXPECT_EQ(window.Info2->text(),
              QStringLiteral("Quarnix %1 is now available\u2014you have 3.0.2. Would you like to "
                             "download it now?")
                  .arg(version));
    // Checked in two ways. The pixels show what is drawn now; the text format also covers labels
    // that hold no markup today, since a QLabel left at its default guesses from the text whether
    // it is rich text.
    for (QLabel* label : {window.Info1, window.Info2, window.ReleaseNotesLabel}) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_FALSE(showsRed(label->grab().toImage()))
            << "the picture the version names was drawn";
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
}

// The longest version a release may carry leaves the whole offer readable: the running version
// and the question after it too.
TEST_F(UpdateWindowTest, TheLongestVersionLeavesTheWholeOfferReadable) {
    // One digit and MaximumVersionLength - 1 letters make exactly the longest version allowed. The
    // leading 4 makes it newer than 3.0.2, and W is among the widest letters, so the text needs
    // about as much room as it ever can.
    serveFeed("4" + QByteArray(UpdateFeed::MaximumVersionLength - 1, 'W'));
    const QLabel* offer = offered().Info2;
    EXPECT_TRUE(offer->text().endsWith(
        QStringLiteral("available\u2014you have 3.0.2. Would you like to download it now?")));
    // heightForWidth() is the height the wrapped text needs at the label's present width. If it
    // were more than the label's height, the last lines, with the question, would be cut off.
    EXPECT_LE(offer->heightForWidth(offer->width()), offer->height());
}

// The palette of the desktop's light or dark look, as the platform gives it.
QPalette lookPalette(bool dark) {
    // Starts from the application's present palette, so the roles not set below keep their
    // colours.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, dark ? QColor(0x32, 0x32, 0x32) : QColor(0xEF, 0xEF, 0xEF));
    palette.setColor(QPalette::WindowText, dark ? QColor(0xF0, 0xF0, 0xF0) : QColor(Qt::black));
    palette.setColor(QPalette::Base, dark ? QColor(0x24, 0x24, 0x24) : QColor(Qt::white));
    palette.setColor(QPalette::Text, dark ? QColor(Qt::white) : QColor(Qt::black));
    return palette;
}

// The window's texts stand out on its background in the dark look as in the light one, where
// they stay black; a switch while the window is open is followed.
TEST_F(UpdateWindowTest, ItsTextsStandOutInBothLooks) {
    // The palette is saved when the object is made, before the first setLook(), and put back on
    // every way out, a failed ASSERT included, so that later tests do not inherit a forced look.
    struct Restore {
        QPalette saved = QApplication::palette();
        ~Restore() {
            QApplication::setPalette(saved);
            Appearance::force(std::nullopt);
        }
    } restore;
    // Sets both sources of the look, the forced appearance and the application's palette, then
    // lets pending events run so that the window has taken the change before it is grabbed.
    const auto setLook = [](bool dark) {
        Appearance::force(dark);
        QApplication::setPalette(lookPalette(dark));
        QCoreApplication::processEvents();
    };
    serveFeed("3.1");
    for (const bool openedDark : {true, false}) {
        setLook(openedDark);
        UpdateWindow& window = offered();
        // The first round keeps the look the window was opened in, the second switches it while
        // the window is open. With the outer loop that makes four combinations: dark then light,
        // and light then dark.
        for (const bool dark : {openedDark, !openedDark}) {
            SCOPED_TRACE(std::string(openedDark ? "opened dark" : "opened light") +
                         (dark ? ", dark" : ", light"));
            setLook(dark);
            const QImage shown = window.grab().toImage();
            // A point near the corner, outside the labels. The comparison that follows confirms
            // that it is plain window background, which the contrasts are then measured against.
            const QColor background = shown.pixelColor(5, 5);
            EXPECT_EQ(background, lookPalette(dark).color(QPalette::Window));
            for (QLabel* label : {window.Info1, window.Info2, window.ReleaseNotesLabel}) {
                SCOPED_TRACE(label->objectName().toStdString());
                // foregroundRole() names the palette role the label really draws with, so a label
                // that was given another role is judged by its true colour.
                const QColor text = label->palette().color(label->foregroundRole());
                if (!dark) {
                    EXPECT_EQ(text, QColor(Qt::black)) << "the light look is as it was";
                }
                EXPECT_GE(TextColours::contrast(text, background), 7.0)
                    << text.name().toStdString();
                // And on the screen: the strongest pixel of the label's text.
                double strongest = 1;
                // The label's geometry is used directly as pixel positions in the grabbed image.
                // That holds for labels placed directly in the window and an image with one pixel
                // per unit. The edges of letters are blended with the background, so the strongest
                // pixel is taken, not an average.
                const QRect area = label->geometry();
                for (int y = area.top(); y <= area.bottom(); ++y)
                    for (int x = area.left(); x <= area.right(); ++x)
                        strongest = std::max(
                            strongest, TextColours::contrast(shown.pixelColor(x, y), background));
                EXPECT_GE(strongest, 7.0);
            }
        }
        window.close();
        // The window goes away through the event loop, not within close(). The next round must not
        // ask for an offer while this one still exists, and `window` must not be used after this.
        ASSERT_TRUE(waitFor("the update window to close", [] { return !UpdateWindow::exists(); }));
    }
}

// The window goes from 600 by 400 to 800 by 500. The notes take up the whole gain, while the
// bottom row moves down and stays 20 from the lower edge: 460 + 20 = 480 of 500.
TEST_F(UpdateWindowTest, GrowsWithTheWindow) {
    serveFeed("3.1");
    UpdateWindow& window = offered();
    window.InstallButton->click(); // the download view's controls are placed too
    window.resize(800, 500);
    const QSize grown(200, 100);
    // 560 + 200 by 238 + 100 gives 760 by 338. From y 110 the notes therefore end at 448, which
    // leaves 12 above the row at 460.
    EXPECT_EQ(window.web->geometry(), QRect(QPoint(20, 110), QSize(560, 238) + grown));
    EXPECT_EQ(window.Info2->width(), 560 + grown.width());
    EXPECT_EQ(window.InstallButton->geometry(), QRect(602, 460, 178, 20));
    EXPECT_EQ(window.SkipButton->geometry(), QRect(226, 460, 202, 20));
    // The bar spans 20 to 618 and Cancel 630 to 780, so together they fill the width between the
    // margins of 20 with a gap of 12.
    EXPECT_EQ(window.bar->geometry(), QRect(20, 460, 598, 20));
    EXPECT_EQ(window.CancelButton->geometry(), QRect(630, 460, 150, 20));
}

// Two separate rules: notes with a plain http address are not fetched at all, and of the links in
// the notes only https ones are passed on to be opened.
TEST_F(UpdateWindowTest, ReleaseNotesOnlyFromHttpsAndLinksOnlyToHttps) {
    serveFeed("3.1", "/install", 0, {}, "http://127.0.0.1:1/notes.html");
    UpdateWindow& window = offered();
    EXPECT_TRUE(server.requestedPaths.isEmpty());
    // No wait is needed: the address is refused without a transfer, so the failed-load line is
    // already there when the window is offered.
    EXPECT_EQ(window.web->toPlainText(), WebPageViewer::loadFailureText());
    window.web->setHtml("<a href=\"http://plain.example/\">plain</a>"
                        "<a href=\"https://secure.example/\">secure</a>");
    // The signal is sent directly, as a click on such a link would send it. Of the three addresses
    // only the https one may reach openedUrls, and the whole list is compared, so a second entry
    // would fail too.
    emit window.web->anchorClicked(QUrl("http://plain.example/"));
    emit window.web->anchorClicked(QUrl("file:///etc/passwd"));
    emit window.web->anchorClicked(QUrl("https://secure.example/"));
    EXPECT_EQ(ui.openedUrls, QList<QUrl>{QUrl("https://secure.example/")});
}

TEST_F(UpdateWindowTest, ReleaseNotesReadNothingTheyNameFromThisComputer) {
    serveFeed("3.1");
    // The window's own viewer is probed, not a fresh one, so what counts is how the window has set
    // it up.
    EXPECT_FALSE(readsLocalPicture(*offered().web));
}

// Whatever the notes host sends, the window answers at once and the program lives on: nested
// tables show as their text, a page longer than notes need as the failed-load line.
TEST_F(UpdateWindowTest, HostileNotesLeaveTheWindowAnsweringEscape) {
    // Made first, so that it spans the building of the pages as well as each window and its
    // closing.
    const HangGuard guard(60);
    // The two sizes lie on either side of the limit for notes: 51,200 bytes are still laid out and
    // shown as text, 4,194,304 bytes are replaced by the failed-load line.
    const struct {
        const char* name;
        QByteArray page;
        QString shown;
    } cases[] = {
        {"50 KB of nested tables", nestedTablePage(50 * 1024, "Deep notes"), "Deep notes"},
        {"4 MB of nested tables", nestedTablePage(4 * 1024 * 1024, "Deep notes"),
         WebPageViewer::loadFailureText()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serveFeed("3.1");
        server.routes["/notes.html"].body = c.page;
        UpdateWindow& window = offered();
        // Both outcomes put some text in the viewer, so the wait ends either way and the
        // comparison after it tells which one came.
        ASSERT_TRUE(waitFor("the release notes",
                            [&window] { return !window.web->toPlainText().isEmpty(); }));
        EXPECT_EQ(window.web->toPlainText(), c.shown);
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_TRUE(waitFor("the update window to close", [] { return !UpdateWindow::exists(); }));
    }
}

TEST_F(UpdateWindowTest, NotesThatCannotBeLoadedSaySoInOneLine) {
    // One byte more than the limit, the smallest page that must be refused.
    server.routes["/long.html"].body = QByteArray(PageMarkup::MaximumPageBytes + 1, 'x');
    // Each case fails at a different stage: no connection, an answer with an error status, and a
    // page that arrives but is too long. All three must end in the same line.
    const struct {
        const char* name;
        QByteArray notes;
    } cases[] = {
        {"no server there", "https://127.0.0.1:1/notes.html"},
        {"not found", "/missing.html"},
        {"longer than notes need", "/long.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serveFeed("3.1", "/install", 0, {}, c.notes);
        UpdateWindow& window = offered();
        EXPECT_TRUE(waitFor("the failed-load line", [&window] {
            return window.web->toPlainText() == WebPageViewer::loadFailureText();
        }));
        window.close();
        ASSERT_TRUE(waitFor("the update window to close", [] { return !UpdateWindow::exists(); }));
    }
}

TEST_F(UpdateWindowTest, BesideTheFailedLoadLineTheChoicesWork) {
    server.routes["/install"].body = Installer;
    // Length and checksum are the real ones, so the only thing wrong in this test is the notes
    // address and Install Update can run to its end.
    serveFeed("3.1", "/install", Installer.size(), md5(Installer), "https://127.0.0.1:1/notes");
    // The argument is the result the system's opener reports: 0 is success, and any other number
    // ends up in the launch failure message, as LaunchFailureKeepsQuarnixRunning shows with 5.
    openerAnswers(0);
    struct Case {
        const char* name;
        std::function<void(UpdateWindow&)> act;
        std::function<bool()> done;
    };
    // The order matters. The first two choices close the window, so the next round can be offered
    // a new one; Install Update leaves it open and therefore comes last.
    const Case cases[] = {
        {"Remind Me Later", [](UpdateWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); },
         [] {
             return !UpdateWindow::exists();
         }},
        {"Skip This Version", [](UpdateWindow& w) { w.SkipButton->click(); },
         [] {
             return !UpdateWindow::exists();
         }},
        {"Install Update", [](UpdateWindow& w) { w.InstallButton->click(); },
         [this] {
             return !opened.isEmpty();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateWindow& window = offered();
        ASSERT_TRUE(waitFor("the failed-load line", [&window] {
            return window.web->toPlainText() == WebPageViewer::loadFailureText();
        }));
        c.act(window);
        EXPECT_TRUE(waitFor(c.name, c.done));
    }
    // Notes that fail to load are told in the viewer alone; they never bring up a message,
    // whichever choice follows.
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(UpdateWindowTest, ChoicesAndKeys) {
    struct Case {
        const char* name;
        std::function<void(UpdateWindow&)> act;
        const char* storedVersion;
    };
    // The version was stored when the window appeared. Remind Me Later and Escape empty it again,
    // while Skip This Version and the close box leave 3.1 in place.
    const Case cases[] = {
        {"Remind Me Later", [](UpdateWindow& w) { w.LaterButton->click(); }, ""},
        {"Escape is Remind Me Later", [](UpdateWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); },
         ""},
        {"Skip This Version", [](UpdateWindow& w) { w.SkipButton->click(); }, "3.1"},
        {"close box", [](UpdateWindow& w) { w.close(); }, "3.1"},
    };
    serveFeed("3.1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act(offered());
        EXPECT_TRUE(waitFor("the update window to close", [] { return !UpdateWindow::exists(); }));
        EXPECT_EQ(store.value(QStringLiteral("LastUpdateVersion")).toString(),
                  QString::fromUtf8(c.storedVersion));
        // None of these four ways out may have started the download.
        EXPECT_FALSE(server.requestedPaths.contains("/install"));
    }
}

TEST_F(UpdateWindowTest, InstallDownloadsVerifiesWritesOpensAndQuits) {
    serveInstaller(Installer);
    openerAnswers(0);
    UpdateWindow& window = offered();
    QTest::keyClick(&window, Qt::Key_Return); // Return is Install Update
    EXPECT_FALSE(window.InstallButton->isVisible());
    EXPECT_FALSE(window.LaterButton->isVisible());
    EXPECT_TRUE(window.bar->isVisible());
    EXPECT_TRUE(window.CancelButton->isVisible());
    // Cancel is visible but disabled at first; a timer enables it, as
    // CancelDuringASlowDownloadStopsIt follows in detail.
    EXPECT_FALSE(window.CancelButton->isEnabled());
    // The request to quit is the last step, after the file has been checked, written and opened,
    // so everything examined below is in its final state.
    ASSERT_TRUE(
        waitFor("the request to quit", [] { return App::instance().requestedExit.has_value(); }));
    EXPECT_EQ(App::instance().requestedExit, 0);
    EXPECT_TRUE(ui.messages.isEmpty());
    ASSERT_EQ(opened.size(), 1);
    // The file name is fixed and does not come from the address, which ends in /install here.
    EXPECT_EQ(QFileInfo(opened[0]).fileName(), "install.exe");
    // Only the owner has rights to the file and to its folder, so other accounts on the computer
    // can neither read the installer nor put another file in its place.
    EXPECT_EQ(modeOf(opened[0]), 0600);
    EXPECT_EQ(modeOf(QFileInfo(opened[0]).absolutePath()), 0700);
    QFile file(opened[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), Installer);
    EXPECT_EQ(window.bar->value(), 100);
    // A download that succeeds leaves no log; compare the `log` column of the failures in the next
    // table but one.
    EXPECT_FALSE(logExists());
}

// openerAnswers() is not called here, so the hand-over goes out as an address through openedUrls
// instead of appearing in `opened`.
TEST_F(UpdateWindowTest, TheDesktopOpenerGetsTheFileAsOneAddress) {
    serveInstaller(Installer);
    offered().InstallButton->click();
    ASSERT_TRUE(
        waitFor("the request to quit", [] { return App::instance().requestedExit.has_value(); }));
    ASSERT_EQ(ui.openedUrls.size(), 1);
    const QUrl url = ui.openedUrls.first();
    EXPECT_TRUE(url.isLocalFile());
    // The program leaves a handed-over installer where it is, so its folder is noted in
    // madeFolders here.
    madeFolders.append(QFileInfo(url.toLocalFile()).absolutePath());
    QFile file(url.toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), Installer);
}

TEST_F(UpdateWindowTest, DownloadFailuresAreReportedAndNothingIsOpened) {
    const QByteArray body = Installer;
    const QByteArray port = QByteArray::number(server.serverPort());
    struct Case {
        const char* name;
        Route route;
        // The length stated in the feed. What the server announces and sends is decided by
        // `route`, so the two can disagree.
        qint64 announcedLength;
        QByteArray checksum;
        QByteArray address;
        QString message;
        // What LastUpdateVersion holds afterwards. It is emptied when the transfer failed, and
        // stays 3.1 when the bytes arrived but their length or checksum was refused.
        const char* storedVersion;
        // Whether a log is left. Every network failure leaves one; among the refused contents only
        // the download that was longer than announced does.
        bool log;
    };
    const QString network = QStringLiteral("Download failed with a network error.\n\n");
    const QString shortMessage =
        QStringLiteral("Failed to download file. We got less bytes than we should.");
    const QString checksumMessage =
        QStringLiteral("Failed to download file. The file does not match the checksum.");
    // The feed announces 20032 or 20012 bytes for a body of 20022, and both get the same message.
    // In the network messages Result is libcurl's code: 18 is a transfer that ended early, 1 a
    // protocol that is not allowed. Plain http gives 1 both as a redirect, where the 302 had
    // already come, and as the first address, where there was no response at all. An error status
    // such as 404 keeps Result 0, because the transfer itself worked.
    const Case cases[] = {
        {"shorter than announced", Route{}, body.size() + 10, md5(body), "/install", shortMessage,
         "3.1", false},
        {"longer than announced", Route{}, body.size() - 10, md5(body), "/install", shortMessage,
         "3.1", true},
        {"wrong checksum", Route{}, body.size(), md5("other"), "/install", checksumMessage, "3.1",
         false},
        {"no checksum", Route{}, body.size(), {}, "/install", checksumMessage, "3.1", false},
        {"not found", Route::withStatus(404, "gone"), body.size(), md5(body), "/install",
         network + "Result: 0 Response: 404\nFile not found on server.", "", true},
        {"server error", Route::withStatus(500, "oops"), body.size(), md5(body), "/install",
         network + "Result: 0 Response: 500\nInternal Server Error.", "", true},
        {"closes early", Route::closingEarly(), body.size(), md5(body), "/install",
         network + "Result: 18 Response: 200\n", "", true},
        {"redirect to http", Route::redirectTo("http://127.0.0.1:" + port + "/install"),
         body.size(), md5(body), "/install", network + "Result: 1 Response: 302\n", "", true},
        {"address not https", Route{}, body.size(), md5(body),
         "http://127.0.0.1:" + port + "/install", network + "Result: 1 Response: 0\n", "", true},
    };
    // The order of these two matters: the folder is made in the usual temporary place before
    // TMPDIR points to it, and at the end TMPDIR is restored before the folder is removed.
    QTemporaryDir temporary;
    const ScopedTemporaryFolder inUse(temporary.path());
    openerAnswers(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Traces of the round before are cleared first. A message left over would end the wait
        // below at once, and an old log would be taken for this round's.
        QFile::remove(checker().logFile);
        ui.messages.clear();
        server.requestedPaths.clear();
        Route route = c.route;
        // A route without a body of its own serves the installer; one that has its own, such as
        // the 404 with "gone", keeps it.
        if (route.body.isNull())
            route.body = body;
        server.routes["/install"] = route;
        serveFeed("3.1", c.address, c.announcedLength, c.checksum);
        UpdateWindow& window = offered();
        window.InstallButton->click();
        ASSERT_TRUE(waitFor("a message", [this] { return !ui.messages.isEmpty(); }));
        EXPECT_EQ(ui.messageTexts(), QStringList{c.message});
        EXPECT_EQ(store.value(QStringLiteral("LastUpdateVersion")).toString(),
                  QString::fromUtf8(c.storedVersion));
        EXPECT_EQ(logExists(), c.log);
        if (c.log) {
            // The log may record how the transfer went but not the bytes of the installer.
            EXPECT_FALSE(logText().contains("QUARNIX-INSTALLER"));
        }
        // The window keeps its download view; the choices do not come back.
        EXPECT_TRUE(window.bar->isVisible());
        EXPECT_FALSE(window.InstallButton->isVisible());
        // Checked while the window is still open, so the removal cannot be left to the closing of
        // the window.
        EXPECT_TRUE(QDir(temporary.path()).isEmpty()) << "what was refused is gone at once";
        window.close();
        ASSERT_TRUE(waitFor("the update window to close", [] { return !UpdateWindow::exists(); }));
    }
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(App::instance().requestedExit.has_value());
}

// The installer goes to its file as it arrives: whatever length the feed announces, the
// transfer keeps none of it in memory; the failures stay as they were and leave no file behind.
TEST_F(UpdateWindowTest, TheInstallerIsNotHeldInMemory) {
    const QByteArray body(3 * 1024 * 1024, 'i');
    Route gigabyte; // the server announces a gigabyte too, then ends after three megabytes
    // The cast comes before the shift, so the arithmetic is done in 64 bits: 1,073,741,824. In the
    // first case feed and server agree on this length and only the sending falls short; in the
    // second the feed says 2,097,152 and 3,145,728 bytes are sent.
    gigabyte.announcedLength = qint64(1) << 30;
    const struct {
        const char* name;
        Route route;
        qint64 feedLength;
        QString message;
    } cases[] = {
        {"a gigabyte announced, three megabytes sent", gigabyte, qint64(1) << 30,
         QStringLiteral("Download failed with a network error.\n\nResult: 18 Response: 200\n")},
        {"more sent than announced", Route{}, 2 * 1024 * 1024,
         QStringLiteral("Failed to download file. We got less bytes than we should.")},
    };
    QTemporaryDir temporary;
    const ScopedTemporaryFolder inUse(temporary.path());
    openerAnswers(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        Route route = c.route;
        route.body = body;
        server.routes["/install"] = route;
        serveFeed("3.1", "/install", c.feedLength, md5(body));
        UpdateWindow& window = offered();
        window.InstallButton->click();
        ASSERT_TRUE(window.CURLForDownload);
        // Taken right after the click, while the download is certainly still in progress. The
        // window's own pointer is not relied on once the transfer has ended.
        Transfer* transfer = window.CURLForDownload;
        // Starts at -1, so a finished signal that never came cannot pass for a body of 0 bytes.
        qint64 held = -1;
        // The size is read inside the handler, while the transfer still exists. With the transfer
        // as context object, the connection goes when it does.
        QObject::connect(transfer, &Transfer::finished, transfer,
                         [&held, transfer] { held = transfer->body().size(); });
        ASSERT_TRUE(waitFor("a message", [this] { return !ui.messages.isEmpty(); }));
        EXPECT_EQ(ui.messageTexts(), QStringList{c.message});
        EXPECT_EQ(held, 0);
        EXPECT_TRUE(QDir(temporary.path()).isEmpty()) << "no file is left behind";
        window.close();
        ASSERT_TRUE(waitFor("the update window to close", [] { return !UpdateWindow::exists(); }));
    }
    EXPECT_TRUE(opened.isEmpty());
}

// Bytes that cannot be stored where the body goes stop the transfer as a failed one.
TEST_F(UpdateWindowTest, ABodyThatCannotBeStoredFailsItsTransfer) {
    server.routes["/install"].body = Installer;
    QBuffer readOnly;
    // A device opened for reading only refuses every write, which gives the same failure as a full
    // disk without needing one.
    ASSERT_TRUE(readOnly.open(QIODevice::ReadOnly));
    Transfer* transfer = checker().newTransfer(server.url("/install"), {}, Installer.size());
    // Set before the transfer runs, so that the first piece of the body already goes to the
    // device.
    transfer->setBodyDevice(&readOnly);
    // Empty until the transfer ends. A plain number would not do, since 0 is itself a result, the
    // one for success.
    std::optional<int> result;
    bool notStored = false;
    QObject::connect(transfer, &Transfer::finished, transfer,
                     [&result, &notStored, transfer](int r) {
                         result = r;
                         notStored = transfer->bodyNotStored();
                     });
    TransferEngine::instance().CURLRun(transfer);
    ASSERT_TRUE(waitFor("the end of the transfer", [&result] { return result.has_value(); }));
    EXPECT_EQ(*result, 23); // libcurl's write error
    EXPECT_TRUE(notStored);
}

TEST_F(UpdateWindowTest, CancelDuringASlowDownloadStopsIt) {
    Route slow; // the bar moves with the first piece (a hundredth); all would take five seconds
    slow.chunkBytes = 4000;
    slow.chunkDelayMs = 50;
    serveInstaller(QByteArray(400000, 'z'), slow);
    QTemporaryDir temporary;
    const ScopedTemporaryFolder inUse(temporary.path());
    openerAnswers(0);
    UpdateWindow& window = offered();
    window.InstallButton->click();
    // Cancel is shown at once but does nothing for two seconds; Escape neither.
    EXPECT_TRUE(window.EnableCancelButtonTimer.isActive());
    EXPECT_TRUE(window.EnableCancelButtonTimer.isSingleShot());
    EXPECT_EQ(window.EnableCancelButtonTimer.interval(), 2000);
    // click() on a disabled button does nothing, so this and the Escape after it must both leave
    // the window standing.
    window.CancelButton->click();
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(UpdateWindow::exists());
    // Once the bar has moved, part of the installer has arrived, so the check for an empty folder
    // further down has something to prove.
    ASSERT_TRUE(waitFor("the progress bar to move", [&window] { return window.bar->value() > 0; }));
    // The window's timer ends the two seconds here and now.
    window.EnableCancelButtonTimer.start(0);
    ASSERT_TRUE(
        waitFor("Cancel to be enabled", [&window] { return window.CancelButton->isEnabled(); }));
    // The download must still be running here; otherwise the click would only close a window that
    // had finished its work.
    EXPECT_TRUE(window.CURLForDownload);
    window.CancelButton->click();
    ASSERT_TRUE(waitFor("the update window to close", [] { return !UpdateWindow::exists(); }));
    // The window goes first; the transfer and then the server's side of the connection may end a
    // little later, so each gets its own wait.
    ASSERT_TRUE(waitFor("every transfer to end",
                        [] { return TransferEngine::instance().runningCount() == 0; }));
    EXPECT_TRUE(waitFor("the server's connections to close",
                        [this] { return server.openConnections == 0; }));
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(QDir(temporary.path()).isEmpty()) << "the part that arrived is removed";
    // Cancelling keeps the stored version, unlike a network failure, which empties it.
    EXPECT_EQ(store.value(QStringLiteral("LastUpdateVersion")).toString(), "3.1");
    // The aborted transfer still leaves its trace, without the body's bytes.
    ASSERT_TRUE(logExists());
    EXPECT_TRUE(logText().contains("GET /install"));
    EXPECT_FALSE(logText().contains("zzzz"));
}

// Quits as the Quit command does, through the application's event loop, and returns once the
// loop has ended.
void quitThroughTheEventLoop() {
    // A timer of 0 fires only when the loop is running, so the request to quit comes from inside
    // run(), which then returns.
    QTimer::singleShot(0, [] { App::instance().requestQuit(); });
    App::instance().run();
}

// The program can end while the installer arrives: what arrived goes, with its folder.
TEST_F(UpdateWindowTest, QuittingDuringADownloadLeavesNothingBehind) {
    Route slow; // the bar moves with the first piece (a hundredth); all would take five seconds
    slow.chunkBytes = 4000;
    slow.chunkDelayMs = 50;
    serveInstaller(QByteArray(400000, 'z'), slow);
    QTemporaryDir temporary;
    const ScopedTemporaryFolder inUse(temporary.path());
    UpdateWindow& window = offered();
    window.InstallButton->click();
    ASSERT_TRUE(waitFor("the progress bar to move", [&window] { return window.bar->value() > 0; }));
    // Shows that there is something to remove, and that it lies in the folder examined at the end.
    ASSERT_FALSE(QDir(temporary.path()).isEmpty()) << "the installer arrives there";
    quitThroughTheEventLoop();
    EXPECT_EQ(App::instance().requestedExit, 0);
    // `temporary` still exists at this point, so an empty folder is the program's doing and not
    // that of the test's own clean-up.
    EXPECT_TRUE(QDir(temporary.path()).isEmpty()) << "the part that arrived is removed";
}

// An installer handed to the system stays when the program ends: it runs then.
TEST_F(UpdateWindowTest, AnInstallerHandedOverStaysWhenTheProgramEnds) {
    serveInstaller(Installer);
    openerAnswers(0);
    offered().InstallButton->click();
    ASSERT_TRUE(waitFor("the installer to be handed over", [this] { return !opened.isEmpty(); }));
    // The hand-over has already asked to quit. This takes the event loop to its end as well, so
    // that what the program clears away when it ends has been cleared before the file is looked
    // for.
    quitThroughTheEventLoop();
    QFile file(opened[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), Installer);
}

// A server that stops sending, at once or part of the way, ends the download as a failed one,
// and nothing of it stays on disk. A fifth of a second here; the program waits 30.
TEST_F(UpdateWindowTest, AStalledDownloadFailsAndLeavesNothingBehind) {
    // Set before the download begins, so that the transfer starts with the short limit.
    checker().stallLimit = ShortStall;
    const QByteArray body(300000, 's');
    QTemporaryDir temporary;
    const ScopedTemporaryFolder inUse(temporary.path());
    // The first server stalls before any byte of the body, the second after two thirds of it. In
    // the second case there is a part to be removed.
    for (const qint64 sent : {qint64(0), qint64(200000)}) {
        SCOPED_TRACE(sent);
        ui.messages.clear();
        QFile::remove(checker().logFile);
        serveInstaller(body, Route::stallingAfter(body, sent));
        UpdateWindow& window = offered();
        window.InstallButton->click();
        ASSERT_TRUE(waitFor(
            "the download-failed message", [this] { return !ui.messages.isEmpty(); },
            std::chrono::seconds(10)));
        // 28 is libcurl's code for a timeout. The response is 200 even with no body sent, because
        // the server had answered before it fell silent.
        EXPECT_EQ(
            ui.messageTexts(),
            QStringList{"Download failed with a network error.\n\nResult: 28 Response: 200\n"});
        EXPECT_TRUE(QDir(temporary.path()).isEmpty()) << "no file is left behind";
        EXPECT_TRUE(logExists());
        window.close();
        ASSERT_TRUE(waitFor("the update window to close", [] { return !UpdateWindow::exists(); }));
    }
}

// A slow line still brings the installer: the download has no limit on its time in all.
TEST_F(UpdateWindowTest, ASlowDownloadIsNotCutShort) {
    Route slow; // 21 pieces: over 200 ms in all
    slow.chunkBytes = 1000;
    slow.chunkDelayMs = 10;
    serveInstaller(Installer, slow);
    openerAnswers(0);
    // Were the feed's time limit the download's too, it would end the download four times over.
    checker().feedTimeLimit = std::chrono::milliseconds(50);
    offered().InstallButton->click();
    // Ten seconds are far more than the download needs, so a slow machine does not make the test
    // fail.
    ASSERT_TRUE(waitFor(
        "the installer to be handed over", [this] { return !opened.isEmpty(); },
        std::chrono::seconds(10)));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(UpdateWindowTest, StalledReleaseNotesAreGivenUp) {
    serveFeed("3.1");
    // The page stops after ten bytes, in the middle of the body tag, so none of its text has been
    // sent.
    server.routes["/notes.html"] =
        Route::stallingAfter("<html><body><p>Faster clocks.</p></body></html>", 10);
    checker().stallLimit = ShortStall;
    UpdateWindow& window = offered();
    // Waits for the transfer itself to end, not for a text, so the comparison below judges the
    // final state of the viewer.
    EXPECT_TRUE(waitFor(
        "the release-notes transfer to end",
        [] { return TransferEngine::instance().runningCount() == 0; }, std::chrono::seconds(10)));
    EXPECT_EQ(window.web->toPlainText(), WebPageViewer::loadFailureText());
    EXPECT_TRUE(window.isVisible());
}

// A window that never comes ends the test within seconds, naming what it waited for.
TEST_F(UpdateWindowTest, AWindowThatNeverComesFailsSoonNamingIt) {
    serveFeed("3.0.2"); // nothing newer: no window
    // offered() waits a few seconds at most; here it waits a tenth of one.
    EXPECT_LT(windowWait, std::chrono::seconds(8));
    windowWait = std::chrono::milliseconds(100);
    QElapsedTimer clock;
    clock.start();
    // The macro passes only if the block records exactly one non-fatal failure with this text in
    // it. offered() records the failure and then throws, as it has no window to return; the
    // exception is caught here so that the test can go on to the clock.
    EXPECT_NONFATAL_FAILURE(
        {
            try {
                offered();
            } catch (const std::runtime_error&) {
            }
        },
        "for the update window");
    EXPECT_LT(clock.elapsed(), 8000);
}

TEST_F(UpdateWindowTest, LaunchFailureKeepsQuarnixRunning) {
    serveInstaller(Installer);
    openerAnswers(5);
    offered().InstallButton->click();
    ASSERT_TRUE(waitFor("a message", [this] { return !ui.messages.isEmpty(); }));
    // The opener was called once and refused, so this is a failure to launch and not a launch that
    // was never tried.
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(ui.messageTexts(), QStringList{"Failed to launch the updater. Error 5"});
    EXPECT_FALSE(App::instance().requestedExit.has_value());
    // The version stays stored, as the download itself was in order. In the next test, where the
    // installer cannot be written, it is emptied.
    EXPECT_EQ(store.value(QStringLiteral("LastUpdateVersion")).toString(), "3.1");
}

TEST_F(UpdateWindowTest, InstallerThatCannotBeWrittenIsReported) {
    serveInstaller(Installer);
    const QByteArray previous = qgetenv("TMPDIR");
    QTemporaryDir gone;
    // The folder named does not exist and neither does its parent, so nothing can be created
    // there.
    const QString missing = gone.filePath("missing/folder");
    qputenv("TMPDIR", missing.toUtf8());
    openerAnswers(0);
    offered().InstallButton->click();
    // The outcome is kept instead of asserted at once: a failing ASSERT would leave the test
    // before TMPDIR is set back.
    const testing::AssertionResult told =
        waitFor("a message", [this] { return !ui.messages.isEmpty(); });
    qputenv("TMPDIR", previous);
    ASSERT_TRUE(told);
    EXPECT_EQ(ui.messageTexts(),
              QStringList{"Failed to write the updater to disc. No update was installed. "});
    EXPECT_EQ(store.value(QStringLiteral("LastUpdateVersion")).toString(), "");
    EXPECT_TRUE(opened.isEmpty());
}

// With unsaved changes the quit question comes before the installer is handed over. No hands
// nothing over: the installer goes and the offer stands again, from which Install asks anew.
TEST_F(UpdateWindowTest, UnsavedChangesGetTheQuitQuestionBeforeTheHandOver) {
    store.setIntegerValue(QStringLiteral("NewVersionCheck"), App::instance().NonReleaseVersion);
    store.setIntegerValue(QStringLiteral("checkUpdates"), 2);
    Preferences::resetToInitial();
    ASSERT_FALSE(frmMain::instance().clock().addSegment(SegmentRow::ofDuration(60), false));
    // The question is only asked when there are unsaved changes, so without this the rest of the
    // test would prove nothing.
    ASSERT_TRUE(frmMain::instance().clock().isDirty());
    serveInstaller(Installer);
    QTemporaryDir temporary;
    const ScopedTemporaryFolder inUse(temporary.path());
    openerAnswers(0);
    // How many files had been opened at the moment of each message. The counts after the click
    // could not tell whether the question came before or after the hand-over.
    QList<qsizetype> handedOverWhenAsked;
    ui.onMessage = [&](const UiServices::Message&) {
        handedOverWhenAsked.append(opened.size());
    };
    // The same window serves both rounds: after No it must be ready for a second Install without
    // being opened again.
    UpdateWindow& window = offered();
    for (const char* answer : {"No", "Yes"}) {
        SCOPED_TRACE(answer);
        const bool yes = QByteArray(answer) == "Yes";
        ui.messages.clear();
        handedOverWhenAsked.clear();
        // The answer is queued before the click, because the question takes it as soon as it is
        // asked.
        ui.buttonAnswers.enqueue(QString::fromUtf8(answer));
        window.InstallButton->click();
        ASSERT_TRUE(waitFor("the quit question", [this] { return !ui.messages.isEmpty(); }));
        EXPECT_EQ(ui.messageTexts(), QStringList{"You have unsaved changes. Do you want to quit?"});
        // One entry of 0 means that a single question was asked, and that nothing had been handed
        // over by then. This must hold for Yes as much as for No.
        EXPECT_EQ(handedOverWhenAsked, QList<qsizetype>{0}) << "asked before anything was opened";
        EXPECT_EQ(opened.size(), yes ? 1 : 0);
        EXPECT_EQ(App::instance().requestedExit.has_value(), yes);
        if (yes)
            break;
        EXPECT_TRUE(QDir(temporary.path()).isEmpty()) << "the installer that was not wanted goes";
        // After No the window must be back to what it was before Install: the three choices
        // visible and usable, the download controls hidden and the timer for Cancel stopped.
        for (QPushButton* button : {window.InstallButton, window.LaterButton, window.SkipButton}) {
            EXPECT_TRUE(button->isVisible()) << button->objectName().toStdString();
            EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        }
        EXPECT_FALSE(window.bar->isVisible());
        EXPECT_FALSE(window.CancelButton->isVisible());
        EXPECT_FALSE(window.EnableCancelButtonTimer.isActive());
    }
    EXPECT_EQ(App::instance().requestedExit, 0);
    // The messages were cleared at the start of the Yes round, so the one counted here is that
    // round's question; the quit that follows adds none.
    EXPECT_EQ(ui.messages.size(), 1) << "the question is not asked again to quit";
}

TEST(UpdateWindowTexts, NetworkFailureMessages) {
    // `result` is libcurl's code and `status` the HTTP status, 0 when no answer came. An
    // explanation is added for known values of either: 6 and 5 are names that could not be
    // resolved, 27 is memory, and with 7 and 503 the status supplies the text. A pair without one,
    // such as 28 and 0, ends after the line with the numbers, line break included.
    const struct {
        int result;
        long status;
        const char* expected;
    } cases[] = {
        {0, 404,
         "Download failed with a network error.\n\nResult: 0 Response: 404\n"
         "File not found on server."},
        {7, 503,
         "Download failed with a network error.\n\nResult: 7 Response: 503\n"
         "Service Unavailable."},
        {6, 0,
         "Download failed with a network error.\n\nResult: 6 Response: 0\n"
         "Failed to find IP for update server."},
        {5, 0,
         "Download failed with a network error.\n\nResult: 5 Response: 0\n"
         "Failed to find IP for proxy server."},
        {27, 0, "Download failed with a network error.\n\nResult: 27 Response: 0\nOut of memory."},
        {28, 0, "Download failed with a network error.\n\nResult: 28 Response: 0\n"},
        {0, 500,
         "Download failed with a network error.\n\nResult: 0 Response: 500\n"
         "Internal Server Error."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdateWindow::networkFailureMessage(c.result, c.status),
                  QString::fromUtf8(c.expected));
}

} // namespace
