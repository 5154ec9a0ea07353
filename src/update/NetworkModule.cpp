#include "update/NetworkModule.h"

#include "update/NetworkEntries.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QObject>
#include <QStringList>
#include <dlfcn.h>

namespace {

constexpr const char* ModuleFileName = "libquarnix_network.so";

// Where an installed program keeps the module, beside its own folder; then where the build
// put it.
QStringList candidatePaths() {
    QStringList paths;
    if (QCoreApplication::instance()) {
        paths << QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/quarnix/") +
                     QLatin1String(ModuleFileName);
    }
    paths << QStringLiteral(QUARNIX_NETWORK_MODULE);
    return paths;
}

const NetworkEntries* load() {
    for (const QString& path : candidatePaths()) {
        if (!QFileInfo(path).isFile())
            continue;
        void* module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            qWarning("The network module %s could not be loaded: %s", qPrintable(path), dlerror());
            continue;
        }
        using EntryPoint = const NetworkEntries* (*)();
        const auto entryPoint =
            reinterpret_cast<EntryPoint>(dlsym(module, NetworkEntries::EntryPoint));
        const NetworkEntries* entries = entryPoint ? entryPoint() : nullptr;
        if (entries && entries->version == NetworkEntries::CurrentVersion && entries->lookUpHost &&
            entries->systemHttpProxy && entries->fetchPage)
            return entries;
        qWarning("The network module %s is not one of this build.", qPrintable(path));
        dlclose(module);
    }
    qWarning("No network module was found: there will be no update checks or fetched pages.");
    return nullptr;
}

const NetworkEntries* entries() {
    static const NetworkEntries* const loaded = load();
    return loaded;
}

} // namespace

namespace NetworkModule {

bool available() {
    return entries() != nullptr;
}

void lookUpHost(const QString& host, QObject* context, std::function<void(bool found)> answer) {
    if (const NetworkEntries* module = entries()) {
        module->lookUpHost(host, context, std::move(answer));
        return;
    }
    // Answered later all the same, as a lookup would be.
    QMetaObject::invokeMethod(
        context, [answer = std::move(answer)] { answer(false); }, Qt::QueuedConnection);
}

void systemHttpProxy(ProxySetting& proxy, const QUrl& address) {
    if (const NetworkEntries* module = entries())
        module->systemHttpProxy(proxy, address);
}

void fetchPage(const QUrl& url, QObject* owner, qint64 maximumBytes, int timeoutMs,
               std::function<void(const QByteArray&)> deliver) {
    if (const NetworkEntries* module = entries())
        module->fetchPage(url, owner, maximumBytes, timeoutMs, std::move(deliver));
}

} // namespace NetworkModule
