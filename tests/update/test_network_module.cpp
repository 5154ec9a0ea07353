// The network module: loaded by the first call that needs it, it looks hosts up, names the
// system's proxy and fetches pages; the program itself starts without Qt's network library.
#include "update/NetworkModule.h"

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

TEST(NetworkModule, TheProgramStartsWithoutQtsNetworkLibrary) {
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"),
                  {QStringLiteral("-d"), QStringLiteral(QUARNIX_PROGRAM)});
    ASSERT_TRUE(readelf.waitForFinished(30000));
    const QByteArray needed = readelf.readAllStandardOutput();
    ASSERT_TRUE(needed.contains("libQt6Widgets")) << needed.toStdString();
    EXPECT_FALSE(needed.contains("libQt6Network")) << needed.toStdString();
}

TEST(NetworkModule, LooksAHostUpInTheBackground) {
    ASSERT_TRUE(NetworkModule::available());
    QObject context;
    std::optional<bool> found;
    NetworkModule::lookUpHost(QStringLiteral("127.0.0.1"), &context,
                              [&](bool hostFound) { found = hostFound; });
    EXPECT_FALSE(found) << "answered later, never at once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return found.has_value(); }, 10000));
    EXPECT_TRUE(*found);
}

TEST(NetworkModule, NamesTheSystemsPlainHttpProxy) {
    const QByteArray before = qgetenv("https_proxy");
    qputenv("https_proxy", "http://127.0.0.1:3128");
    ProxySetting proxy;
    NetworkModule::systemHttpProxy(proxy,
                                   QUrl(QStringLiteral("https://updates.quarnix.example/feed")));
    if (before.isNull())
        qunsetenv("https_proxy");
    else
        qputenv("https_proxy", before);
    EXPECT_EQ(proxy.HTTPProxyAddress, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(proxy.HTTPProxyPort, 3128);
}

// A page served once from 127.0.0.1, `bodyBytes` long.
class OnePageServer {
public:
    explicit OnePageServer(qsizetype bodyBytes) : body(bodyBytes, 'x') {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            QTcpSocket* client = server.nextPendingConnection();
            QObject::connect(client, &QTcpSocket::readyRead, client, [this, client] {
                client->readAll();
                client->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                              QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" +
                              body);
                client->disconnectFromHost();
            });
            QObject::connect(client, &QTcpSocket::disconnected, client, [this, client] {
                closed = true;
                client->deleteLater();
            });
        });
    }
    QUrl url() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/new.html").arg(server.serverPort()));
    }

    QTcpServer server;
    QByteArray body;
    bool closed = false;
};

TEST(NetworkModule, FetchesAPageNoLargerThanItsLimitAndSaysWhenItCannot) {
    const struct {
        qsizetype bodyBytes;
        bool served;
        bool delivered;
    } cases[] = {{2000, true, true}, {200000, true, false}, {2000, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bodyBytes << (c.served ? " served" : " unserved"));
        OnePageServer page(c.bodyBytes);
        const QUrl url =
            c.served ? page.url() : QUrl(QStringLiteral("http://127.0.0.1:1/new.html"));
        QObject owner;
        bool answered = false;
        std::optional<QByteArray> delivered;
        NetworkModule::fetchPage(url, &owner, 10000, 10000,
                                 [&](const std::optional<QByteArray>& body) {
                                     answered = true;
                                     delivered = body;
                                 });
        EXPECT_FALSE(answered) << "answered later, never at once";
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 10000));
        ASSERT_EQ(delivered.has_value(), c.delivered);
        if (delivered) {
            EXPECT_EQ(*delivered, page.body);
        }
    }
}

} // namespace
