#pragma once

#include "update/ProxyRule.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QtGlobal>
#include <functional>
#include <optional>

class QObject;

// The name service, the system's proxy settings and page fetches, all of which need Qt's
// network library. That library, with the proxy, Kerberos and other libraries it brings, lives
// in a module loaded by the first of these calls instead of with the program: every start
// would otherwise pay for loading it. Without the module every host is unknown, no proxy is
// named and no page arrives.
namespace NetworkModule {

// Whether the module is loaded, loading it if need be.
bool available();

// Looks `host` up in the background; `answer` runs later on `context`'s thread, with whether the
// name service gave the host an address.
void lookUpHost(const QString& host, QObject* context, std::function<void(bool found)> answer);

// Writes the system's plain HTTP proxy for `address` into `proxy`; leaves it as it was when the
// system names none.
void systemHttpProxy(ProxySetting& proxy, const QUrl& address);

// Fetches a page; `deliver` runs later on `owner`'s thread with its body, or with none when the
// fetch fails, takes longer than `timeoutMs` or the body grows past `maximumBytes`.
using PageDelivery = std::function<void(const std::optional<QByteArray>& body)>;
void fetchPage(const QUrl& url, QObject* owner, qint64 maximumBytes, int timeoutMs,
               PageDelivery deliver);

} // namespace NetworkModule
