#include "update/ProxyRule.h"

#include <QNetworkProxyFactory>

namespace ProxyRule {

QString proxyOption(const ProxySetting& proxy) {
    if (proxy.HTTPProxyAddress.isEmpty())
        return {};
    if (proxy.HTTPProxyPort > 0)
        return proxy.HTTPProxyAddress + u':' + QString::number(proxy.HTTPProxyPort);
    return proxy.HTTPProxyAddress;
}

void SetSocketProxy(ProxySetting& proxy, const QUrl& address) {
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

} // namespace ProxyRule
