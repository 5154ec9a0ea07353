// The timing rule: start times, running time and remaining time after every change.
#include "DocumentTestSupport.h"
#include "document/ClockState.h"
#include "document/TextForms.h"

#include "support/QtPrinters.h"
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include <gtest/gtest.h>

namespace {
using DocumentTestSupport::startTimes;

// A row as a document writes it: the tag is a double and column 4 keeps the fraction.
SegmentRow documentRow(double seconds) {
    SegmentRow row;
    row.setDocumentDuration(seconds);
    return row;
}

// A row as an editor writes it: whole seconds, tag an integer.
SegmentRow editorRow(qlonglong seconds) {
    return SegmentRow::ofDuration(seconds);
}

// One clock and the results expected from it. Lengths and durations are in seconds, startTimes has
// one text for each row, and remaining is the length less the running time, so it goes below zero
// when the rows overrun.
struct TimingCase {
    const char* name;
    qint64 clockLength;
    std::vector<double> durations;
    QStringList startTimes;
    double running;
    double remaining;
};

// GoogleTest finds this overload through the argument's type and prints the case name in place of
// the raw bytes of the struct.
void PrintTo(const TimingCase& c, std::ostream* out) {
    *out << c.name;
}

class TimingRule : public testing::TestWithParam<TimingCase> {};

// Rows of the given durations as a document brings them.
std::vector<SegmentRow> documentRows(const std::vector<double>& durations) {
    std::vector<SegmentRow> rows;
    for (double d : durations)
        rows.push_back(documentRow(d));
    return rows;
}

TEST_P(TimingRule, StartTimesRunningAndRemaining) {
    const TimingCase& c = GetParam();
    ClockState clock;
    // Taking the document is the only step: the start times and both totals must be ready when it
    // returns, with no further call. The rows carry no start times of their own.
    clock.takeDocument({.length = c.clockLength, .rows = documentRows(c.durations)});

    EXPECT_EQ(startTimes(clock), c.startTimes);
    EXPECT_DOUBLE_EQ(clock.iRunningTime(), c.running);
    EXPECT_DOUBLE_EQ(clock.iRemainingTime(), c.remaining);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimingRule,
    testing::Values(
        TimingCase{"EmptyHalfHour", 1800, {}, {}, 0.0, 1800.0},
        TimingCase{"EmptyHour", 3600, {}, {}, 0.0, 3600.0},
        TimingCase{"EmptyTwoHours", 7200, {}, {}, 0.0, 7200.0},
        TimingCase{"MarkerStartsWithNextRow",
                   3600,
                   {180, 0, 120},
                   {"00:00", "03:00", "03:00"},
                   300.0,
                   3300.0},
        TimingCase{"OverTheHour", 3600, {3000, 700}, {"00:00", "50:00"}, 3700.0, -100.0},
        TimingCase{"FractionCountsInRunningTimeOnly",
                   3600,
                   {90.5, 60, 10},
                   {"00:00", "01:30", "02:30"},
                   160.5,
                   3439.5},
        TimingCase{"ThreeDigitMinutes", 7200, {6000, 60}, {"00:00", "100:00"}, 6060.0, 1140.0},
        // Each row's sum is cut to thousandths before the next row is added.
        TimingCase{"ThousandthsCutAfterEveryRow",
                   3600,
                   {0.0004, 0.0004, 0.0004},
                   {"00:00", "00:00", "00:00"},
                   0.0,
                   3600.0},
        TimingCase{"ThousandthsKept", 3600, {1.0015, 1.0015}, {"00:00", "00:01"}, 2.002, 3597.998},
        // 1000 x 1.001 is a hair below 1001 in binary: the cut must not take a thousandth off.
        TimingCase{"ExactThousandthsKept", 3600, {1.001}, {"00:00"}, 1.001, 3598.999}),
    [](const testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

// 1.8 has no exact binary form, so an error at any of the 2000 rows would add up and show. The sum
// must be exactly 2000 x 1.8 = 3600. No length is given, so the remaining 0 also relies on the
// default length being an hour.
TEST(TimingRuleTest, ManyFractionalRowsFillTheHourExactly) {
    ClockState clock;
    clock.takeDocument({.rows = documentRows(std::vector<double>(2000, 1.8))});
    EXPECT_DOUBLE_EQ(clock.iRunningTime(), 3600.0);
    EXPECT_DOUBLE_EQ(clock.iRemainingTime(), 0.0);
}

// The integer tag comes first, so its 120 seconds show both in the total of 240 and in the second
// row's start of "02:00".
TEST(TimingRuleTest, IntegerAndDoubleTagsCountAlike) {
    ClockState clock;
    clock.takeDocument({.rows = {editorRow(120), documentRow(120.0)}});
    EXPECT_DOUBLE_EQ(clock.iRunningTime(), 240.0);
    EXPECT_EQ(clock.rows().cell(1, SegmentRow::StartTime), "02:00");
}

TEST(TimingRuleTest, StartsFollowColumnFourAndRunningFollowsTheTag) {
    // Column 4 and the tag normally agree; when they do not, each drives its own result.
    SegmentRow row = editorRow(60);
    // Column 4 now says 30 while the tag still says 60. The next row therefore starts at "00:30",
    // but the running time is 60 + 10 = 70.
    row[SegmentRow::Seconds] = QStringLiteral("30");
    ClockState clock;
    clock.takeDocument({.rows = {row, editorRow(10)}});
    EXPECT_EQ(clock.rows().cell(1, SegmentRow::StartTime), "00:30");
    EXPECT_DOUBLE_EQ(clock.iRunningTime(), 70.0);
}

TEST(TimingRuleTest, OneRangedUpdatePerRecalculation) {
    ClockState clock;
    clock.takeDocument({.rows = std::vector<SegmentRow>(50, editorRow(30))});
    // Connected after the document is loaded, so the signals of loading are not counted.
    QSignalSpy changes(&clock.rows(), &QAbstractItemModel::dataChanged);
    // Every start time moves, the new first row's included.
    ASSERT_FALSE(clock.insertSegment(0, editorRow(30), false));
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].toModelIndex().row(), 0);
    // Fifty rows and the new one make 51, so a single range from 0 to 50 covers them all. A signal
    // for each cell would make every attached view do its work 51 times.
    EXPECT_EQ(changes[0][1].toModelIndex().row(), 50);
}

TEST(TimingRuleTest, OnlyTheStartTimesThatMovedAreWritten) {
    ClockState clock;
    clock.takeDocument({.rows = std::vector<SegmentRow>(6, editorRow(30))});
    QSignalSpy changes(&clock.rows(), &QAbstractItemModel::dataChanged);

    // Writing back a copy of the row as it stands must be silent from end to end: neither the row
    // nor any start time is announced.
    ASSERT_FALSE(clock.replaceSegment(1, clock.rows().row(1), false)); // nothing moved
    EXPECT_EQ(changes.count(), 0);

    // Rows 0 and 1 lie before the gap and keep their times, so the range must not reach back to
    // them. The row that was at 3 moves to 2 and goes from "01:30" to "01:00".
    clock.removeSegment(2); // rows 2 to 4 start half a minute sooner
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].toModelIndex().row(), 2);
    EXPECT_EQ(changes[0][1].toModelIndex().row(), 4);
    EXPECT_EQ(startTimes(clock), QStringList({"00:00", "00:30", "01:00", "01:30", "02:00"}));

    // A start time written with a row is put right, alone.
    SegmentRow edited = clock.rows().row(3);
    // An impossible time stands in for any start text that an edited row may bring along. The rule
    // must replace it with 3 x 30 = 90 seconds, "01:30", even though no duration has changed.
    edited[SegmentRow::StartTime] = QStringLiteral("09:99");
    // The signal from the removal is dropped, so the indices below count from the edit.
    changes.clear();
    ASSERT_FALSE(clock.replaceSegment(3, edited, false));
    ASSERT_EQ(changes.count(), 2) << "the row, then its start time";
    // The second signal is the correction. Its range is row 3 alone, since the rows around it
    // already had the right times.
    EXPECT_EQ(changes[1][0].toModelIndex().row(), 3);
    EXPECT_EQ(changes[1][1].toModelIndex().row(), 3);
    EXPECT_EQ(clock.rows().cell(3, SegmentRow::StartTime), "01:30");
}

