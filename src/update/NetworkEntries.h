#pragma once

#include "update/ProxyRule.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QtGlobal>
#include <functional>

class QObject;

// What the network module offers, as the one table its entry point hands over. The module is
// built with the program; the version keeps a table of another build from being used.
struct NetworkEntries {
    static constexpr int CurrentVersion = 1;
    static constexpr const char* EntryPoint = "quarnixNetworkEntries";

    int version = CurrentVersion;
    // Looks `host` up in the background; `answer` runs on `context`'s thread with whether the
    // name service gave it an address.
    void (*lookUpHost)(const QString& host, QObject* context,
                       std::function<void(bool found)> answer) = nullptr;
    // Writes the system's plain HTTP proxy for `address` into `proxy`; leaves it as it was when
    // the system names none.
    void (*systemHttpProxy)(ProxySetting& proxy, const QUrl& address) = nullptr;
    // Fetches a page; `deliver` runs on `owner`'s thread with its body, and not at all when the
    // fetch fails, takes longer than `timeoutMs` or the body grows past `maximumBytes`.
    void (*fetchPage)(const QUrl& url, QObject* owner, qint64 maximumBytes, int timeoutMs,
                      std::function<void(const QByteArray&)> deliver) = nullptr;
};
