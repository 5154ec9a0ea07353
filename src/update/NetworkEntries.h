#pragma once

#include "update/ProxyRule.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QtGlobal>
#include <functional>
#include <optional>

class QObject;

// What the network module offers, as the one table its entry point hands over. The module is
// built with the program; the version keeps a table of another build from being used.
struct NetworkEntries {
    static constexpr int CurrentVersion = 2;
    static constexpr const char* EntryPoint = "quarnixNetworkEntries";

    int version = CurrentVersion;
    // What NetworkModule's functions of the same names do (NetworkModule.h).
    void (*lookUpHost)(const QString& host, QObject* context,
                       std::function<void(bool found)> answer) = nullptr;
    void (*systemHttpProxy)(ProxySetting& proxy, const QUrl& address) = nullptr;
    void (*fetchPage)(const QUrl& url, QObject* owner, qint64 maximumBytes, int timeoutMs,
                      std::function<void(const std::optional<QByteArray>&)> deliver) = nullptr;
};
