// What a hostile update host or proxy can make of a transfer, through real ones against the local
// HTTPS server: no secret reaches "Updater.log", nothing the network sends passes for a line of
// the transfer's own, the log is UTF-8, and however much trace a host provokes, it stays small.
#include "UpdateFixture.h"
#include "update/Transfer.h"
#include "update/TransferTrace.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

using HostileHosts = UpdateFixture;

// Every secret of these tests holds this, and every text that would pass for a line of the
// transfer's own holds "FORGED".
constexpr char Secret[] = "SECRET";

testing::AssertionResult keepsNoSecretAndNoForgedLine(const QByteArray& log) {
    if (log.contains(Secret))
        return testing::AssertionFailure() << "a secret in the log:\n" << log.constData();
    if (QString::fromUtf8(log).toUtf8() != log)
        return testing::AssertionFailure() << "not UTF-8:\n" << log.constData();
    if (!log.endsWith('\n'))
        return testing::AssertionFailure() << "a last line without its end:\n" << log.constData();
    // Each line marked by where it came from: received, sent, or the transfer's own.
    for (const QByteArray& line : log.first(log.size() - 1).split('\n')) {
        if (!line.startsWith("< ") && !line.startsWith("> ") && !line.startsWith("* "))
            return testing::AssertionFailure()
                   << "a line without its mark: " << line.constData() << "\n"
                   << log.constData();
        if (line.contains("FORGED") && !line.startsWith("< "))
            return testing::AssertionFailure() << "a forged line in the log:\n" << log.constData();
    }
    return testing::AssertionSuccess();
}

