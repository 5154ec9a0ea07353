// Which update checks run, and what the user sees of a check: against a real HTTPS server.
#include "UpdateFixture.h"
#include "app/MenuBar1.h"
#include "app/frmMain.h"
#include "support/ScopedEnvironment.h"
#include "update/CurlLibrary.h"
#include "update/Transfer.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

namespace {

const QString FailedToFind =
    QStringLiteral("An error occurred in retrieving update information. Please try again later.");

using UpdateChecks = UpdateFixture;

// A proxy on this machine that keeps what it is asked and then hangs up: no tunnel, so a check
// through it ends as a failed one.
struct RefusingProxy : QTcpServer {
    QByteArray asked;

    RefusingProxy() {
        connect(this, &QTcpServer::newConnection, [this] {
            QTcpSocket* client = nextPendingConnection();
            connect(client, &QTcpSocket::readyRead, [this, client] {
                asked += client->readAll();
                if (asked.contains("\r\n\r\n"))
                    client->close();
            });
        });
    }
};

// The start-up check: Init decides, the main window's schedule asks for it.
TEST_F(UpdateChecks, FirstLaunchNeverChecksAndLaterLaunchesDo) {
    serveFeed("3.0.2");
    checker().Init(feedUrl(), QStringLiteral("Quarnix"));
    checker().StartupCheck();
    EXPECT_FALSE(checker().isChecking());
    EXPECT_EQ(store.value(QStringLiteral("SecondLaunchFlag")).toString(), "true");

    store.writtenKeys.clear();
    checker().Init(feedUrl(), QStringLiteral("Quarnix")); // the second start
    EXPECT_FALSE(store.writtenKeys.contains(QStringLiteral("SecondLaunchFlag")))
        << "a flag stored already is not written again";
    checker().StartupCheck();
    EXPECT_TRUE(checker().isChecking());
    ASSERT_TRUE(waitFor("the end of the check", [this] { return !checker().isChecking(); }));
    checker().StartupCheck(); // at most once per start
    EXPECT_FALSE(checker().isChecking());
    EXPECT_EQ(server.requestedPaths, QList<QByteArray>{"/app-updates/appcast.xml"});
    // Nothing newer, and nobody asked: nothing is said.
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(UpdateChecks, StoredSwitchTurnsTheStartUpCheckOff) {
    const struct {
        const char* stored;
        bool checks;
    } cases[] = {
        {nullptr, true}, {"true", true}, {"anything", true}, {"false", false}, {"FALSE", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        MemoryStore fresh;
        ScopedPreferenceStore freshInUse(fresh);
        fresh.setStringValue(QStringLiteral("SecondLaunchFlag"), QStringLiteral("true"));
        if (c.stored)
            fresh.setStringValue(QStringLiteral("automaticallyChecksForUpdates"),
                                 QString::fromUtf8(c.stored));
        checker().Init(QStringLiteral("https:///app-updates/appcast.xml"), QString());
        checker().StartupCheck();
        EXPECT_EQ(checker().isChecking(), c.checks);
        EXPECT_TRUE(waitFor("the end of the check", [this] { return !checker().isChecking(); }));
    }
}

TEST_F(UpdateChecks, MainWindowScheduleDecidesWhetherTheStartUpCheckRuns) {
    const QDate today = QDate::currentDate();
    const struct {
        const char* name;
        qint64 schedule;
        QDate lastCheck;
        bool checks;
    } cases[] = {
        {"On Startup", 0, {}, true},
        {"Weekly, renewed", 1, today.addDays(-8), true},
        {"Weekly, not due", 1, today.addDays(-3), false},
        {"Weekly, last checked 35 days ago", 1, today.addDays(-35), true},
        {"Manual", 2, {}, false},
    };
    serveFeed("3.0.2");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.requestedPaths.clear();
        store.setIntegerValue(QStringLiteral("NewVersionCheck"), App::instance().NonReleaseVersion);
        store.setIntegerValue(QStringLiteral("checkUpdates"), c.schedule);
        store.setStringValue(QStringLiteral("LastCheck"),
                             Preferences::sqlDate(c.lastCheck.startOfDay()));
        store.setStringValue(QStringLiteral("SecondLaunchFlag"), QStringLiteral("true"));
        Preferences::resetToInitial();
        checker().Init(feedUrl(), QStringLiteral("Quarnix"));
        frmMain::instance();
        EXPECT_EQ(checker().isChecking(), c.checks);
        ASSERT_TRUE(waitFor("the end of the check", [this] { return !checker().isChecking(); }));
        EXPECT_EQ(server.requestedPaths.size(), c.checks ? 1 : 0);
        delete &frmMain::instance();
    }
}

// Skip This Version is kept: the checks nobody asked for, at start-up and weekly, pass over
// the skipped version until a newer one comes; Check for Updates still offers it.
TEST_F(UpdateChecks, ASkippedVersionIsPassedOverUntilANewerOneComes) {
    serveFeed("3.1");
    offered().SkipButton->click();
    ASSERT_TRUE(waitFor("the update window to close", [] { return !UpdateWindow::exists(); }));
    EXPECT_EQ(store.value(QStringLiteral("SkippedUpdateVersion")).toString(), "3.1");

    const QDate dueWeekly = QDate::currentDate().addDays(-8);
    const struct {
        const char* name;
        qint64 schedule;
        QByteArray version;
        bool offered;
    } cases[] = {
        {"next start, the skipped version", 0, "3.1", false},
        {"weekly, the skipped version", 1, "3.1", false},
        {"next start, one older than the skipped", 0, "3.0.5", false},
        {"next start, a newer one", 0, "3.2", true},
        {"weekly, a newer one", 1, "3.2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serveFeed(c.version);
        server.requestedPaths.clear();
        store.setIntegerValue(QStringLiteral("NewVersionCheck"), App::instance().NonReleaseVersion);
        store.setIntegerValue(QStringLiteral("checkUpdates"), c.schedule);
        store.setStringValue(QStringLiteral("LastCheck"),
                             Preferences::sqlDate(dueWeekly.startOfDay()));
        Preferences::resetToInitial();
        checker().Init(feedUrl(), QStringLiteral("Quarnix"));
        frmMain::instance();
        ASSERT_TRUE(waitFor("the end of the check", [this] { return !checker().isChecking(); }));
        EXPECT_TRUE(server.requestedPaths.contains("/app-updates/appcast.xml"));
        EXPECT_EQ(UpdateWindow::exists(), c.offered);
        if (c.offered) {
            EXPECT_TRUE(UpdateWindow::instance().Info2->text().contains(
                QString::fromUtf8(" " + c.version + " ")));
            UpdateWindow::instance().close();
            ASSERT_TRUE(
                waitFor("the update window to close", [] { return !UpdateWindow::exists(); }));
        }
        EXPECT_TRUE(ui.messages.isEmpty());
        delete &frmMain::instance();
    }

    serveFeed("3.1");
    checker().Init(feedUrl(), QStringLiteral("Quarnix"));
    frmMain::instance().menuBar1()->item(QStringLiteral("mnuCheckUpdates"))->trigger();
    ASSERT_TRUE(waitFor("the update window", [] { return UpdateWindow::exists(); }));
    EXPECT_TRUE(UpdateWindow::instance().Info2->text().contains(QStringLiteral(" 3.1 ")));
    delete &frmMain::instance();
}

TEST_F(UpdateChecks, CheckForUpdatesSaysWhatItFound) {
    store.setIntegerValue(QStringLiteral("NewVersionCheck"), App::instance().NonReleaseVersion);
    store.setIntegerValue(QStringLiteral("checkUpdates"), 2);
    Preferences::resetToInitial();
    checker().Init(feedUrl(), QStringLiteral("Quarnix"));
    MenuBar1* bar = frmMain::instance().menuBar1();

    serveFeed("3.0.2");
    bar->item(QStringLiteral("mnuCheckUpdates"))->trigger();
    ASSERT_TRUE(waitFor("the end of the check", [this] { return !checker().isChecking(); }));
    EXPECT_EQ(ui.messageTexts(), QStringList{"You have the newest version of Quarnix (3.0.2)."});
    EXPECT_EQ(ui.messages.last().icon, UiServices::Icon::Note) << "news, not a warning";

    server.routes.remove("/app-updates/appcast.xml"); // 404
    bar->item(QStringLiteral("mnuCheckUpdates"))->trigger();
    ASSERT_TRUE(waitFor("the end of the check", [this] { return !checker().isChecking(); }));
    EXPECT_EQ(ui.messageTexts().last(), FailedToFind);
    EXPECT_EQ(ui.messages.last().icon, UiServices::Icon::Caution);
    EXPECT_TRUE(logText().contains("HTTP/1.1 404"));
    EXPECT_FALSE(logText().contains("not here")); // the body never reaches the log

    serveFeed("3.1");
    bar->item(QStringLiteral("mnuCheckUpdates"))->trigger();
    ASSERT_TRUE(waitFor("the update window", [] { return UpdateWindow::exists(); }));
    EXPECT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(store.value(QStringLiteral("LastUpdateVersion")).toString(), "3.1");
}

TEST_F(UpdateChecks, FeedAnswersAsTheUserSeesThem) {
    struct Case {
        const char* name;
        Route route;
        bool asked;
        QStringList messages;
        bool window;
        bool log;
    };
    const Route notXml = Route::withStatus(200, "<html><body>Maintenance</body>");
    const Route tooLong =
        Route::withStatus(200, QByteArray(UpdaterEngine::MaximumFeedBytes + 1, 'x'));
    const Case cases[] = {
        {"404, at start-up", Route::withStatus(404, "not here"), false, {}, false, true},
        {"500, at start-up", Route::withStatus(500, "broken"), false, {}, false, true},
        {"500, asked", Route::withStatus(500, "broken"), true, {FailedToFind}, false, true},
        {"not XML, at start-up", notXml, false, {FailedToFind}, false, false},
        {"longer than a feed may be", tooLong, true, {FailedToFind}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(checker().logFile);
        ui.messages.clear();
        server.routes["/app-updates/appcast.xml"] = c.route;
        store.setStringValue(QStringLiteral("SecondLaunchFlag"), QStringLiteral("true"));
        checker().Init(feedUrl(), QStringLiteral("Quarnix"));
        if (c.asked)
            checker().CheckForUpdates();
        else
            checker().StartupCheck();
        ASSERT_TRUE(waitFor("the end of the check", [this] { return !checker().isChecking(); }));
        EXPECT_EQ(ui.messageTexts(), c.messages);
        EXPECT_EQ(UpdateWindow::exists(), c.window);
        EXPECT_EQ(logExists(), c.log);
        if (c.log) {
            EXPECT_EQ(modeOf(checker().logFile), 0600);
        }
    }
}

// A version that no release carries is offered to nobody and kept nowhere: the settings stay
// small, nothing is said, and the log says why. Line ends around a version are no part of it.
TEST_F(UpdateChecks, AVersionNoReleaseCarriesIsNeitherOfferedNorKept) {
    QTemporaryDir settingsFolder;
    const QString settingsFile = settingsFolder.filePath(QStringLiteral("Quarnix.conf"));
    SettingsStore settings(settingsFile);
    const ScopedPreferenceStore inUse(settings);
    settings.setStringValue(QStringLiteral("SecondLaunchFlag"), QStringLiteral("true"));
    QByteArray endless;
    while (endless.size() < 100000)
        endless += "3.";
    serveFeed(endless);
    checker().Init(feedUrl(), QStringLiteral("Quarnix"));
    checker().StartupCheck();
    ASSERT_TRUE(waitFor("the end of the check", [this] { return !checker().isChecking(); }));
    EXPECT_FALSE(UpdateWindow::exists());
    EXPECT_TRUE(ui.messages.isEmpty());
    settings.sync();
    EXPECT_LT(QFileInfo(settingsFile).size(), 64 * 1024);
    EXPECT_TRUE(settings.stringForKey(QStringLiteral("LastUpdateVersion")).isEmpty());
    EXPECT_EQ(logText(), "* The feed's version \"" +
                             endless.first(UpdateFeed::MaximumVersionLength) +
                             "...\" is no version: it has 100000 characters, more than 40.\n");
    // What a version holds stays in its one line of the log: nothing in it starts another.
    serveFeed("3.1&#13;&#10;* Connected to h");
    checkNow();
    EXPECT_FALSE(UpdateWindow::exists());
    EXPECT_EQ(logText(), "* The feed's version \"3.1\\r\\n* Connected to h\" is no version: it "
                         "holds a control or format character.\n");

    serveFeed("&#10;&#10;&#10;&#10;3.1");
    checkNow();
    ASSERT_TRUE(UpdateWindow::exists());
    EXPECT_EQ(UpdateWindow::instance().Info2->text(),
              QStringLiteral("Quarnix 3.1 is now available\u2014you have 3.0.2. Would you like to "
                             "download it now?"));
    EXPECT_EQ(settings.stringForKey(QStringLiteral("LastUpdateVersion")), "3.1");
}

// A feed server that stops sending, or sends too slowly to be done in time, ends the check as
// a failed one: the user who asked in the meantime is told, and the next check answers.
TEST_F(UpdateChecks, StalledFeedEndsTheCheckAndTheNextCheckAnswers) {
    serveFeed("3.0.2");
    const Route whole = server.routes["/app-updates/appcast.xml"];
    Route trickling = whole;
    trickling.chunkBytes = 1; // ten bytes a second: never stalled, never whole in time
    trickling.chunkDelayMs = 100;
    const struct {
        const char* name;
        Route route;
        std::chrono::milliseconds stallLimit;
        std::chrono::milliseconds timeLimit;
    } cases[] = {
        {"stalls after the headers", Route::stallingAfterHeaders(whole.body), ShortStall,
         UpdaterEngine::FeedTimeLimit},
        {"trickles past the time limit", trickling, UpdaterEngine::StallLimit, ShortTimeLimit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        checker().stallLimit = c.stallLimit;
        checker().feedTimeLimit = c.timeLimit;
        ui.messages.clear();
        QFile::remove(checker().logFile);
        server.routes["/app-updates/appcast.xml"] = c.route;
        const qsizetype requests = server.requestedPaths.size();
        store.setStringValue(QStringLiteral("SecondLaunchFlag"), QStringLiteral("true"));
        checker().Init(feedUrl(), QStringLiteral("Quarnix"));
        checker().StartupCheck();
        ASSERT_TRUE(waitFor("the feed request",
                            [this, requests] { return server.requestedPaths.size() > requests; }));
        checker().CheckForUpdates(); // the user asks while the start-up check hangs
        ASSERT_TRUE(waitFor(
            "the end of the check", [this] { return !checker().isChecking(); },
            std::chrono::seconds(10)));
        EXPECT_EQ(ui.messageTexts(), QStringList{FailedToFind});
        EXPECT_TRUE(logExists());

        checker().stallLimit = UpdaterEngine::StallLimit;
        checker().feedTimeLimit = UpdaterEngine::FeedTimeLimit;
        server.routes["/app-updates/appcast.xml"] = whole;
        checker().CheckForUpdates();
        ASSERT_TRUE(waitFor("the end of the check", [this] { return !checker().isChecking(); }));
        EXPECT_EQ(ui.messageTexts(),
                  (QStringList{FailedToFind, "You have the newest version of Quarnix (3.0.2)."}));
    }
}

// A redirect's request is judged by the stall rule afresh: what arrived for the request before it
// counts neither for it nor against it.
TEST_F(UpdateChecks, ARedirectsRequestMeetsTheStallRuleAfresh) {
    Route moved = Route::redirectTo(server.url(QStringLiteral("/next")).toUtf8());
    moved.body = QByteArray(50000, 'm');
    moved.keepsConnection = true; // libcurl reads the redirect's body before it follows it
    // Fewer bytes than the redirect's body, but some every 25 ms for 600 ms.
    Route trickling = Route::withStatus(404, QByteArray(48, 't'));
    trickling.chunkBytes = 2;
    trickling.chunkDelayMs = 25;
    server.routes["/moved"] = moved;
    server.routes["/next"] = trickling;

    auto* transfer = new Transfer(server.url(QStringLiteral("/moved")));
    transfer->setCertificateBundle(TestCertificates::trusted().caFile());
    transfer->setBodyLimit(1000);
    transfer->setStallLimit(std::chrono::milliseconds(300));
    int result = -1;
    long status = 0;
    QObject::connect(transfer, &Transfer::finished, transfer, [&, transfer](int ended) {
        result = ended;
        status = transfer->responseCode();
    });
    TransferEngine::instance().CURLConfigure(*transfer);
    TransferEngine::instance().CURLRun(transfer);
    expect(
        "the end of the transfer", [&result] { return result >= 0; }, std::chrono::seconds(10));
    EXPECT_EQ(server.requestedPaths, (QList<QByteArray>{"/moved", "/next"}));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(status, 404);
}

// Check for Updates while a check runs: the running check answers the user, once.
TEST_F(UpdateChecks, CheckForUpdatesDuringARunningCheckAnswersOnce) {
    const struct {
        const char* name;
        QByteArray version; // empty: the feed is missing
        QStringList messages;
        bool window;
    } cases[] = {
        {"nothing newer", "3.0.2", {"You have the newest version of Quarnix (3.0.2)."}, false},
        {"a newer release", "3.1", {}, true},
        {"no feed", {}, {FailedToFind}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        server.routes.clear();
        if (c.version.isEmpty())
            server.routes["/app-updates/appcast.xml"] = Route::withStatus(404, "not here");
        else
            serveFeed(c.version);
        Route& slow = server.routes["/app-updates/appcast.xml"];
        slow.chunkBytes = 100;
        slow.chunkDelayMs = 10;
        server.requestedPaths.clear();
        store.setStringValue(QStringLiteral("SecondLaunchFlag"), QStringLiteral("true"));
        checker().Init(feedUrl(), QStringLiteral("Quarnix"));
        checker().StartupCheck();
        ASSERT_TRUE(
            waitFor("the first request", [this] { return !server.requestedPaths.isEmpty(); }));
        ASSERT_TRUE(checker().isChecking());
        checker().CheckForUpdates();
        ASSERT_TRUE(waitFor("the end of the check", [this] { return !checker().isChecking(); }));
        QTest::qWait(200); // room for an answer too many
        EXPECT_EQ(ui.messageTexts(), c.messages);
        EXPECT_EQ(UpdateWindow::exists(), c.window);
        EXPECT_EQ(server.requestedPaths.count("/app-updates/appcast.xml"), 1);
        if (UpdateWindow::exists())
            UpdateWindow::instance().close();
        ASSERT_TRUE(waitFor("the update window to close", [] { return !UpdateWindow::exists(); }));
    }
}

// Credentials in the feed's address go to the server, never into the log.
TEST_F(UpdateChecks, CredentialsStayOutOfTheLog) {
    QString address = feedUrl();
    address.replace(QLatin1String("https://"), QLatin1String("https://user:pass@"));
    server.routes["/app-updates/appcast.xml"] = Route::withStatus(404, "not here");
    checker().Init(address, QStringLiteral("Quarnix"));
    checker().CheckForUpdates();
    ASSERT_TRUE(waitFor("the end of the check", [this] { return !checker().isChecking(); }));
    ASSERT_EQ(server.requestHeads.size(), 1);
    EXPECT_TRUE(server.requestHeads[0].contains("Authorization: Basic dXNlcjpwYXNz"));
    const QByteArray log = logText();
    EXPECT_TRUE(log.contains("GET /app-updates/appcast.xml")) << log.toStdString();
    EXPECT_TRUE(log.contains("Authorization: [hidden]\n")) << log.toStdString();
    EXPECT_FALSE(log.contains("dXNlcjpwYXNz")) << log.toStdString();
    EXPECT_FALSE(log.contains("user:pass")) << log.toStdString();
}

// Nothing in the log lets its reader act as the user: not the user and password of the feed's
// or the installer's address, not a token in an address or a redirect, not a cookie.
TEST_F(UpdateChecks, TheLogKeepsNoSecrets) {
    const QByteArray secrets[] = {
        "ALICEUSER",           "ALICEPASS",
        "ALICEUSER:ALICEPASS", QByteArray("ALICEUSER:ALICEPASS").toBase64(),
        "FEEDTOKEN",           "NEXTTOKEN",
        "INSTALLTOKEN",        "MOVEDTOKEN",
        "COOKIESECRET"};
    const QByteArray withUser = "https://ALICEUSER:ALICEPASS@" + server.host().toUtf8();
    const auto checkLog = [&](const char* phase, const QList<QByteArray>& shown) {
        SCOPED_TRACE(phase);
        const QByteArray log = logText();
        for (const QByteArray& line : shown)
            EXPECT_TRUE(log.contains(line)) << line.constData() << "\n" << log.constData();
        for (const QByteArray& secret : secrets)
            EXPECT_FALSE(log.contains(secret)) << secret.constData() << "\n" << log.constData();
    };

    Route feed = Route::redirectTo(withUser + "/next?token=NEXTTOKEN");
    feed.headers = {"Set-Cookie: sid=COOKIESECRET; Path=/; HttpOnly"};
    Route next = Route::withStatus(404, "not here");
    next.headers = {"set-cookie: other=COOKIESECRET"};
    server.routes["/app-updates/appcast.xml?token=FEEDTOKEN"] = feed;
    server.routes["/next?token=NEXTTOKEN"] = next;
    checker().Init(withUser + "/app-updates/appcast.xml?token=FEEDTOKEN",
                   QStringLiteral("Quarnix"));
    checker().CheckForUpdates();
    ASSERT_TRUE(waitFor("the end of the check", [] { return !checker().isChecking(); }));
    ASSERT_EQ(server.requestedPaths.size(), 2);
    EXPECT_TRUE(server.requestHeads[0].contains("Authorization: Basic"));
    checkLog("the feed", {"GET /app-updates/appcast.xml?[hidden] HTTP/1.1",
                          "Location: https://" + server.host().toUtf8() + "/next?[hidden]",
                          "Set-Cookie: [hidden]", "set-cookie: [hidden]",
                          "GET /next?[hidden] HTTP/1.1", "Authorization: [hidden]"});

    Route install = Route::redirectTo("/moved?token=MOVEDTOKEN");
    install.headers = {"Set-Cookie: sid=COOKIESECRET"};
    server.routes["/install?token=INSTALLTOKEN"] = install;
    server.routes["/moved?token=MOVEDTOKEN"] = Route::withStatus(404, "gone");
    serveFeed("3.1", withUser + "/install?token=INSTALLTOKEN");
    QFile::remove(checker().logFile);
    ui.messages.clear();
    offered().InstallButton->click();
    ASSERT_TRUE(waitFor("the download-failed message", [this] { return !ui.messages.isEmpty(); }));
    checkLog("the download", {"GET /install?[hidden] HTTP/1.1", "GET /moved?[hidden] HTTP/1.1",
                              "Location: /moved?[hidden]", "Set-Cookie: [hidden]"});
}

// A proxy in the environment written without a scheme carries the check as one with a scheme
// does; no_proxy still sends the check straight to its host.
TEST_F(UpdateChecks, TheEnvironmentsProxyWithoutASchemeCarriesTheCheck) {
    serveFeed("3.0.2");
    RefusingProxy proxy;
    ASSERT_TRUE(proxy.listen(QHostAddress::LocalHost));
    QByteArray& asked = proxy.asked;
    const QByteArray port = QByteArray::number(proxy.serverPort());
    checker().proxySource = ProxyRule::SetSocketProxy;
    const struct {
        QByteArray proxy;
        const char* noProxy;
        bool proxied;
    } cases[] = {
        {"127.0.0.1:" + port, nullptr, true},
        {"localhost:" + port, nullptr, true},
        {"http://127.0.0.1:" + port, nullptr, true},
        {"127.0.0.1:" + port, "127.0.0.1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proxy.toStdString() + " no_proxy=" + (c.noProxy ? c.noProxy : "(none)"));
        const ScopedEnvironment environment{
            {"https_proxy", c.proxy}, {"HTTPS_PROXY", {}}, {"http_proxy", {}},
            {"HTTP_PROXY", {}},       {"all_proxy", {}},   {"ALL_PROXY", {}},
            {"no_proxy", c.noProxy},  {"NO_PROXY", {}},
        };
        asked.clear();
        server.requestedPaths.clear();
        checkNow();
        if (c.proxied) {
            EXPECT_TRUE(
                asked.startsWith("CONNECT 127.0.0.1:" + QByteArray::number(server.serverPort())))
                << asked.toStdString();
            EXPECT_TRUE(server.requestedPaths.isEmpty());
        } else {
            EXPECT_TRUE(asked.isEmpty()) << asked.toStdString();
            EXPECT_EQ(server.requestedPaths, QList<QByteArray>{"/app-updates/appcast.xml"});
        }
    }
}

// An address that is refused is logged without its password, and never at any length.
TEST_F(UpdateChecks, RefusedAddressIsLoggedShortAndWithoutItsPassword) {
    const QString address =
        QStringLiteral("http://user:secret@127.0.0.1:1/") + QString(20000, u'a') + u'z';
    checker().Init(address, QStringLiteral("Quarnix"));
    checker().CheckForUpdates();
    ASSERT_TRUE(waitFor("the end of the check", [this] { return !checker().isChecking(); }));
    EXPECT_EQ(ui.messageTexts(), QStringList{FailedToFind});
    const QByteArray log = logText();
    EXPECT_TRUE(log.startsWith("* Refused to fetch http://127.0.0.1:1/aaaa")) << log.toStdString();
    EXPECT_LT(log.size(), 1000);
    EXPECT_FALSE(log.contains("secret"));
    EXPECT_FALSE(log.contains("az"));
}

// A refused address is named in the log with all of it that is no secret, and the refusal says
// why: only https is fetched, or libcurl cannot read the address (in its own words).
TEST_F(UpdateChecks, ARefusedFeedAddressIsLoggedWithItsReason) {
    const QByteArray port = QByteArray::number(server.serverPort());
    const struct {
        QByteArray address;
        QByteArray logged;
    } cases[] = {
        {"http://127.0.0.1:" + port + "/x?token=SECRET",
         "* Refused to fetch http://127.0.0.1:" + port +
             "/x?[hidden]: only https addresses are fetched.\n"},
        {"http://SECRET@127.0.0.1:" + port + "/x#SECRET",
         "* Refused to fetch http://127.0.0.1:" + port +
             "/x#[hidden]: only https addresses are fetched.\n"},
        // A line separator in it, which some viewers take for a line end, stays an escape.
        {"http://127.0.0.1:" + port + "/x\xE2\x80\xA8*Connected",
         "* Refused to fetch http://127.0.0.1:" + port +
             "/x\\xE2\\x80\\xA8*Connected: only https addresses are fetched.\n"},
        {"https://us\ner:SECRET@127.0.0.1:" + port + "/app-updates/appcast.xml",
         "* Refused to fetch [hidden]: the address cannot be read (" +
             QByteArray(CurlLibrary::urlError(CURLUE_BAD_USER)) + ").\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        ui.messages.clear();
        checker().Init(QString::fromUtf8(c.address), QStringLiteral("Quarnix"));
        checker().CheckForUpdates();
        ASSERT_TRUE(waitFor("the end of the check", [] { return !checker().isChecking(); }));
        EXPECT_EQ(ui.messageTexts(), QStringList{FailedToFind});
        EXPECT_EQ(logText(), c.logged) << logText().constData();
    }
    EXPECT_TRUE(server.requestedPaths.isEmpty());
}

// An installer address from the feed that libcurl cannot read fails as before, and the log says
// why without what may be a secret in it.
TEST_F(UpdateChecks, AnInstallerAddressLibcurlCannotReadIsLoggedWithItsReason) {
    const QByteArray host = server.host().toUtf8();
    const struct {
        QByteArray address; // as the feed writes it
        CURLUcode why;
    } cases[] = {
        {"https://us&#10;er:SECRET@" + host + "/install", CURLUE_BAD_USER},
        {"https://" + host + "/install?a=SECRET&#13;&#10;X-Injected:%20SECRET", CURLUE_BAD_QUERY},
        {"https://" + host + "/in stall?SECRET", CURLUE_BAD_PATH},
    };
    for (const auto& [address, why] : cases) {
        SCOPED_TRACE(address.toStdString());
        ui.messages.clear();
        QFile::remove(checker().logFile);
        serveFeed("3.1", address, 10, QByteArray(32, '0'));
        offered().InstallButton->click();
        ASSERT_TRUE(
            waitFor("the download-failed message", [this] { return !ui.messages.isEmpty(); }));
        EXPECT_EQ(ui.messageTexts(), QStringList{UpdateWindow::networkFailureMessage(3, 0)});
        EXPECT_EQ(logText(), "* Refused to fetch [hidden]: the address cannot be read (" +
                                 QByteArray(CurlLibrary::urlError(why)) + ").\n")
            << logText().constData();
        UpdateWindow::instance().close();
        ASSERT_TRUE(waitFor("the update window to close", [] { return !UpdateWindow::exists(); }));
    }
    EXPECT_TRUE(server.requestedPaths.isEmpty());
}

TEST_F(UpdateChecks, RedirectsStayOnHttps) {
    serveFeed("3.1");
    server.routes["/moved"] = Route::redirectTo(server.url("/app-updates/appcast.xml").toUtf8());
    checker().Init(server.url("/moved"), QStringLiteral("Quarnix"));
    checker().CheckForUpdates();
    ASSERT_TRUE(waitFor("three requests", [this] { return server.requestedPaths.size() == 3; }));
    EXPECT_EQ(server.requestedPaths,
              (QList<QByteArray>{"/moved", "/app-updates/appcast.xml", "/notes.html"}));
    UpdateWindow::instance().close();
    ASSERT_TRUE(waitFor("the update window to close", [] { return !UpdateWindow::exists(); }));

    // A plain listener where the redirect points: no connection may reach it.
    QTcpServer plainListener;
    ASSERT_TRUE(plainListener.listen(QHostAddress::LocalHost));
    int plainConnections = 0;
    QObject::connect(&plainListener, &QTcpServer::newConnection, [&] { ++plainConnections; });
    server.requestedPaths.clear();
    const QByteArray plain = "http://127.0.0.1:" + QByteArray::number(plainListener.serverPort()) +
                             "/app-updates/appcast.xml";
    server.routes["/moved"] = Route::redirectTo(plain);
    checker().CheckForUpdates();
    ASSERT_TRUE(waitFor("the end of the check", [this] { return !checker().isChecking(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(plainConnections, 0);
    EXPECT_EQ(server.requestedPaths, QList<QByteArray>{"/moved"});
    EXPECT_EQ(ui.messageTexts(), QStringList{FailedToFind});
    EXPECT_FALSE(UpdateWindow::exists());
    EXPECT_TRUE(logText().contains("302"));
}

// The system's proxy carries the check: the tunnel to the feed's host is asked of it.
TEST_F(UpdateChecks, TheSystemProxyCarriesTheCheck) {
    serveFeed("3.1");
    RefusingProxy proxy;
    ASSERT_TRUE(proxy.listen(QHostAddress::LocalHost));
    QByteArray& asked = proxy.asked;
    const quint16 proxyPort = proxy.serverPort();
    checker().proxySource = [proxyPort](ProxySetting& setting, const QUrl&) {
        setting.HTTPProxyAddress = QStringLiteral("127.0.0.1");
        setting.HTTPProxyPort = proxyPort;
    };
    checker().Init(feedUrl(), QStringLiteral("Quarnix"));
    checker().CheckForUpdates();
    ASSERT_TRUE(waitFor("the end of the check", [this] { return !checker().isChecking(); }));
    EXPECT_TRUE(asked.startsWith("CONNECT 127.0.0.1:" + QByteArray::number(server.serverPort())))
        << asked.toStdString();
    EXPECT_TRUE(server.requestedPaths.isEmpty());
    EXPECT_EQ(ui.messageTexts(), QStringList{FailedToFind});
}

TEST_F(UpdateChecks, ServerOutsideTheTrustedBundleIsRefused) {
    HttpsTestServer stranger(TestCertificates::stranger());
    stranger.routes["/app-updates/appcast.xml"].body = "<rss/>";
    checker().Init(stranger.url("/app-updates/appcast.xml"), QStringLiteral("Quarnix"));
    checker().CheckForUpdates();
    ASSERT_TRUE(waitFor("the end of the check", [this] { return !checker().isChecking(); }));
    EXPECT_TRUE(stranger.requestedPaths.isEmpty());
    EXPECT_EQ(ui.messageTexts(), QStringList{FailedToFind});
    EXPECT_TRUE(logExists());
}

TEST_F(UpdateChecks, HostThatDoesNotResolveEndsTheCheck) {
    checker().Init(QStringLiteral("https:///app-updates/appcast.xml"), QStringLiteral("Quarnix"));
    checker().CheckForUpdates();
    ASSERT_TRUE(waitFor("the end of the check", [this] { return !checker().isChecking(); }));
    EXPECT_EQ(ui.messageTexts(), QStringList{FailedToFind});
    EXPECT_FALSE(logExists()); // no transfer was made
}

TEST_F(UpdateChecks, OneMultiHandleAndOneTimerForEveryTransfer) {
    serveFeed("3.0.2");
    checkNow();
    TransferEngine& engine = TransferEngine::instance();
    ASSERT_TRUE(engine.hasMultiHandle());
    const QTimer* timer = engine.timer();
    EXPECT_EQ(timer->interval(), TransferEngine::TickMs);
    EXPECT_TRUE(timer->isActive());
    checkNow();
    EXPECT_EQ(engine.timer(), timer);
    EXPECT_EQ(engine.findChildren<QTimer*>().size(), 1);
}

// A framework that would take update checking over, as the platform layer hands it in.
class FakeExternalUpdater : public ExternalUpdater {
public:
    struct Calls {
        int background = 0;
        int interactive = 0;
        bool downloads = false;
        bool checks = false;
    };
    explicit FakeExternalUpdater(Calls& calls) : calls(calls) {}
    void setAutomaticallyDownloadsUpdates(bool on) override { calls.downloads = on; }
    void setAutomaticallyChecksForUpdates(bool on) override { calls.checks = on; }
    bool automaticallyChecksForUpdates() const override { return calls.checks; }
    void checkForUpdatesInBackground() override { ++calls.background; }
    void checkForUpdates() override { ++calls.interactive; }
    Calls& calls;
};

TEST_F(UpdateChecks, ExternalFrameworkTakesTheChecksOver) {
    FakeExternalUpdater::Calls calls;
    checker().loadExternalUpdater = [&calls] {
        return std::make_unique<FakeExternalUpdater>(calls);
    };
    store.setStringValue(QStringLiteral("SecondLaunchFlag"), QStringLiteral("true"));
    serveFeed("3.1");
    checker().Init(feedUrl(), QStringLiteral("Quarnix"));
    checker().StartupCheck();
    checker().CheckForUpdates();
    EXPECT_FALSE(checker().isChecking());
    EXPECT_TRUE(calls.downloads);
    EXPECT_EQ(calls.background, 1);
    EXPECT_EQ(calls.interactive, 1);
    EXPECT_EQ(store.value(QStringLiteral("SecondLaunchFlag")).toString(), "true");
    EXPECT_TRUE(server.requestedPaths.isEmpty());
    checker().loadExternalUpdater = ExternalUpdater::load;
    checker().Init(feedUrl(), QStringLiteral("Quarnix"));
    EXPECT_EQ(checker().updaterRef, nullptr);
}

TEST_F(UpdateChecks, EmptyNameComesFromTheExecutable) {
    checker().Init(feedUrl(), QString());
    EXPECT_EQ(checker().appname, QStringLiteral("test_update-window"));
    EXPECT_EQ(checker().URL, feedUrl());
    EXPECT_EQ(checker().domainName, server.host());
}

} // namespace
