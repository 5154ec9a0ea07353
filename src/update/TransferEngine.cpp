#include "update/TransferEngine.h"

#include "update/CurlLibrary.h"
#include "update/Transfer.h"
#include "update/UpdaterLog.h"

#include <QCoreApplication>
#include <QUrl>

namespace {
QPointer<TransferEngine> theEngine;

// Longer addresses are cut in the log.
constexpr qsizetype MaximumLoggedAddress = 200;

// A refused address as the log names it: without a user part, a query or a fragment (or hidden
// whole when libcurl cannot read it), and never at any length.
QByteArray loggedAddress(const QString& address) {
    QString logged = QString::fromUtf8(UpdaterLog::loggedAddress(address.toUtf8()));
    if (logged.size() > MaximumLoggedAddress)
        logged = logged.first(MaximumLoggedAddress) + QStringLiteral("...");
    return logged.toUtf8();
}
} // namespace

TransferEngine& TransferEngine::instance() {
    if (!theEngine)
        theEngine = new TransferEngine();
    return *theEngine;
}

TransferEngine::TransferEngine() : QObject(QCoreApplication::instance()) {
    CurlLibrary::globalInit(CURL_GLOBAL_DEFAULT);
}

TransferEngine::~TransferEngine() {
    for (const QPointer<Transfer>& transfer : std::as_const(running)) {
        if (transfer)
            CurlLibrary::multiRemoveHandle(multi, transfer->handle());
    }
    if (multi)
        CurlLibrary::multiCleanup(multi);
}

bool TransferEngine::isHttpsAddress(const QUrl& address) {
    return address.isValid() && !address.host().isEmpty() &&
           address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

void TransferEngine::CURLConfigure(Transfer& transfer) {
    CURL* easy = transfer.handle();
    CurlLibrary::setOption(easy, CURLOPT_VERBOSE, 1L);
    CurlLibrary::setOption(easy, CURLOPT_FOLLOWLOCATION, 1L);
    CurlLibrary::setOption(easy, CURLOPT_FRESH_CONNECT, 1L);
    CurlLibrary::setOption(easy, CURLOPT_MAXREDIRS, 3L);
    CurlLibrary::setOption(easy, CURLOPT_CONNECTTIMEOUT, 10L);
    // Nothing but https, for the first address and for every redirect.
    CurlLibrary::setOption(easy, CURLOPT_PROTOCOLS_STR, "https");
    CurlLibrary::setOption(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
}

void TransferEngine::CURLRun(Transfer* transfer) {
    transfer->setParent(this);
    if (!isHttpsAddress(QUrl(transfer->url()))) {
        refuseLater(transfer, Transfer::UnsupportedProtocolResult,
                    "Refused to fetch " + loggedAddress(transfer->url()) +
                        ": only https addresses are fetched.\n");
        return;
    }
    if (const QByteArray why = UpdaterLog::unreadableBecause(transfer->url().toUtf8());
        !why.isEmpty()) {
        refuseLater(transfer, Transfer::MalformedAddressResult,
                    "Refused to fetch " + loggedAddress(transfer->url()) +
                        ": the address cannot be read (" + why + ").\n");
        return;
    }
    if (!multi) {
        multi = CurlLibrary::multiInit();
        multiTimer = new QTimer(this);
        connect(multiTimer, &QTimer::timeout, this, &TransferEngine::CURLMultiTimerAction);
        multiTimer->start(TickMs);
    }
    if (CurlLibrary::multiAddHandle(multi, transfer->handle()) != CURLM_OK) {
        // Without libcurl (a broken installation) the transfer fails as a network error does.
        refuseLater(transfer, CURLE_FAILED_INIT, "The transfer library could not be used.\n");
        return;
    }
    running.append(transfer);
}

void TransferEngine::refuseLater(Transfer* transfer, int result, const QByteArray& reason) {
    // Never inside CURLRun: like a transfer that ran, it ends after its caller has started it.
    QMetaObject::invokeMethod(
        this,
        [transfer, result, reason] {
            transfer->refuse(result, reason);
            transfer->deleteLater();
        },
        Qt::QueuedConnection);
}

void TransferEngine::CURLMultiTimerAction() {
    // A handler that shows a modal box runs the event loop; the timer must not re-enter here.
    if (!multi || performing)
        return;
    performing = true;
    int stillRunning = 0;
    CurlLibrary::multiPerform(multi, &stillRunning);
    QList<QPair<Transfer*, int>> ended;
    int left = 0;
    while (CURLMsg* message = CurlLibrary::multiInfoRead(multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        char* owner = nullptr;
        CurlLibrary::getInfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
        auto* transfer = reinterpret_cast<Transfer*>(owner);
        const int result = message->data.result;
        CurlLibrary::multiRemoveHandle(multi, message->easy_handle);
        running.removeAll(transfer);
        if (transfer)
            ended.append({transfer, result});
    }
    performing = false;
    for (const auto& [transfer, result] : std::as_const(ended))
        finish(transfer, result);
}

void TransferEngine::finish(Transfer* transfer, int result) {
    transfer->complete(result);
    transfer->deleteLater();
}
