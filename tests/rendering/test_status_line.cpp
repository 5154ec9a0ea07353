// The status line's texts and where they stand.
#include "document/ClockState.h"
#include "rendering/StatusLine.h"

#include <gtest/gtest.h>

namespace {

struct StatusCase {
    const char* name;
    double running;
    double remaining;
    qint64 orientation;
    const char* duration;
    const char* remainingText;
    const char* orientationText;
};

class StatusTexts : public testing::TestWithParam<StatusCase> {};

TEST_P(StatusTexts, ShowTheOpenClock) {
    const StatusCase& c = GetParam();
    // A clock whose segments take the running time and leave the remaining time.
    std::vector<SegmentRow> rows;
    if (c.running > 0) {
        rows.emplace_back();
        rows.back().setDocumentDuration(c.running);
    }
    ClockState clock;
    clock.takeDocument({.name = QStringLiteral("Morning Show"),
                        .length = qRound64(c.running + c.remaining),
                        .orientation = c.orientation,
                        .rows = rows});
    ASSERT_NEAR(clock.iRemainingTime(), c.remaining, 1e-9);
    const auto texts = StatusLine::texts(clock, 1280);
    EXPECT_EQ(texts[0].text, "ClockName: Morning Show");
    EXPECT_EQ(texts[1].text, c.duration);
    EXPECT_EQ(texts[2].text, c.remainingText);
    EXPECT_EQ(texts[3].text, c.orientationText);
}

INSTANTIATE_TEST_SUITE_P(
    StatusLine, StatusTexts,
    testing::Values(StatusCase{"Fresh", 0, 3600, 0, "Duration: 00:00", "Remaining: 60:00",
                               "Orientation: Portrait"},
                    StatusCase{"Full", 3600, 0, 1, "Duration: 60:00", "Remaining: 00:00",
                               "Orientation: Landscape"},
                    StatusCase{"Over", 3690, -90, 0, "Duration: 61:30", "Over by: 01:30",
                               "Orientation: Portrait"},
                    StatusCase{"HalfSecondOver", 3600.5, -0.5, 7, "Duration: 60:00",
                               "Over by: 00:00", "Orientation: Landscape"},
                    StatusCase{"HoursStayMinutes", 7322, -122, -1, "Duration: 122:02",
                               "Over by: 02:02", "Orientation: Landscape"},
                    StatusCase{"AlmostAnHour", 3599.9, 0.1, 0, "Duration: 59:59",
                               "Remaining: 00:00", "Orientation: Portrait"}),
    [](const testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

TEST(StatusLine, PositionsFollowTheWidth) {
    ClockState clock;
    for (int width : {1280, 600}) {
        const auto texts = StatusLine::texts(clock, width);
        EXPECT_EQ(texts[0].x, 10);
        EXPECT_EQ(texts[1].x, width - 220);
        EXPECT_EQ(texts[2].x, width - 120);
        EXPECT_EQ(texts[3].x, width - 375);
    }
    EXPECT_EQ(StatusLine::texts(clock, 600)[3].x, 225);
}

TEST(StatusLine, PressesLeftOf200OpenProperties) {
    EXPECT_TRUE(StatusLine::opensProperties(0));
    EXPECT_TRUE(StatusLine::opensProperties(199));
    EXPECT_FALSE(StatusLine::opensProperties(200));
    EXPECT_FALSE(StatusLine::opensProperties(900));
}

} // namespace
