/*
 * Runs one libcurl easy handle as a QObject. The constructor points libcurl's callbacks at static
 * functions that forward to the Transfer given as their user pointer. Body bytes are counted
 * against a limit and go to memory or to a device; progress reports carry the cancel and stall
 * checks; trace pieces gather in traceLog. Options belong before the run, and complete() comes
 * last: it settles the result, writes the failure log and emits finished.
 */
#include "update/Transfer.h"

#include "update/CurlLibrary.h"
#include "update/UpdaterLog.h"

// libcurl calls these with the transfer as its user pointer.
struct TransferCallbacks {
    // Returning less than the bytes handed over makes libcurl end the transfer with a write error;
    // that is how a refusal by takeBody() stops it.
    static size_t body(char* data, size_t size, size_t count, void* self) {
        const size_t bytes = size * count;
        return static_cast<Transfer*>(self)->takeBody(data, bytes) ? bytes : 0;
    }
    // Only libcurl's own text and the header lines are kept, each marked by where it came
    // from: body bytes never reach the log, and neither do the user's credentials.
    static int trace(CURL*, curl_infotype type, char* data, size_t size, void* self) {
        using UpdaterLog::TraceKind;
        const QByteArrayView piece(data, static_cast<qsizetype>(size));
        TransferTrace& kept = static_cast<Transfer*>(self)->traceLog;
        if (type == CURLINFO_TEXT)
            kept.append(UpdaterLog::logSafe(piece, TraceKind::Text));
        else if (type == CURLINFO_HEADER_IN)
            kept.append(UpdaterLog::logSafe(piece, TraceKind::Received));
        else if (type == CURLINFO_HEADER_OUT)
            kept.append(UpdaterLog::logSafe(piece, TraceKind::Sent));
        return 0;
    }
    // Each request, a redirect's too, once its connection stands.
    static int requestReady(void* self, char*, char*, int, int) {
        static_cast<Transfer*>(self)->startStallClock();
        return CURL_PREREQFUNC_OK;
    }
    static int progress(void* self, curl_off_t downloadTotal, curl_off_t downloaded,
                        curl_off_t uploadTotal, curl_off_t uploaded) {
        const bool go = static_cast<Transfer*>(self)->reportProgress(downloadTotal, downloaded,
                                                                     uploadTotal, uploaded);
        // A nonzero return makes libcurl abort with AbortedResult, for a cancel and a stall alike;
        // complete() tells the two apart by the stalled flag.
        return go ? 0 : 1;
    }
};

Transfer::Transfer(const QString& url, QObject* parent)
    : QObject(parent), easy(CurlLibrary::easyInit()), address(url), urlText(url.toUtf8()) {
    // TransferEngine reads this pointer back to find the transfer when its handle is done.
    CurlLibrary::setOption(easy, CURLOPT_PRIVATE, this);
    CurlLibrary::setOption(easy, CURLOPT_URL, urlText.constData());
    CurlLibrary::setOption(easy, CURLOPT_WRITEFUNCTION, &TransferCallbacks::body);
    CurlLibrary::setOption(easy, CURLOPT_WRITEDATA, this);
    CurlLibrary::setOption(easy, CURLOPT_DEBUGFUNCTION, &TransferCallbacks::trace);
    CurlLibrary::setOption(easy, CURLOPT_DEBUGDATA, this);
    // libcurl calls the progress callback only with this at 0, and both cancelling and the stall
    // rule depend on that callback.
    CurlLibrary::setOption(easy, CURLOPT_NOPROGRESS, 0L);
    CurlLibrary::setOption(easy, CURLOPT_XFERINFOFUNCTION, &TransferCallbacks::progress);
    CurlLibrary::setOption(easy, CURLOPT_XFERINFODATA, this);
    CurlLibrary::setOption(easy, CURLOPT_PREREQFUNCTION, &TransferCallbacks::requestReady);
    CurlLibrary::setOption(easy, CURLOPT_PREREQDATA, this);
    setProxy(QString());
}

