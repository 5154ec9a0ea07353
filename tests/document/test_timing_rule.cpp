// The timing rule: start times, running time and remaining time after every change.
#include "document/ClockState.h"
#include "document/TextForms.h"

#include "support/QtPrinters.h"
#include <QSignalSpy>
#include <functional>

#include <gtest/gtest.h>

namespace {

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

struct TimingCase {
    const char* name;
    qint64 clockLength;
    std::vector<double> durations;
    QStringList startTimes;
    double running;
    double remaining;
};

void PrintTo(const TimingCase& c, std::ostream* out) {
    *out << c.name;
}

class TimingRule : public testing::TestWithParam<TimingCase> {};

TEST_P(TimingRule, StartTimesRunningAndRemaining) {
    const TimingCase& c = GetParam();
    ClockState clock;
    clock.iClock = c.clockLength;
    for (double d : c.durations)
        clock.rows.appendRow(documentRow(d));

    clock.ReCalculateTime();

    QStringList starts;
    for (int i = 0; i < clock.rows.count(); ++i)
        starts.append(clock.rows.cell(i, SegmentRow::StartTime));
    EXPECT_EQ(starts, c.startTimes);
    EXPECT_DOUBLE_EQ(clock.iRunningTime, c.running);
    EXPECT_DOUBLE_EQ(clock.iRemainingTime, c.remaining);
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

TEST(TimingRuleTest, ManyFractionalRowsFillTheHourExactly) {
    ClockState clock;
    for (int i = 0; i < 2000; ++i)
        clock.rows.appendRow(documentRow(1.8));
    clock.ReCalculateTime();
    EXPECT_DOUBLE_EQ(clock.iRunningTime, 3600.0);
    EXPECT_DOUBLE_EQ(clock.iRemainingTime, 0.0);
}

TEST(TimingRuleTest, IntegerAndDoubleTagsCountAlike) {
    ClockState clock;
    clock.rows.appendRow(editorRow(120));
    clock.rows.appendRow(documentRow(120.0));
    clock.ReCalculateTime();
    EXPECT_DOUBLE_EQ(clock.iRunningTime, 240.0);
    EXPECT_EQ(clock.rows.cell(1, SegmentRow::StartTime), "02:00");
}

TEST(TimingRuleTest, StartsFollowColumnFourAndRunningFollowsTheTag) {
    // Column 4 and the tag normally agree; when they do not, each drives its own result.
    ClockState clock;
    SegmentRow row = editorRow(60);
    row[SegmentRow::Seconds] = QStringLiteral("30");
    clock.rows.appendRow(row);
    clock.rows.appendRow(editorRow(10));
    clock.ReCalculateTime();
    EXPECT_EQ(clock.rows.cell(1, SegmentRow::StartTime), "00:30");
    EXPECT_DOUBLE_EQ(clock.iRunningTime, 70.0);
}

TEST(TimingRuleTest, OneRangedUpdatePerRecalculation) {
    ClockState clock;
    for (int i = 0; i < 50; ++i)
        clock.rows.appendRow(editorRow(30));
    QSignalSpy changes(&clock.rows, &QAbstractItemModel::dataChanged);
    clock.ReCalculateTime();
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].toModelIndex().row(), 0);
    EXPECT_EQ(changes[0][1].toModelIndex().row(), 49);
}

