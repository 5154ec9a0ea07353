/*
 * Assembles the page addresses from the build's host settings and fixed paths, while the home page
 * is parsed whole from its setting.
 */
#include "app/WebPages.h"

#include "quarnix/BuildSettings.h"

namespace {
// The path must start with a slash, or QUrl treats the address as invalid.
QUrl overHttps(const char* host, const QString& path) {
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QString::fromUtf8(host));
    url.setPath(path);
    return url;
}
} // namespace

namespace WebPages {
QUrl home() {
    return QUrl(QString::fromUtf8(BuildSettings::homePage));
}

QUrl support() {
    return overHttps(BuildSettings::helpHost, QStringLiteral("/category/2/quarnix"));
}

QUrl roadmap() {
    return overHttps(BuildSettings::webHost, QStringLiteral("/quarnix-roadmap/"));
}

QUrl whatsNew() {
    return overHttps(BuildSettings::webHost, QStringLiteral("/quarnix-whats-new/"));
}
} // namespace WebPages