// An edit of a clock whose times were reckoned before.
struct ChangeCase {
    // The name becomes part of the test's name, so it has to be unique and made of letters and
    // digits only.
    const char* name;
    std::function<void(ClockState&)> change;
};

void PrintTo(const ChangeCase& c, std::ostream* out) {
    *out << c.name;
}

class TimingRuleAfterAChange : public testing::TestWithParam<ChangeCase> {};

// Row `index` with one change made to it.
SegmentRow changedRow(const ClockState& clock, int index,
                      const std::function<void(SegmentRow&)>& change) {
    // Works on a copy, so the clock knows nothing of the change until the caller passes the row to
    // replaceSegment.
    SegmentRow row = clock.rows().row(index);
    change(row);
    return row;
}

// The timing rule may pass over the rows only when something it reads changed; whatever
// changed, the times must come out as a clock holding the same rows reckons them afresh.
TEST_P(TimingRuleAfterAChange, TimesAreThoseOfTheSameRowsReckonedAfresh) {
    ClockState clock;
    // A fraction and a row of zero length are included so that the comparison covers them as well.
    // The durations add up to 225.5 seconds.
    clock.takeDocument({.rows = documentRows({30.0, 45.5, 60.0, 0.0, 90.0})});
    // Puts the clock through an edit that changes nothing before the real change, so the change
    // meets a clock that has already had reason to skip its reckoning.
    ASSERT_FALSE(clock.replaceSegment(0, clock.rows().row(0), false)); // nothing changed

    GetParam().change(clock);
    // After a move the times may be brought up to date a little later, by a timer. Waiting runs
    // the event loop until that timer is idle; without it the moved rows could be compared while
    // they still carry their old times.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !clock.timesAfterMove().isActive(); }));

    ClockState afresh;
    // The second clock takes the same length and the same rows, so any difference comes from how
    // the first one kept its times through the change.
    afresh.takeDocument({.length = clock.iClock(), .rows = clock.rows().allRows()});
    EXPECT_EQ(startTimes(clock), startTimes(afresh));
    EXPECT_DOUBLE_EQ(clock.iRunningTime(), afresh.iRunningTime());
    EXPECT_DOUBLE_EQ(clock.iRemainingTime(), afresh.iRemainingTime());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TimingRuleAfterAChange,
    testing::Values(
        ChangeCase{"NothingAtAll",
                   [](ClockState&) {
                   }},
        ChangeCase{
            "ADescription",
            [](ClockState& c) {
                c.replaceSegment(
                    1, changedRow(c, 1, [](SegmentRow& r) { r[SegmentRow::Description] = "News"; }),
                    true);
            }},
        ChangeCase{"ARowsWholeDuration",
                   [](ClockState& c) {
                       // The whole row is replaced, so the document's double tag of 45.5 gives way
                       // to an integer 300 and every later row starts later.
                       c.replaceSegment(1, SegmentRow::ofDuration(300), true);
                   }},
        ChangeCase{"TheTagAlone",
                   [](ClockState& c) {
                       // Only the tag goes from 60 to 75. The running time grows by 15 while the
                       // start times, which follow column 4, stay where they are, so watching the
                       // seconds text alone would miss this.
                       c.replaceSegment(
                           2, changedRow(c, 2, [](SegmentRow& r) { r.durationTag = 75.0; }), true);
                   }},
        ChangeCase{"TheSecondsTextAlone",
                   [](ClockState& c) {
                       // The opposite case: the seconds text drops from 30 to 12 and the later
                       // start times move, but the tag and with it the running time stay the same.
                       c.replaceSegment(
                           0,
                           changedRow(c, 0, [](SegmentRow& r) { r[SegmentRow::Seconds] = "12"; }),
                           true);
                   }},
        ChangeCase{
            "AStartTimeWithItsRow",
            [](ClockState& c) {
                // No duration changes here, only the result itself is spoiled. The rule must still
                // notice and put back "02:15", the sum of the three rows before it.
                c.replaceSegment(
                    3, changedRow(c, 3, [](SegmentRow& r) { r[SegmentRow::StartTime] = "99:99"; }),
                    true);
            }},
        ChangeCase{"ARowAdded",
                   [](ClockState& c) {
                       c.insertSegment(0, documentRow(20), true);
                   }},
        ChangeCase{"ARowCopied",
                   [](ClockState& c) {
                       c.copySegment(1, true);
                   }},
        ChangeCase{"ARowRemoved",
                   [](ClockState& c) {
                       c.removeSegment(0);
                   }},
        ChangeCase{"ARowMoved",
                   [](ClockState& c) {
                       // The first row goes to the end, so every row gets a new place in the order
                       // while the total stays at 225.5.
                       c.moveSegment(0, 4);
                   }},
        ChangeCase{"EveryRowReplaced",
                   [](ClockState& c) {
                       c.takeDocument({.rows = {documentRow(10), documentRow(15)}});
                   }},
        ChangeCase{
            "TheClocksLength",
            [](ClockState& c) {
                // The rows are left alone and only the length changes, so the remaining time alone
                // must move, to 7200 - 225.5 = 6974.5.
                EXPECT_FALSE(c.setProperties({QStringLiteral("Drive"), 7200, 0, {}, {}}, true));
            }},
        ChangeCase{"ANewClock",
                   [](ClockState& c) {
                       c.startNewClock(c.newClockProperties(0));
                   }}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// The fraction is cut, not rounded, so 59.9 is "00:59". Minutes run on past 59 and are never
// turned into hours: 7500 seconds are "125:00". 1e300 is first held at the largest 64-bit integer,
// which is 153722867280912930 minutes and 7 seconds.
TEST(TextFormsTest, DurationText) {
    const std::pair<double, const char*> cases[] = {{180, "03:00"},
                                                    {59.9, "00:59"},
                                                    {0, "00:00"},
                                                    {80, "01:20"},
                                                    {330, "05:30"},
                                                    {3725, "62:05"},
                                                    {6000, "100:00"},
                                                    {7500, "125:00"},
                                                    {3599, "59:59"},
                                                    {-90, "-01:30"},
                                                    {1e300, "153722867280912930:07"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(TextForms::durationText(seconds), QString::fromLatin1(text)) << seconds;
}

// A leading space or plus sign is accepted, and reading ends at the first character that does not
// fit, so "1e5" gives 1. "inf" and "nan", which the standard library would take as numbers, give
// 0.
TEST(TextFormsTest, ReadDecimalTakesTheNumberAtTheStart) {
    const std::pair<const char*, double> cases[] = {
        {"12.5abc", 12.5}, {"", 0},    {"abc", 0}, {"-3", -3},  {" 7", 7},
        {"1e5", 1},        {"inf", 0}, {"nan", 0}, {".5", 0.5}, {"1800.9", 1800.9},
        {"+4", 4},         {"-", 0},   {"3.", 3}};
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(TextForms::readDecimal(QString::fromLatin1(text)), value) << text;
}

// Converting a double outside the integer's range is undefined in C++, so the limits and NaN have
// to be dealt with before any cast.
TEST(TextFormsTest, ToInt64SaturatesAndCutsTowardZero) {
    EXPECT_EQ(TextForms::toInt64(2.9), 2);
    EXPECT_EQ(TextForms::toInt64(-2.9), -2);
    EXPECT_EQ(TextForms::toInt64(1e300), std::numeric_limits<qint64>::max());
    EXPECT_EQ(TextForms::toInt64(-1e300), std::numeric_limits<qint64>::min());
    EXPECT_EQ(TextForms::toInt64(std::nan("")), 0);
}

TEST(TextFormsTest, ColourTextRoundTrip) {
    // The third colour has alpha 40, which the text stores as 255 - 40 = 215 in its first byte. It
    // shows that transparency survives the round trip; the other two are opaque.
    for (const QColor& c : {QColor(0, 0, 0), QColor(255, 128, 1), QColor(10, 20, 30, 40)})
        EXPECT_EQ(TextForms::colorFromText(TextForms::colorText(c)), c);
    EXPECT_EQ(TextForms::colorText(QColor(0, 0, 0)), "&h00000000");
    EXPECT_EQ(TextForms::colorText(QColor(0xFF, 0x80, 0x01)), "&h00FF8001");
    EXPECT_EQ(TextForms::colorFromText(u"&h00ff8001"), QColor(0xFF, 0x80, 0x01));
    // Empty and unreadable texts both give opaque black, so a caller cannot tell them from a real
    // "&h00000000".
    EXPECT_EQ(TextForms::colorFromText(u""), QColor(0, 0, 0));
    EXPECT_EQ(TextForms::colorFromText(u"&hZZ"), QColor(0, 0, 0));
}

// Only the word itself counts. "1" and "yes" are not set, and a trailing space is enough to make
// "true " unset.
TEST(TextFormsTest, FlagIgnoresLetterCase) {
    for (const char* set : {"true", "True", "TRUE", "tRuE"})
        EXPECT_TRUE(TextForms::isFlagSet(QString::fromLatin1(set))) << set;
    for (const char* unset : {"", "false", "yes", "1", "true "})
        EXPECT_FALSE(TextForms::isFlagSet(QString::fromLatin1(unset))) << unset;
}

// 1e20 matters here: readDecimal would stop at an exponent and return 1, so the value has to be
// written out as 21 digits.
TEST(TextFormsTest, DecimalTextReadsBackUnchanged) {
    for (double v : {0.0, 90.5, 1800.9, 1e20, 0.001, -12.25})
        EXPECT_DOUBLE_EQ(TextForms::readDecimal(TextForms::decimalText(v)), v) << v;
}

} // namespace
