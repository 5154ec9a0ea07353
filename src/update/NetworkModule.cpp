#include "update/NetworkModule.h"

#include "update/NetworkEntries.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QObject>
#include <dlfcn.h>

namespace {

constexpr const char* ModuleFileName = "libquarnix_network.so";

// Where the module lies beside the program's own folder: installed, and in the build too,
// where every program (the tests' as well) sits one folder below the build's root.
QString modulePath() {
    if (!QCoreApplication::instance())
        return {};
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/quarnix/") +
           QLatin1String(ModuleFileName);
}

const NetworkEntries* load() {
    const QString path = modulePath();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        qWarning("No network module was found: there will be no update checks or fetched pages.");
        return nullptr;
    }
    void* module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        qWarning("The network module %s could not be loaded: %s", qPrintable(path), dlerror());
        return nullptr;
    }
    using EntryPoint = const NetworkEntries* (*)();
    const auto entryPoint = reinterpret_cast<EntryPoint>(dlsym(module, NetworkEntries::EntryPoint));
    const NetworkEntries* entries = entryPoint ? entryPoint() : nullptr;
    if (entries && entries->version == NetworkEntries::CurrentVersion && entries->lookUpHost &&
        entries->systemHttpProxy && entries->fetchPage)
        return entries;
    qWarning("The network module %s is not one of this build.", qPrintable(path));
    dlclose(module);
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
               PageDelivery deliver) {
    if (const NetworkEntries* module = entries()) {
        module->fetchPage(url, owner, maximumBytes, timeoutMs, std::move(deliver));
        return;
    }
    // Without the module no page arrives; that is told later, as a failed fetch would be.
    QMetaObject::invokeMethod(
        owner, [deliver = std::move(deliver)] { deliver(std::nullopt); }, Qt::QueuedConnection);
}

} // namespace NetworkModule
