#pragma once

#include "update/TransferStallRule.h"
#include "update/TransferTrace.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QIODevice>
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>

typedef void CURL;

// One HTTPS transfer over libcurl (one easy handle). It is set up, handed to TransferEngine,
// and reports its progress and its end by signals; after `finished` its result, status, body
// and trace can be read. Only https addresses are fetched, redirects included.
class Transfer : public QObject {
    Q_OBJECT
public:
    // libcurl's result for a transfer stopped by its progress callback (a cancel).
    static constexpr int AbortedResult = 42;
    // libcurl's result for an address whose scheme is not allowed.
    static constexpr int UnsupportedProtocolResult = 1;
    // libcurl's result for an address it cannot read.
    static constexpr int MalformedAddressResult = 3;
    // libcurl's result for a transfer out of time, and the one a stalled transfer ends with.
    static constexpr int TimedOutResult = 28;

    explicit Transfer(const QString& url, QObject* parent = nullptr);
    ~Transfer() override;

    QString url() const { return address; }
    // "host" or "host:port"; empty means no proxy at all (nothing is taken from elsewhere).
    void setProxy(const QString& proxy);
    // Certificate bundle trusted in place of the system's; empty keeps the system's store.
    void setCertificateBundle(const QString& file);
    // A body longer than this stops the transfer (it then fails and bodyTooLong() is true).
    void setBodyLimit(qint64 bytes) { bodyLimit = bytes; }
    // The body goes to `device` as it arrives instead of into body(), which stays empty. A write
    // that fails, or a device that is gone, stops the transfer (it then fails and
    // bodyNotStored() is true).
    void setBodyDevice(QIODevice* device);
    // The transfer fails once it has received under one byte a second for `stall`, counted from
    // the moment its request is ready to go out (TransferStallRule). libcurl's own rule measures
    // its speed over five seconds, so that a burst before a stall held it off: a second took six.
    void setStallLimit(std::chrono::milliseconds stall);
    // The transfer fails once it has run for `total` in all.
    void setTimeLimit(std::chrono::milliseconds total);
    // Where the trace of a failed transfer is written; empty writes none.
    void setFailureLog(const QString& file) { failureLog = file; }

    // Stops the transfer at its next progress report; it then finishes with AbortedResult.
    void cancel() { cancelled = true; }

    // After `finished`.
    int result() const { return resultCode; }
    long responseCode() const { return status; }
    bool succeeded() const { return resultCode == 0 && status == 200; }
    const QByteArray& body() const { return received; }
    bool bodyTooLong() const { return tooLong; }
    bool bodyNotStored() const { return notStored; }
    // libcurl's informational text and the header lines as the log may keep them (never body
    // bytes), their first and last part only when there are many.
    QByteArray trace() const { return traceLog.text(); }

    CURL* handle() const { return easy; }
    // Ends the transfer without running it (an address refused before any connection); its
    // trace is `reason`, a line of the program's own (UpdaterLog::programLine).
    void refuse(int result, const QByteArray& reason);
    // Called by the engine once the transfer has ended.
    void complete(int result);

signals:
    // `completion` runs from 0 to 100; 0 while the total size is unknown.
    void progress(qint64 downloadTotal, qint64 downloaded, qint64 uploadTotal, qint64 uploaded,
                  double completion);
    void finished(int result);

private:
    friend struct TransferCallbacks;
    bool takeBody(const char* data, size_t size);
    bool reportProgress(qint64 downloadTotal, qint64 downloaded, qint64 uploadTotal,
                        qint64 uploaded);
    void startStallClock();

    CURL* easy = nullptr;
    QString address;
    QByteArray proxyText;
    QByteArray bundleText;
    QByteArray urlText;
    QString failureLog;
    qint64 bodyLimit = 0;
    qint64 bodyBytes = 0;
    QPointer<QIODevice> bodyDevice;
    bool toDevice = false;
    bool cancelled = false;
    bool tooLong = false;
    bool notStored = false;
    int resultCode = -1;
    long status = 0;
    QByteArray received;
    TransferTrace traceLog;

    std::chrono::milliseconds stallLimit{0};
    TransferStallRule stallRule;
    QElapsedTimer stallClock; // from the request on
    bool stalled = false;
};
