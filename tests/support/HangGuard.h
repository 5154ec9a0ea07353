#pragma once

#include <csignal>
#include <unistd.h>

// Turns a hang into a failure: when the guarded code has not returned after the given time,
// the test process says so and ends with a failing status. Each test runs in its own process
// under CTest, so the alarm belongs to that test alone.
class HangGuard {
public:
    explicit HangGuard(unsigned seconds) {
        previous = std::signal(SIGALRM, &HangGuard::hung);
        alarm(seconds);
    }
    ~HangGuard() {
        alarm(0);
        std::signal(SIGALRM, previous);
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    static void hung(int) {
        static const char text[] = "\nHUNG: the code under test blocked and never returned\n";
        [[maybe_unused]] const auto written = write(STDERR_FILENO, text, sizeof text - 1);
        _exit(1);
    }

    void (*previous)(int) = SIG_DFL;
};
