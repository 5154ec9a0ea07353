#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// The HTTP proxy a transfer goes through, as found in the system's settings.
struct ProxySetting {
    QString HTTPProxyAddress;
    int HTTPProxyPort = 0;
};

namespace ProxyRule {

// The transfer's proxy option: address ":" port, the address alone when the port is not
// positive, or empty (no proxy) when there is no address.
QString proxyOption(const ProxySetting& proxy);

// A proxy setting written without a scheme ("localhost:3128") is an http:// one, as libcurl
// and other tools read it; any other value comes back as it was.
QByteArray withHttpScheme(const QByteArray& value);

// Writes the system's plain HTTP proxy for `address` into `proxy`; leaves it as it was when the
// system names none. Proxy variables of the environment written without a scheme count too.
void SetSocketProxy(ProxySetting& proxy, const QUrl& address);

} // namespace ProxyRule