TEST_F(HostileHosts, AHostileFeedHostNeitherReadsSecretsNorForgesLines) {
    const QByteArray host = server.host().toUtf8();
    const auto answering = [](const QList<QByteArray>& headers) {
        Route route = Route::withStatus(404, "not here");
        route.headers = headers;
        return route;
    };
    const auto movedTo = [](const QByteArray& location) {
        Route route = Route::redirectTo(location);
        route.headers = {"Set-Cookie: moved=SECRET"};
        return route;
    };
    Route forgedStatus = Route::withStatus(404, "not here");
    forgedStatus.reason = "Not Found\rFORGED * Connected to elsewhere.example";
    Route pairedReturns = Route::withStatus(404, "not here");
    pairedReturns.reason = "Not Found\r\rFORGED line";
    const struct {
        const char* name;
        Route route;
        QByteArray shown; // in the log: the case did reach it
    } cases[] = {
        {"a carriage return inside a field",
         answering(
             {"X-Note: fine\rSet-Cookie: crsess=SECRET", "X-Note: fine\rFORGED < Set-Cookie: x"}),
         "X-Note: [hidden]"},
        {"a carriage return inside a field that is shown",
         answering({"Server: fine\rSet-Cookie: crsess=SECRET"}), "Server: fine [hidden]"},
        {"a carriage return in the status line", forgedStatus, "HTTP/1.1 404 Not Found\\r"},
        {"carriage returns in pairs", pairedReturns, "HTTP/1.1 404 Not Found\\r\\r"},
        {"a field folded onto more lines",
         answering({"Set-Cookie: a=1", " folded=SECRET", "\tfolded=SECRET"}),
         "Set-Cookie: [hidden]"},
        {"a blank or a tab before the colon",
         answering({"Set-Cookie : a=SECRET", "Set-Cookie\t: a=SECRET"}), "Set-Cookie : [hidden]"},
        {"a second field after a tab",
         answering(
             {"X-A: 1\tSet-Cookie: a=SECRET", "Content-Type: text/plain\tSet-Cookie: SECRET"}),
         "X-A: [hidden]"},
        {"fields with secrets of their own",
         answering({"X-Auth-Token: SECRET", "Authentication-Info: rspauth=SECRET"}),
         "X-Auth-Token: [hidden]"},
        {"a redirect with a user and no scheme", movedTo("//bob:SECRET@" + host + "/next"),
         "Location: https://" + host + "/next"},
        {"a redirect with a fragment", movedTo("/next#access_token=SECRET"),
         "Location: /next#[hidden]"},
        {"a redirect with a user alone after one slash", movedTo("https:/SECRET@" + host + "/next"),
         "Location: https://" + host + "/next\n"},
        {"a redirect with a quote in its fragment",
         movedTo("https://" + host + "/next#x'access_token=SECRET"),
         "Location: https://" + host + "/next#[hidden]\n"},
        {"a redirect with a user and a quote in its query",
         movedTo("https://u:p@" + host + "/next?x'token=SECRET"),
         "Location: https://" + host + "/next?[hidden]\n"},
        {"two addresses in one line",
         movedTo("https://" + host + "/a https://bob:SECRET@" + host + "/b"),
         "Location: https://" + host + "/a https://" + host + "/b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(checker().logFile);
        server.routes["/app-updates/appcast.xml"] = c.route;
        checkNow();
        const QByteArray log = logText();
        EXPECT_TRUE(log.contains("GET /app-updates/appcast.xml")) << log.constData();
        EXPECT_TRUE(log.contains(c.shown)) << c.shown.constData() << "\n" << log.constData();
        EXPECT_TRUE(keepsNoSecretAndNoForgedLine(log));
    }
}

// libcurl reads a redirect's target in forms of its own and sends the user and password it finds
// there: none of them reaches the log.
TEST_F(HostileHosts, RedirectsToOddAddressesLeaveNoCredentialInTheLog) {
    const QByteArray host = server.host().toUtf8();
    const QByteArray targets[] = {
        "https://alice:pa'SECRET@" + host + "/next", "https:/bob:SECRET@" + host + "/next",
        "https:///dave:SECRET@" + host + "/next",    "https://erin:pass SECRET@" + host + "/next",
        "https:/\\gina:SECRET@" + host + "/next",
    };
    server.routes["/next"] = Route::withStatus(404, "not here");
    for (const QByteArray& target : targets) {
        SCOPED_TRACE(target.constData());
        QFile::remove(checker().logFile);
        server.routes["/app-updates/appcast.xml"] = Route::redirectTo(target);
        checkNow();
        const QByteArray log = logText();
        EXPECT_TRUE(log.contains("< Location: https://" + host + "/next\n")) << log.constData();
        EXPECT_TRUE(keepsNoSecretAndNoForgedLine(log));
    }
}

// Header lines that read as libcurl's own text or as the trace's: each stands in the log as a
// received line, and what is not UTF-8 in them is written as an escape.
TEST_F(HostileHosts, NothingAHostSendsPassesForALineOfTheTransfersOwn) {
    Route route = Route::withStatus(404, "not here");
    route.reason = "Not Found \xED\xA0\x85\x7F";
    route.headers = {
        "Issue another request to this URL: 'https://download.example/FORGED-installer.exe'",
        "SSL certificate problem: FORGED",
        "[... 4242 bytes of the trace left out ...]: FORGED",
    };
    server.routes["/app-updates/appcast.xml"] = route;
    checkNow();
    const QByteArray log = logText();
    for (const QByteArray& shown :
         {QByteArray("< HTTP/1.1 404 Not Found \\xED\\xA0\\x85\\x7F\n"),
          QByteArray("\n< Issue another request to this URL: 'https://download.example/"
                     "FORGED-installer.exe'\n"),
          QByteArray("\n< SSL certificate problem: FORGED\n"),
          QByteArray("\n< [... 4242 bytes of the trace left out ...]: FORGED\n")})
        EXPECT_TRUE(log.contains(shown)) << shown.constData() << "\n" << log.constData();
    EXPECT_TRUE(keepsNoSecretAndNoForgedLine(log));
}

// Characters that show nothing themselves but turn or hide what stands around them reach the
// log only as escapes: a reader sees what the host sent, in the order it sent it.
TEST_F(HostileHosts, InvisibleCharactersAHostSendsAreWrittenAsEscapes) {
    QByteArray invisible;
    for (const char32_t code :
         {0x200B, 0x200C, 0x200D, 0x200E, 0x200F, 0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066,
          0x2067, 0x2068, 0x2069, 0xFEFF, 0x061C, 0x2060, 0x2061, 0x2062, 0x2063, 0x2064})
        invisible += QString::fromUcs4(&code, 1).toUtf8();
    Route route = Route::withStatus(404, "not here");
    route.reason = "Not Found " + invisible;
    route.headers = {"Server: evil" + invisible + "exe.txt", "Location: /next" + invisible};
    server.routes["/app-updates/appcast.xml"] = route;
    checkNow();
    const QByteArray log = logText();
    EXPECT_TRUE(log.contains("< Server: evil\\xE2\\x80\\x8B")) << log.constData();
    EXPECT_TRUE(log.contains("< HTTP/1.1 404 Not Found \\xE2\\x80\\x8B")) << log.constData();
    const QString text = QString::fromUtf8(log);
    for (qsizetype i = 0; i < text.size(); ++i)
        EXPECT_NE(text[i].category(), QChar::Other_Format)
            << "U+" << std::hex << unsigned(text[i].unicode());
    EXPECT_TRUE(keepsNoSecretAndNoForgedLine(log));
}

// A plain-HTTP proxy that answers every tunnel it is asked for with a refusal of its own.
struct HostileProxy : QTcpServer {
    QByteArray answer;

    HostileProxy() {
        connect(this, &QTcpServer::newConnection, [this] {
            QTcpSocket* client = nextPendingConnection();
            connect(client, &QTcpSocket::readyRead, [this, client] {
                if (!client->readAll().contains("\r\n\r\n"))
                    return;
                client->write(answer);
                client->disconnectFromHost();
            });
        });
    }
};

TEST_F(HostileHosts, AHostileProxyNeitherReadsSecretsNorForgesLines) {
    HostileProxy proxy;
    proxy.answer = "HTTP/1.1 407 Proxy Authentication Required\rFORGED * Connected\r\n"
                   "Proxy-Authenticate: Basic realm=\"SECRET\"\r\n"
                   "X-Note: a\rFORGED Set-Cookie: SECRET\r\n"
                   "Set-Cookie: proxy=SECRET\r\n"
                   "Content-Length: 0\r\n\r\n";
    ASSERT_TRUE(proxy.listen(QHostAddress::LocalHost));
    const quint16 port = proxy.serverPort();
    checker().proxySource = [port](ProxySetting& setting, const QUrl&) {
        setting.HTTPProxyAddress = QStringLiteral("127.0.0.1");
        setting.HTTPProxyPort = port;
    };
    serveFeed("3.1");
    checkNow();
    const QByteArray log = logText();
    EXPECT_TRUE(log.contains("CONNECT 127.0.0.1:")) << log.constData();
    EXPECT_TRUE(log.contains("HTTP/1.1 407 Proxy Authentication Required\\r")) << log.constData();
    EXPECT_TRUE(keepsNoSecretAndNoForgedLine(log));
    EXPECT_TRUE(server.requestedPaths.isEmpty());
}

// A host can make libcurl write trace without end (session tickets, header lines): what one
// transfer keeps of it, and the log, keep its beginning and its end and say what was left out.
TEST_F(HostileHosts, TheTraceAndTheLogAreBounded) {
    Route manyLines = Route::withStatus(404, "not here");
    for (int i = 0; i < 8000; ++i)
        manyLines.headers.append("X-Filler-" + QByteArray::number(i) + ": some text");
    server.routes["/app-updates/appcast.xml"] = manyLines;
    checker().Init(feedUrl(), QStringLiteral("Quarnix"));
    checker().CheckForUpdates();
    expect("the feed transfer", [] { return !checker().CURLForSearchUpdate.isNull(); });
    Transfer* transfer = checker().CURLForSearchUpdate;
    qsizetype kept = -1;
    QObject::connect(transfer, &Transfer::finished, transfer,
                     [&kept, transfer] { kept = transfer->trace().size(); });
    expect("the end of the check", [] { return !checker().isChecking(); });

    constexpr qsizetype Bound = 2 * TransferTrace::PartBytes + 100;
    EXPECT_GT(kept, 0);
    EXPECT_LE(kept, Bound);
    const QByteArray log = logText();
    EXPECT_LE(log.size(), Bound);
    EXPECT_TRUE(log.contains("GET /app-updates/appcast.xml")) << "its beginning";
    EXPECT_TRUE(log.contains("X-Filler-7999: [hidden]")) << "its end";
    EXPECT_TRUE(keepsNoSecretAndNoForgedLine(log));
    EXPECT_TRUE(
        QRegularExpression("\n\\* \\[\\.\\.\\. \\d+ bytes of the trace left out \\.\\.\\.\\]\n")
            .match(QString::fromUtf8(log))
            .hasMatch());
}

} // namespace
