#pragma once

#include <QTest>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>

// How long a test waits for a window, a message or an answer that comes at once when all is
// well: room for a loaded machine, yet a fault that keeps it away costs seconds, not minutes.
inline constexpr std::chrono::milliseconds DefaultWait{5000};

// Runs the event loop until `condition` holds. When it still does not after `timeout`, the
// result is a failure that names `what` was waited for.
inline testing::AssertionResult waitFor(const char* what, const std::function<bool()>& condition,
                                        std::chrono::milliseconds timeout = DefaultWait) {
    if (QTest::qWaitFor(condition, static_cast<int>(timeout.count())))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "waited " << timeout.count() << " ms for " << what << ", which never came";
}
