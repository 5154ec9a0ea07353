#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

typedef void CURLM;
class QUrl;
class Transfer;

// Drives every transfer of the update checker: one libcurl multi handle serviced by a 20 ms
// timer on the user-interface thread. Both are made by the first transfer and kept until the
// process ends.
class TransferEngine : public QObject {
    Q_OBJECT
public:
    static constexpr int TickMs = 20;

    static TransferEngine& instance();
    ~TransferEngine() override;

    // The options every transfer shares: verbose trace, redirects followed (at most 3), https
    // only, a fresh connection and 10 seconds to connect.
    static void CURLConfigure(Transfer& transfer);
    // Whether an address is one the engine fetches: valid, with a host, over https.
    static bool isHttpsAddress(const QUrl& address);
    // Takes the transfer over and starts it; it ends with `finished` and is deleted afterwards.
    // An address that is not https is refused at once, before any connection.
    void CURLRun(Transfer* transfer);

    bool hasMultiHandle() const { return multi != nullptr; }
    const QTimer* timer() const { return multiTimer; }
    int runningCount() const { return static_cast<int>(running.size()); }

private:
    TransferEngine();
    void CURLMultiTimerAction();
    void finish(Transfer* transfer, int result);
    // Ends a transfer that never ran with `result`, once control is back in the event loop.
    void refuseLater(Transfer* transfer, int result, const QByteArray& reason);

    CURLM* multi = nullptr;
    QTimer* multiTimer = nullptr;
    QList<QPointer<Transfer>> running;
    bool performing = false;
};
