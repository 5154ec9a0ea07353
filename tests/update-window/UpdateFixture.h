#pragma once

// Each test gets the application's update checker pointed at a fresh HTTPS server on 127.0.0.1
// that trusts only the test CA, an in-memory store, a log file of its own and no proxy.

#include "HttpsTestServer.h"
#include "app/App.h"
#include "preferences/Preferences.h"
#include "support/FakeUiServices.h"
#include "support/ScopedPreferenceStore.h"
#include "support/WaitFor.h"
#include "update-window/UpdateWindow.h"
#include "update/TransferEngine.h"
#include "update/UpdaterEngine.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTest>
#include <filesystem>
#include <stdexcept>

class UpdateFixture : public testing::Test {
protected:
    // Limits for the transfers a test means to end. A transfer whose answer a test needs keeps
    // the program's own (30 s, 2 min), so that no answer a loaded machine holds up is taken for
    // a stall. A stall is counted from the request on...
    static constexpr std::chrono::milliseconds ShortStall{200};
    // ...a time limit from the transfer's start, with room for the connection and the handshake.
    static constexpr std::chrono::milliseconds ShortTimeLimit{500};

    void SetUp() override {
        UpdaterEngine& engine = checker();
        engine.certificateBundle = TestCertificates::trusted().caFile();
        engine.logFile = logDir.filePath(QStringLiteral("FernLark/Updater.log"));
        engine.proxySource = [](ProxySetting&, const QUrl&) {
        };
        engine.loadExternalUpdater = ExternalUpdater::load;
        engine.stallLimit = UpdaterEngine::StallLimit;
        engine.feedTimeLimit = UpdaterEngine::FeedTimeLimit;
        // The program's own wiring of the checker to its prompts and its quit question.
        static bool following = false;
        if (!following) {
            App::instance().followUpdateChecker(engine);
            following = true;
        }
        App::instance().requestedExit.reset();
    }

    void TearDown() override {
        EXPECT_TRUE(waitFor("the end of the check", [] { return !checker().isChecking(); }));
        if (UpdateWindow::exists())
            UpdateWindow::instance().close();
        EXPECT_TRUE(waitFor("the update window to close", [] { return !UpdateWindow::exists(); }));
        EXPECT_TRUE(waitFor("every transfer to end",
                            [] { return TransferEngine::instance().runningCount() == 0; }));
        UpdateWindow::setOpener({});
        for (const QString& folder : std::as_const(madeFolders))
            QDir(folder).removeRecursively();
    }

    static UpdaterEngine& checker() { return UpdaterEngine::instance(); }

    QString feedUrl() const { return server.url(QStringLiteral("/app-updates/appcast.xml")); }

    // Serves a feed with one item and points the checker at it (a later launch, so the start-up
    // check is due).
    void serveFeed(const QByteArray& version, const QByteArray& download = "/install",
                   qint64 length = 0, const QByteArray& checksum = {},
                   const QByteArray& notes = "/notes.html") {
        const QByteArray address =
            download.startsWith('/') ? server.url(download).toUtf8() : download;
        const QByteArray notesAddress = notes.startsWith('/') ? server.url(notes).toUtf8() : notes;
        server.routes["/app-updates/appcast.xml"].body =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<rss version=\"2.0\" xmlns:sparkle=\"https://feeds.quarnix.example/xml-namespaces/"
            "update\"><channel><title>Quarnix</title><item><title>Quarnix " +
            version + "</title><sparkle:releaseNotesLink>" + notesAddress +
            "</sparkle:releaseNotesLink><enclosure urlWin64=\"" + address +
            "\" sparkle:shortVersionString=\"" + version + "\" lengthWin64=\"" +
            QByteArray::number(length) + "\" MD5Win64=\"" + checksum +
            "\"/></item></channel></rss>";
        server.routes["/notes.html"].body =
            "<html><body><h1>Quarnix " + version + "</h1><p>Faster clocks.</p></body></html>";
    }

    // Serves an installer and a feed that announces it.
    void serveInstaller(const QByteArray& bytes, Route route = {}) {
        route.body = bytes;
        server.routes["/install"] = route;
        serveFeed("3.1", "/install", bytes.size(), md5(bytes));
    }

    static QByteArray md5(const QByteArray& bytes) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
    }

    // Runs the checker's own check as the menu command does and waits for its end.
    void checkNow() {
        checker().Init(feedUrl(), QStringLiteral("Quarnix"));
        checker().CheckForUpdates();
        expect("the end of the check", [] { return !checker().isChecking(); });
    }

    // Offers the served feed's release in the update window, as a check that fetched the feed
    // does. The feed is read as served, not fetched: the checks' own tests fetch it, and the
    // window's need what comes after (a fetch costs a few ticks of the transfer timer).
    UpdateWindow& offered() {
        checker().Init(feedUrl(), QStringLiteral("Quarnix"));
        checker().GotXML(server.routes.value("/app-updates/appcast.xml").body, true);
        expect(
            "the update window", [] { return UpdateWindow::exists(); }, windowWait);
        return UpdateWindow::instance();
    }

    // Thrown by a wait of the fixture that failed: the test ends there (GoogleTest reports it)
    // instead of going on without what it waited for.
    struct NeverCame : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    static void expect(const char* what, const std::function<bool()>& condition,
                       std::chrono::milliseconds timeout = DefaultWait) {
        const testing::AssertionResult came = waitFor(what, condition, timeout);
        if (!came) {
            ADD_FAILURE() << came.message();
            throw NeverCame(came.message());
        }
    }

    // The system's opener, as the test sees it: records each file and answers with `code`.
    void openerAnswers(int code) {
        UpdateWindow::setOpener([this, code](const QString& path) {
            opened.append(path);
            madeFolders.append(QFileInfo(path).absolutePath());
            return code;
        });
    }

    bool logExists() const { return QFile::exists(checker().logFile); }
    QByteArray logText() const {
        QFile log(checker().logFile);
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }

    static int modeOf(const QString& path) {
        const auto perms = std::filesystem::status(path.toStdString()).permissions();
        return static_cast<int>(perms & std::filesystem::perms::mask);
    }

    MemoryStore store;
    ScopedPreferenceStore storeInUse{store};
    FakeUiServices ui;
    QTemporaryDir logDir;
    HttpsTestServer server;
    QStringList madeFolders; // private installer folders to remove afterwards
    QStringList opened;      // files handed to the opener
    std::chrono::milliseconds windowWait = DefaultWait; // how long offered() waits
};
