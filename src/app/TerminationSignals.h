#pragma once

#include <QObject>
#include <csignal>

class QSocketNotifier;

// While one lives (one at a time), SIGTERM (a logout, `kill`), SIGHUP and SIGINT no longer end
// the process on the spot: they are announced by `received` from the event loop, where the
// program can end as its Quit does and remove what it must. A signal that was ignored when this
// was made (nohup) stays ignored; when it goes, each signal is handled as it was before.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void received();

private:
    void readSignals();

    static constexpr int Handled[] = {SIGTERM, SIGHUP, SIGINT};
    static constexpr int HandledCount = sizeof(Handled) / sizeof(Handled[0]);
    // The signal handler writes a byte into the pipe; the notifier watches its read end.
    int pipeEnds[2] = {-1, -1};
    QSocketNotifier* notifier = nullptr;
    struct sigaction earlier[HandledCount] = {};
    bool taken[HandledCount] = {};
};
