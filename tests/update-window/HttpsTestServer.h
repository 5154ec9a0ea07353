#pragma once

// A small HTTPS server on 127.0.0.1 for the update checker's tests: its certificate comes from a
// test CA made with the `openssl` command when the tests run; each path answers as set up.

#include <QDir>
#include <QHash>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

// A CA and a server certificate for 127.0.0.1 signed by it, made once per test program.
class TestCertificates {
public:
    static const TestCertificates& trusted() {
        static TestCertificates made(QStringLiteral("Quarnix Test CA"));
        return made;
    }
    // Another CA: a server signed by it is not trusted by a client that trusts only `trusted`.
    static const TestCertificates& stranger() {
        static TestCertificates made(QStringLiteral("Stranger Test CA"));
        return made;
    }

    QString caFile() const { return dir.filePath(QStringLiteral("ca.crt")); }
    QSslCertificate serverCertificate() const { return certificate; }
    QSslKey serverKey() const { return key; }

private:
    explicit TestCertificates(const QString& caName) {
        const QString ec = QStringLiteral("ec");
        const QString curve = QStringLiteral("ec_paramgen_curve:prime256v1");
        run({"req", "-x509", "-newkey", ec, "-pkeyopt", curve, "-nodes", "-keyout", "ca.key",
             "-out", "ca.crt", "-days", "2", "-subj", "/CN=" + caName, "-addext",
             "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign"});
        run({"req", "-newkey", ec, "-pkeyopt", curve, "-nodes", "-keyout", "server.key", "-out",
             "server.csr", "-subj", "/CN=127.0.0.1"});
        QFile extensions(dir.filePath(QStringLiteral("server.ext")));
        if (extensions.open(QIODevice::WriteOnly))
            extensions.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                             "extendedKeyUsage=serverAuth\n");
        extensions.close();
        run({"x509", "-req", "-in", "server.csr", "-CA", "ca.crt", "-CAkey", "ca.key",
             "-CAcreateserial", "-out", "server.crt", "-days", "2", "-extfile", "server.ext"});
        QFile certificateFile(dir.filePath(QStringLiteral("server.crt")));
        QFile keyFile(dir.filePath(QStringLiteral("server.key")));
        if (certificateFile.open(QIODevice::ReadOnly))
            certificate = QSslCertificate(&certificateFile, QSsl::Pem);
        if (keyFile.open(QIODevice::ReadOnly))
            key = QSslKey(&keyFile, QSsl::Ec, QSsl::Pem);
    }

    void run(const QStringList& arguments) {
        QProcess openssl;
        openssl.setWorkingDirectory(dir.path());
        openssl.start(QStringLiteral("openssl"), arguments);
        const bool ran = openssl.waitForFinished(60000) && openssl.exitCode() == 0;
        EXPECT_TRUE(ran) << openssl.readAllStandardError().toStdString();
    }

    QTemporaryDir dir;
    QSslCertificate certificate;
    QSslKey key;
};

// How one path answers.
struct Route {
    int status = 200;
    QByteArray reason; // the status line's text; empty: the usual one
    QByteArray body;
    QByteArray location;         // a redirect's target
    QList<QByteArray> headers;   // more header lines, each without its line end
    qint64 announcedLength = -1; // Content-Length; -1: the body's own length
    int chunkBytes = 0;          // > 0: the body goes out in pieces of this size...
    int chunkDelayMs = 0;        // ...one every so many milliseconds
    bool closeEarly = false;     // half the body, then the connection closes
    qint64 stallAfter = -1;      // >= 0: the headers and this many bytes of the body, then
                                 // nothing while the connection stays open
    // No "Connection: close": a client then reads a redirect's body before it follows it.
    bool keepsConnection = false;

    static Route withStatus(int status, const QByteArray& body) {
        Route route;
        route.status = status;
        route.body = body;
        return route;
    }
    static Route redirectTo(const QByteArray& location) {
        Route route;
        route.status = 302;
        route.location = location;
        return route;
    }
    static Route closingEarly() {
        Route route;
        route.closeEarly = true;
        return route;
    }
    static Route stallingAfterHeaders(const QByteArray& body) { return stallingAfter(body, 0); }
    static Route stallingAfter(const QByteArray& body, qint64 bytes) {
        Route route;
        route.body = body;
        route.stallAfter = bytes;
        return route;
    }
};

class HttpsTestServer : public QTcpServer {
public:
    explicit HttpsTestServer(const TestCertificates& certificates = TestCertificates::trusted())
        : certificates(certificates) {
        EXPECT_TRUE(listen(QHostAddress::LocalHost, 0));
    }

    QString url(const QString& path) const {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(serverPort()).arg(path);
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(serverPort()); }

    QHash<QByteArray, Route> routes;
    QList<QByteArray> requestedPaths;
    QList<QByteArray> requestHeads; // each request's line and header lines, as received
    int openConnections = 0;

protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        ++openConnections;
        connect(socket, &QSslSocket::disconnected, this, [this, socket] {
            --openConnections;
            socket->deleteLater();
        });
        connect(socket, &QSslSocket::sslErrors, socket, [](const QList<QSslError>&) {});
        // Owned by the connections below, so it goes with the socket even when the server
        // goes first.
        auto request = std::make_shared<QByteArray>();
        connect(socket, &QSslSocket::readyRead, this, [this, socket, request] {
            request->append(socket->readAll());
            const qsizetype end = request->indexOf("\r\n\r\n");
            if (end < 0 || request->isEmpty())
                return;
            const QList<QByteArray> line = request->left(request->indexOf("\r\n")).split(' ');
            requestHeads.append(request->left(end));
            request->clear();
            const QByteArray path = line.size() > 1 ? line[1] : QByteArray("/");
            requestedPaths.append(path);
            answer(socket, routes.value(path, Route::withStatus(404, "not here")));
        });
        socket->setLocalCertificate(certificates.serverCertificate());
        socket->setPrivateKey(certificates.serverKey());
        socket->startServerEncryption();
    }

private:
    static QByteArray reason(int status) {
        switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
        }
    }

    void answer(QSslSocket* socket, const Route& route) {
        const qint64 length =
            route.announcedLength >= 0 ? route.announcedLength : route.body.size();
        QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + ' ' +
                          (route.reason.isEmpty() ? reason(route.status) : route.reason) +
                          "\r\nContent-Length: " + QByteArray::number(length) +
                          (route.keepsConnection ? "" : "\r\nConnection: close") + "\r\n";
        if (!route.location.isEmpty())
            head += "Location: " + route.location + "\r\n";
        for (const QByteArray& line : route.headers)
            head += line + "\r\n";
        socket->write(head + "\r\n");
        if (route.stallAfter >= 0) {
            socket->write(route.body.left(route.stallAfter));
            return;
        }
        if (route.closeEarly) {
            socket->write(route.body.left(route.body.size() / 2));
            socket->flush();
            socket->disconnectFromHost();
            return;
        }
        if (route.chunkBytes <= 0) {
            socket->write(route.body);
            socket->disconnectFromHost();
            return;
        }
        auto* timer = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        connect(timer, &QTimer::timeout, socket, [socket, timer, route, sent] {
            if (*sent >= route.body.size()) {
                timer->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(route.body.mid(*sent, route.chunkBytes));
            *sent += route.chunkBytes;
        });
        timer->start(route.chunkDelayMs);
    }

    const TestCertificates& certificates;
};
