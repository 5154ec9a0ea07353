#include "update/ProxyRule.h"

#include "update/NetworkModule.h"

namespace ProxyRule {

QString proxyOption(const ProxySetting& proxy) {
    if (proxy.HTTPProxyAddress.isEmpty())
        return {};
    if (proxy.HTTPProxyPort > 0)
        return proxy.HTTPProxyAddress + u':' + QString::number(proxy.HTTPProxyPort);
    return proxy.HTTPProxyAddress;
}

void SetSocketProxy(ProxySetting& proxy, const QUrl& address) {
    NetworkModule::systemHttpProxy(proxy, address);
}

} // namespace ProxyRule
