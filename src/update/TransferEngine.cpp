#include "update/TransferEngine.h"

#include "update/Transfer.h"

#include <QCoreApplication>
#include <QUrl>
#include <curl/curl.h>

namespace {
QPointer<TransferEngine> theEngine;

bool isHttpsAddress(const QString& url) {
    const QUrl parsed(url);
    return parsed.isValid() && !parsed.host().isEmpty() &&
           parsed.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}
} // namespace

TransferEngine& TransferEngine::instance() {
    if (!theEngine)
        theEngine = new TransferEngine();
    return *theEngine;
}

TransferEngine::TransferEngine() : QObject(QCoreApplication::instance()) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

TransferEngine::~TransferEngine() {
    for (const QPointer<Transfer>& transfer : std::as_const(running)) {
        if (transfer)
            curl_multi_remove_handle(multi, transfer->handle());
    }
    if (multi)
        curl_multi_cleanup(multi);
}

void TransferEngine::CURLConfigure(Transfer& transfer) {
    CURL* easy = transfer.handle();
    curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 10L);
    // Nothing but https, for the first address and for every redirect.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
}

void TransferEngine::CURLRun(Transfer* transfer) {
    transfer->setParent(this);
    if (!isHttpsAddress(transfer->url())) {
        const QByteArray reason = "Refused to fetch " + transfer->url().toUtf8() +
                                  ": only https addresses are fetched.\n";
        QMetaObject::invokeMethod(
            this,
            [this, transfer, reason] {
                transfer->refuse(Transfer::UnsupportedProtocolResult, reason);
                transfer->deleteLater();
            },
            Qt::QueuedConnection);
        return;
    }
    if (!multi) {
        multi = curl_multi_init();
        multiTimer = new QTimer(this);
        connect(multiTimer, &QTimer::timeout, this, &TransferEngine::CURLMultiTimerAction);
        multiTimer->start(TickMs);
    }
    if (curl_multi_add_handle(multi, transfer->handle()) != CURLM_OK) {
        // Without libcurl (a broken installation) the transfer fails as a network error does.
        QMetaObject::invokeMethod(
            this,
            [transfer] {
                transfer->refuse(CURLE_FAILED_INIT, "The transfer library could not be used.\n");
                transfer->deleteLater();
            },
            Qt::QueuedConnection);
        return;
    }
    running.append(transfer);
}

void TransferEngine::CURLMultiTimerAction() {
    // A handler that shows a modal box runs the event loop; the timer must not re-enter here.
    if (!multi || performing)
        return;
    performing = true;
    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    QList<QPair<Transfer*, int>> ended;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        char* owner = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
        auto* transfer = reinterpret_cast<Transfer*>(owner);
        const int result = message->data.result;
        curl_multi_remove_handle(multi, message->easy_handle);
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
