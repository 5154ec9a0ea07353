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

QByteArray withHttpScheme(const QByteArray& value) {
    const QByteArray trimmed = value.trimmed();
    if (trimmed.isEmpty() || trimmed.contains("://"))
        return value;
    return "http://" + trimmed;
}

void SetSocketProxy(ProxySetting& proxy, const QUrl& address) {
    // The system's proxy lookup drops a value without a scheme and the transfer then goes
    // direct: such values are given their scheme where the lookup reads them, so that the
    // lookup, no_proxy included, treats them as any other.
    for (const char* name :
         {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
        const QByteArray value = qgetenv(name);
        const QByteArray mended = withHttpScheme(value);
        if (mended != value)
            qputenv(name, mended);
    }
    NetworkModule::systemHttpProxy(proxy, address);
}

} // namespace ProxyRule
