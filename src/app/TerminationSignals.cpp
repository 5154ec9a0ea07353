#include "app/TerminationSignals.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The write end of the pipe; -1 while no one listens.
std::atomic<int> reportTo{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads it");

// Runs inside the signal, so it does only what is safe there: one write to a pipe.
extern "C" void reportSignal(int signalNumber) {
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    const int to = reportTo.load();
    if (to >= 0) {
        // A full pipe holds reports already: nothing is lost when this write fails.
        [[maybe_unused]] const ssize_t written = ::write(to, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    reportTo.store(pipeEnds[1]);
    notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignals);
    struct sigaction action {};
    action.sa_handler = reportSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < HandledCount; ++i) {
        struct sigaction current {};
        if (::sigaction(Handled[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        taken[i] = ::sigaction(Handled[i], &action, &earlier[i]) == 0;
    }
}

TerminationSignals::~TerminationSignals() {
    for (int i = 0; i < HandledCount; ++i)
        if (taken[i])
            ::sigaction(Handled[i], &earlier[i], nullptr);
    reportTo.store(-1);
    delete notifier;
    for (const int end : pipeEnds)
        if (end >= 0)
            ::close(end);
}

void TerminationSignals::readSignals() {
    // However many signals came, one announcement: the pipe is emptied first.
    unsigned char bytes[64];
    while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
    }
    emit received();
}
