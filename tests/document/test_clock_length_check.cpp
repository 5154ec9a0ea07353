// The clock-length rule that the segment dialog, the inspector and Copy apply.
#include "document/ClockLengthCheck.h"
#include "document/ClockState.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

enum class Change { Write, Copy };

struct LengthCase {
    const char* name;
    Change change;
    qint64 length;
    double running;
    double seconds;
    double replaced; // the row a write replaces; 0 for a new segment
    bool allowOverScheduling;
    const char* refusal; // nullptr when the change may be made
};

const char* const Longer60 = "The Duration must be less than 60 minutes";

TEST(ClockLengthCheckTest, OneRuleForEveryEditor) {
    const LengthCase cases[] = {
        {"segment as long as the clock", Change::Write, 3600, 0, 3600, 0, false, nullptr},
        {"segment a second longer", Change::Write, 3600, 0, 3601, 0, false, Longer60},
        {"N of a 30-minute clock", Change::Write, 1800, 0, 1801, 0, false,
         "The Duration must be less than 30 minutes"},
        {"longest popup on 120", Change::Write, 7200, 0, 3659, 0, false, nullptr},
        {"segment check comes first", Change::Write, 3600, 3000, 3601, 0, false, Longer60},
        {"total exactly full", Change::Write, 3600, 3480, 120, 0, false, nullptr},
        {"one second over", Change::Write, 3600, 3480, 121, 0, false,
         "This clock cannot exceed 60 minutes. You are 00:01 over (mins:secs)"},
        {"five and a half over", Change::Write, 3600, 3480, 450, 0, false,
         "This clock cannot exceed 60 minutes. You are 05:30 over (mins:secs)"},
        {"under a second over", Change::Write, 3600, 3599.5, 1, 0, false,
         "This clock cannot exceed 60 minutes. You are 00:00 over (mins:secs)"},
        {"overrun past an hour", Change::Write, 1800, 5000, 5, 0, false,
         "This clock cannot exceed 30 minutes. You are 53:25 over (mins:secs)"},
        {"replaced row counts out", Change::Write, 3600, 3480, 720, 600, false, nullptr},
        {"replaced row, one over", Change::Write, 3600, 3480, 721, 600, false,
         "This clock cannot exceed 60 minutes. You are 00:01 over (mins:secs)"},
        {"worked example", Change::Write, 3600, 3500, 300, 120, false,
         "This clock cannot exceed 60 minutes. You are 01:20 over (mins:secs)"},
        {"unchanged on an overrun clock", Change::Write, 3600, 3700, 700, 700, false,
         "This clock cannot exceed 60 minutes. You are 01:40 over (mins:secs)"},
        {"kept fraction", Change::Write, 3600, 3500.5, 90.5, 90.5, false, nullptr},
        {"over-scheduling allowed", Change::Write, 1800, 3480, 3659, 0, true, nullptr},
        {"over-scheduling, clock over", Change::Write, 3600, 3700, 600, 120, true, nullptr},
        {"copy too long", Change::Copy, 3600, 3500, 180, 0, false,
         "This clock cannot exceed 60 minutes. You are 01:20 over (mins:secs)"},
        {"copy allowed over", Change::Copy, 3600, 3500, 180, 0, true, nullptr},
        {"copy exactly full", Change::Copy, 3600, 3300, 300, 0, false, nullptr},
        {"copy of a marker on an overrun clock", Change::Copy, 3600, 3700, 0, 0, false,
         "This clock cannot exceed 60 minutes. You are 01:40 over (mins:secs)"},
        {"copy counts whole seconds", Change::Copy, 3600, 3500, 100.9, 0, false, nullptr},
        {"copy checks only the total", Change::Copy, 3600, 3700, 3700, 0, false,
         "This clock cannot exceed 60 minutes. You are 63:20 over (mins:secs)"},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ClockLengthCheck::Clock clock{c.length, c.running, c.allowOverScheduling};
        const auto refusal = c.change == Change::Write
                                 ? ClockLengthCheck::refusalToWrite(clock, c.seconds, c.replaced)
                                 : ClockLengthCheck::refusalToCopy(clock, c.seconds);
        EXPECT_EQ(refusal, c.refusal ? std::optional(QString::fromUtf8(c.refusal))
                                     : std::optional<QString>());
    }
}

TEST(ClockLengthCheckTest, ReadsTheOpenClock) {
    ClockState state;
    state.iClock = 1800;
    state.iRunningTime = 1700;
    const auto clock = ClockLengthCheck::Clock::of(state, true);
    EXPECT_EQ(clock.length, 1800);
    EXPECT_EQ(clock.runningTime, 1700.0);
    EXPECT_TRUE(clock.allowOverScheduling);
}

} // namespace