TEST(TimingRuleTest, OnlyTheStartTimesThatMovedAreWritten) {
    ClockState clock;
    for (int i = 0; i < 6; ++i)
        clock.rows.appendRow(editorRow(30));
    clock.ReCalculateTime();
    QSignalSpy changes(&clock.rows, &QAbstractItemModel::dataChanged);

    clock.ReCalculateTime(); // nothing moved
    EXPECT_EQ(changes.count(), 0);

    clock.rows.removeRowAt(2); // rows 2 to 4 start half a minute sooner
    changes.clear();
    clock.ReCalculateTime();
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].toModelIndex().row(), 2);
    EXPECT_EQ(changes[0][1].toModelIndex().row(), 4);
    QStringList starts;
    for (int i = 0; i < clock.rows.count(); ++i)
        starts.append(clock.rows.cell(i, SegmentRow::StartTime));
    EXPECT_EQ(starts, QStringList({"00:00", "00:30", "01:00", "01:30", "02:00"}));

    // A start time changed by hand is put right, alone.
    SegmentRow edited = clock.rows.row(3);
    edited[SegmentRow::StartTime] = QStringLiteral("09:99");
    clock.rows.setRow(3, edited);
    changes.clear();
    clock.ReCalculateTime();
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].toModelIndex().row(), 3);
    EXPECT_EQ(changes[0][1].toModelIndex().row(), 3);
    EXPECT_EQ(clock.rows.cell(3, SegmentRow::StartTime), "01:30");
}

// A change made to a clock whose times were reckoned before, and reckoned again after it.
struct ChangeCase {
    const char* name;
    std::function<void(ClockState&)> change;
};

void PrintTo(const ChangeCase& c, std::ostream* out) {
    *out << c.name;
}

class TimingRuleAfterAChange : public testing::TestWithParam<ChangeCase> {};

