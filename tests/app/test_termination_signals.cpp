// SIGTERM, SIGHUP and SIGINT while the program's signal watch lives: announced on the event
// loop instead of ending the process; ignored ones stay ignored; afterwards all is as before.
#include "app/TerminationSignals.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using Handler = void (*)(int);

Handler handlerOf(int signalNumber) {
    struct sigaction current {};
    sigaction(signalNumber, nullptr, &current);
    return current.sa_handler;
}

TEST(TerminationSignals, EachIsAnnouncedOnTheEventLoop) {
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signalNumber));
        // Started from nohup or in a shell's background, the tests inherit SIGHUP or SIGINT
        // ignored, which the watch leaves as it is: each starts at its default here.
        const Handler before = std::signal(signalNumber, SIG_DFL);
        TerminationSignals watch;
        QSignalSpy received(&watch, &TerminationSignals::received);
        // A flood is one announcement.
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(raise(signalNumber), 0);
        EXPECT_TRUE(received.wait(5000));
        QCoreApplication::processEvents();
        EXPECT_EQ(received.size(), 1);
        std::signal(signalNumber, before);
    }
}

TEST(TerminationSignals, IgnoredStaysIgnoredAndTheEarlierHandlingComesBack) {
    const Handler hangUp = std::signal(SIGHUP, SIG_IGN);
    const Handler terminate = handlerOf(SIGTERM);
    {
        TerminationSignals watch;
        EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
        EXPECT_NE(handlerOf(SIGTERM), terminate);
        QSignalSpy received(&watch, &TerminationSignals::received);
        // raise() returns once the signal was handled: a report would be waiting now.
        ASSERT_EQ(raise(SIGHUP), 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(received.size(), 0);
    }
    EXPECT_EQ(handlerOf(SIGTERM), terminate);
    std::signal(SIGHUP, hangUp);
}

} // namespace
