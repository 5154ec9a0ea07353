// The network module: everything that needs Qt's network library, built as a library of its
// own that the program loads the first time it needs one of these.
#include "update/NetworkEntries.h"

#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>

namespace {

void lookUpHost(const QString& host, QObject* context, std::function<void(bool)> answer) {
    QHostInfo::lookupHost(host, context, [answer = std::move(answer)](const QHostInfo& info) {
        answer(info.error() == QHostInfo::NoError && !info.addresses().isEmpty());
    });
}

void systemHttpProxy(ProxySetting& proxy, const QUrl& address) {
    // Only the plain HTTP kind counts; SOCKS and the other kinds are not used.
    const auto found = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(address));
    for (const QNetworkProxy& candidate : found) {
        if (candidate.type() != QNetworkProxy::HttpProxy)
            continue;
        if (!candidate.hostName().isEmpty())
            proxy.HTTPProxyAddress = candidate.hostName();
        if (candidate.port() > 0)
            proxy.HTTPProxyPort = candidate.port();
        return;
    }
}

void fetchPage(const QUrl& url, QObject* owner, qint64 maximumBytes, int timeoutMs,
               std::function<void(const std::optional<QByteArray>&)> deliver) {
    auto* network = new QNetworkAccessManager(owner);
    network->setTransferTimeout(timeoutMs);
    QNetworkReply* reply = network->get(QNetworkRequest(url));
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, maximumBytes](qint64 received) {
                         if (received > maximumBytes)
                             reply->abort();
                     });
    // A body that arrives whole is past stopping when its progress is told: it is measured.
    QObject::connect(reply, &QNetworkReply::finished, owner,
                     [reply, maximumBytes, deliver = std::move(deliver)] {
                         if (reply->error() == QNetworkReply::NoError &&
                             reply->bytesAvailable() <= maximumBytes)
                             deliver(reply->readAll());
                         else
                             deliver(std::nullopt);
                         reply->deleteLater();
                     });
}

} // namespace

extern "C" Q_DECL_EXPORT const NetworkEntries* quarnixNetworkEntries() {
    static const NetworkEntries entries = [] {
        NetworkEntries e;
        e.lookUpHost = lookUpHost;
        e.systemHttpProxy = systemHttpProxy;
        e.fetchPage = fetchPage;
        return e;
    }();
    return &entries;
}
