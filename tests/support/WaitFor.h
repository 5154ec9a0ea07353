#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QTimer>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>

// How long a test waits for a window, a message or an answer that comes at once when all is
// well: room for a loaded machine, yet a fault that keeps it away costs seconds, not minutes.
inline constexpr std::chrono::milliseconds DefaultWait{5000};

// Runs the event loop until `condition` holds. When it still does not after `timeout`, the
// result is a failure that names `what` was waited for. Each event is handled as it comes and
// the condition is looked at after each (QTest::qWaitFor sleeps 10 ms between its looks, which
// a server and a client in this one thread pay on every exchange); a timer looks at least every
// 10 ms, for what changes without an event of this thread (a file, another process).
inline testing::AssertionResult waitFor(const char* what, const std::function<bool()>& condition,
                                        std::chrono::milliseconds timeout = DefaultWait) {
    const QDeadlineTimer deadline(timeout);
    QTimer lookAgain;
    lookAgain.start(10);
    while (!condition()) {
        if (deadline.hasExpired())
            return testing::AssertionFailure()
                   << "waited " << timeout.count() << " ms for " << what << ", which never came";
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Objects let go of with deleteLater() go too, as they would in the application's loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return testing::AssertionSuccess();
}
