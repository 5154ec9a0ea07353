// The clock-length rule of the segment edits and of a new clock length.
#include "document/ClockLengthCheck.h"
#include "document/ClockState.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Checks the length rule as plain arithmetic on three values: clock length, running time and
// whether over-scheduling is allowed. Tables feed in cases and compare the returned optional,
// empty for allowed and otherwise holding the message. Writing a segment, copying one and setting
// a new length have separate functions, and the cases show where their answers differ. The last
// test ties the rule to a ClockState by reading the values from one.
enum class Change { Write, Copy };

struct LengthCase {
    const char* name;
    Change change;
    qint64 length;
    double running;
    double seconds;
    // Taken out of the running time before the new seconds are added, so a replaced row is not
    // counted twice.
    double replaced; // the row a write replaces; 0 for a new segment
    bool allowOverScheduling;
    const char* refusal; // nullptr when the change may be made
};

const char* const Longer60 = "The Duration must be less than 60 minutes";

TEST(ClockLengthCheckTest, OneRuleForEveryEditor) {
    // A write is refused when running - replaced + seconds exceeds the length: 3500 - 120 + 300 =
    // 3680 is 80 over, shown as 01:20. Reaching the length exactly is allowed. Fractions count for
    // a write, so 3600.5 is refused although the message shows 00:00. A copy counts whole seconds,
    // so 3500 + 100.9 passes. Minutes are not turned into hours: 7400 on 3600 is 63:20 over.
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
        // A copy takes nothing out, so it has no replaced value. It also skips the check of the
        // single segment against the clock, which is why a 3700-second copy gets the total
        // message.
        const auto refusal = c.change == Change::Write
                                 ? ClockLengthCheck::refusalToWrite(clock, c.seconds, c.replaced)
                                 : ClockLengthCheck::refusalToCopy(clock, c.seconds);
        // A null pointer in the table becomes an empty optional, so an unexpected refusal fails as
        // clearly as a missing one.
        EXPECT_EQ(refusal, c.refusal ? std::optional(QString::fromUtf8(c.refusal))
                                     : std::optional<QString>());
    }
}

TEST(ClockLengthCheckTest, ANewLengthMustHoldTheSegments) {
    struct Case {
        qint64 length;
        double running;
        bool allowOverScheduling;
        // Points at the shared message constant; null means that the length is accepted.
        const QString* refusal;
    };
    const QString* over30 = &ClockLengthCheck::Over30Message;
    const QString* over60 = &ClockLengthCheck::Over60Message;
    // The running time may equal the new length but not pass it, even by half a second. Allowing
    // over-scheduling lifts the refusal for 60 minutes but not for 30. At 7200 seconds, 8000
    // running is accepted even without it.
    const Case cases[] = {
        {1800, 1800.0, false, nullptr}, {1800, 1800.5, false, over30},
        {1800, 1800.5, true, over30},   {3600, 3600.0, false, nullptr},
        {3600, 4000.0, false, over60},  {3600, 4000.0, true, nullptr},
        {7200, 8000.0, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " with " << c.running << " running");
        // The clock's present length stays at 3600 throughout; the length to be set is passed
        // separately.
        const ClockLengthCheck::Clock clock{3600, c.running, c.allowOverScheduling};
        EXPECT_EQ(ClockLengthCheck::refusalToSetLength(clock, c.length),
                  c.refusal ? std::optional(*c.refusal) : std::optional<QString>());
    }
    // The table compares against the constants, so their wording is fixed here as literal text.
    EXPECT_EQ(ClockLengthCheck::Over30Message,
              "Existing clock already exceeds 30 minutes, either delete some entries or start a "
              "new clock");
    EXPECT_EQ(ClockLengthCheck::Over60Message,
              "Existing clock already exceeds 60 minutes, either allow over scheduling in "
              "preferences, delete some entries or start a new clock");
}

TEST(ClockLengthCheckTest, ReadsTheOpenClock) {
    ClockState state;
    // One row of 1700 seconds gives a running time that differs from the length, so mixing up the
    // two would be noticed.
    state.takeDocument({.length = 1800, .rows = {SegmentRow::ofDuration(1700)}});
    // Over-scheduling is not read from the clock but handed in by the caller, next to the values
    // taken from the state.
    const auto clock = ClockLengthCheck::Clock::of(state, true);
    EXPECT_EQ(clock.length, 1800);
    EXPECT_EQ(clock.runningTime, 1700.0);
    EXPECT_TRUE(clock.allowOverScheduling);
}

} // namespace