// The timing rule may pass over the rows only when something it reads changed; whatever
// changed, the times must come out as a clock holding the same rows reckons them afresh.
TEST_P(TimingRuleAfterAChange, TimesAreThoseOfTheSameRowsReckonedAfresh) {
    ClockState clock;
    for (double seconds : {30.0, 45.5, 60.0, 0.0, 90.0})
        clock.rows.appendRow(documentRow(seconds));
    clock.ReCalculateTime();
    clock.ReCalculateTime(); // nothing changed in between

    GetParam().change(clock);
    clock.ReCalculateTime();

    ClockState afresh;
    afresh.iClock = clock.iClock;
    afresh.rows.setRows(clock.rows.allRows());
    afresh.ReCalculateTime();
    for (int i = 0; i < afresh.rows.count(); ++i)
        EXPECT_EQ(clock.rows.cell(i, SegmentRow::StartTime),
                  afresh.rows.cell(i, SegmentRow::StartTime))
            << "row " << i;
    EXPECT_DOUBLE_EQ(clock.iRunningTime, afresh.iRunningTime);
    EXPECT_DOUBLE_EQ(clock.iRemainingTime, afresh.iRemainingTime);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TimingRuleAfterAChange,
    testing::Values(ChangeCase{"NothingAtAll",
                               [](ClockState&) {
                               }},
                    ChangeCase{"ADescription",
                               [](ClockState& c) {
                                   c.rows.setData(c.rows.index(1, SegmentRow::Description), "News");
                               }},
                    ChangeCase{"ARowsWholeDuration",
                               [](ClockState& c) {
                                   c.rows.setRow(1, SegmentRow::ofDuration(300));
                               }},
                    ChangeCase{"TheTagAlone",
                               [](ClockState& c) {
                                   c.rows.setData(c.rows.index(2, SegmentRow::Duration), 75.0,
                                                  SegmentTable::TagRole);
                               }},
                    ChangeCase{
                        "TheSecondsTextAlone",
                        [](ClockState& c) {
                            c.rows.setColumnTexts(SegmentRow::Seconds, {{0, QStringLiteral("12")}});
                        }},
                    ChangeCase{"AStartTimeByHand",
                               [](ClockState& c) {
                                   c.rows.setData(c.rows.index(3, SegmentRow::StartTime), "99:99");
                               }},
                    ChangeCase{"ARowAdded",
                               [](ClockState& c) {
                                   c.rows.insertRowAt(0, documentRow(20));
                               }},
                    ChangeCase{"ARowRemoved",
                               [](ClockState& c) {
                                   c.rows.removeRowAt(0);
                               }},
                    ChangeCase{"ARowMoved",
                               [](ClockState& c) {
                                   c.rows.moveRowTo(0, 4);
                               }},
                    ChangeCase{"EveryRowReplaced",
                               [](ClockState& c) {
                                   c.rows.setRows({documentRow(10), documentRow(15)});
                               }},
                    ChangeCase{"TheClocksLength",
                               [](ClockState& c) {
                                   c.iClock = 1800;
                               }},
                    ChangeCase{"TheRunningTimeCleared",
                               [](ClockState& c) {
                                   c.iRunningTime = 0.0;
                               }}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST(TimingRuleTest, UpdateDurationsWritesOnlyTheDurationText) {
    ClockState clock;
    SegmentRow withoutText = documentRow(59.9);
    withoutText[SegmentRow::Duration].clear();
    clock.rows.appendRow(withoutText);
    clock.updateDurations(59.9, 0);
    EXPECT_EQ(clock.rows.cell(0, SegmentRow::Duration), "00:59");
    EXPECT_EQ(clock.rows.cell(0, SegmentRow::Seconds), "59.9");
    EXPECT_DOUBLE_EQ(clock.rows.cellTag(0).toDouble(), 59.9);
}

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

TEST(TextFormsTest, ReadDecimalTakesTheNumberAtTheStart) {
    const std::pair<const char*, double> cases[] = {
        {"12.5abc", 12.5}, {"", 0},    {"abc", 0}, {"-3", -3},  {" 7", 7},
        {"1e5", 1},        {"inf", 0}, {"nan", 0}, {".5", 0.5}, {"1800.9", 1800.9},
        {"+4", 4},         {"-", 0},   {"3.", 3}};
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(TextForms::readDecimal(QString::fromLatin1(text)), value) << text;
}

TEST(TextFormsTest, ToInt64SaturatesAndCutsTowardZero) {
    EXPECT_EQ(TextForms::toInt64(2.9), 2);
    EXPECT_EQ(TextForms::toInt64(-2.9), -2);
    EXPECT_EQ(TextForms::toInt64(1e300), std::numeric_limits<qint64>::max());
    EXPECT_EQ(TextForms::toInt64(-1e300), std::numeric_limits<qint64>::min());
    EXPECT_EQ(TextForms::toInt64(std::nan("")), 0);
}

TEST(TextFormsTest, ColourTextRoundTrip) {
    for (const QColor& c : {QColor(0, 0, 0), QColor(255, 128, 1), QColor(10, 20, 30, 40)})
        EXPECT_EQ(TextForms::colorFromText(TextForms::colorText(c)), c);
    EXPECT_EQ(TextForms::colorText(QColor(0, 0, 0)), "&h00000000");
    EXPECT_EQ(TextForms::colorText(QColor(0xFF, 0x80, 0x01)), "&h00FF8001");
    EXPECT_EQ(TextForms::colorFromText(u"&h00ff8001"), QColor(0xFF, 0x80, 0x01));
    EXPECT_EQ(TextForms::colorFromText(u""), QColor(0, 0, 0));
    EXPECT_EQ(TextForms::colorFromText(u"&hZZ"), QColor(0, 0, 0));
}

TEST(TextFormsTest, FlagIgnoresLetterCase) {
    for (const char* set : {"true", "True", "TRUE", "tRuE"})
        EXPECT_TRUE(TextForms::isFlagSet(QString::fromLatin1(set))) << set;
    for (const char* unset : {"", "false", "yes", "1", "true "})
        EXPECT_FALSE(TextForms::isFlagSet(QString::fromLatin1(unset))) << unset;
}

TEST(TextFormsTest, DecimalTextReadsBackUnchanged) {
    for (double v : {0.0, 90.5, 1800.9, 1e20, 0.001, -12.25})
        EXPECT_DOUBLE_EQ(TextForms::readDecimal(TextForms::decimalText(v)), v) << v;
}

} // namespace