Transfer::~Transfer() {
    // The handle must have left the multi handle by now: the engine removes it before the transfer
    // is deleted.
    CurlLibrary::easyCleanup(easy);
}

void Transfer::setProxy(const QString& proxy) {
    // Always set, so libcurl never falls back on proxies named in the environment.
    proxyText = proxy.toUtf8();
    CurlLibrary::setOption(easy, CURLOPT_PROXY, proxyText.constData());
}

void Transfer::setCertificateBundle(const QString& file) {
    if (file.isEmpty())
        return;
    bundleText = file.toLocal8Bit();
    CurlLibrary::setOption(easy, CURLOPT_CAINFO, bundleText.constData());
    // In place of the system's store: the built-in certificate folder is not consulted either.
    CurlLibrary::setOption(easy, CURLOPT_CAPATH, static_cast<char*>(nullptr));
}

void Transfer::setTimeLimit(std::chrono::milliseconds total) {
    // libcurl takes 0 as no limit at all.
    CurlLibrary::setOption(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(total.count()));
}

void Transfer::setBodyDevice(QIODevice* device) {
    bodyDevice = device;
    // Remembered apart from the pointer, which turns null when the device is destroyed: takeBody()
    // then fails instead of quietly switching to memory.
    toDevice = device != nullptr;
}

bool Transfer::takeBody(const char* data, size_t size) {
    // Dropped: the next progress report stops a cancelled transfer.
    if (cancelled)
        return true;
    const auto bytes = static_cast<qint64>(size);
    // The limit itself still fits: with a limit of 10 and 8 bytes taken, 2 more pass, while 3 stop
    // the transfer and none of them is stored. The limit starts at 0, so a caller that expects a
    // body has to set one.
    if (bodyBytes + bytes > bodyLimit) {
        tooLong = true;
        return false;
    }
    if (!toDevice) {
        received.append(data, bytes);
    } else if (!bodyDevice || bodyDevice->write(data, bytes) != bytes) {
        notStored = true;
        return false;
    }
    bodyBytes += bytes;
    return true;
}

bool Transfer::reportProgress(qint64 downloadTotal, qint64 downloaded, qint64 uploadTotal,
                              qint64 uploaded) {
    if (cancelled)
        return false;
    // The clock is invalid until the first request is ready, so the first connection's setup never
    // counts as a stall.
    if (stallClock.isValid() && stallRule.stalledAt(stallClock.elapsed(), downloaded)) {
        stalled = true;
        traceLog.append(UpdaterLog::logSafe("Operation too slow: under one byte a second for " +
                                                QByteArray::number(stallLimit.count()) + " ms.\n",
                                            UpdaterLog::TraceKind::Text));
        return false;
    }
    const double completion =
        downloadTotal > 0 ? 100.0 * static_cast<double>(downloaded) / downloadTotal : 0.0;
    emit progress(downloadTotal, downloaded, uploadTotal, uploaded, completion);
    return true;
}

void Transfer::setStallLimit(std::chrono::milliseconds stall) {
    // The limit is kept for the trace line as well. A new rule forgets its window and counts, so
    // this belongs before the run.
    stallLimit = stall;
    stallRule = TransferStallRule(stall);
}

void Transfer::startStallClock() {
    // Clock and rule restart together, because stalledAt() is given the clock's elapsed time and
    // its window must begin at the same zero.
    stallClock.start();
    stallRule.start(0);
}

void Transfer::refuse(int result, const QByteArray& reason) {
    traceLog.clear();
    traceLog.append(UpdaterLog::programLine(reason));
    complete(result);
}

void Transfer::complete(int result) {
    // Stopped by the stall rule, it ends as libcurl's own time limits end a transfer.
    resultCode = stalled ? TimedOutResult : result;
    long code = 0;
    if (CurlLibrary::getInfo(easy, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK)
        status = code;
    // An HTTP error counts as a failure too: result 0 with status 404 still writes the trace.
    if (!succeeded() && !failureLog.isEmpty())
        UpdaterLog::write(failureLog, traceLog.text());
    // Emitted last, so that handlers find result, status and trace settled.
    emit finished(resultCode);
}
