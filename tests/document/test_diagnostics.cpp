// Diagnostic lines: silent for a user, shown to a developer who turns the category on.
#include "document/ClockState.h"

#include "support/DiagnosticLines.h"

#include <gtest/gtest.h>

namespace {

// An edit of the clock writes its remaining time and each segment's start on the way.
QStringList linesOfAnEdit(bool turnedOn) {
    DiagnosticLines log(turnedOn);
    ClockState clock;
    EXPECT_FALSE(clock.addSegment(SegmentRow::ofDuration(180), false));
    EXPECT_FALSE(clock.addSegment(SegmentRow::ofDuration(60), false));
    return log.lines;
}

TEST(DiagnosticsTest, SilentByDefault) {
    EXPECT_EQ(linesOfAnEdit(false), QStringList());
}

TEST(DiagnosticsTest, ShownWhenTheRuleTurnsThemOn) {
    const QStringList lines = linesOfAnEdit(true);
    EXPECT_TRUE(lines.contains(QStringLiteral("Remaining Time is 3420")))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Remaining Time is 3360")));
    // A line built only when it is written.
    EXPECT_TRUE(lines.contains(QStringLiteral("iStart = 180")));
    EXPECT_EQ(linesOfAnEdit(false), QStringList()) << "the rule is gone again";
}

} // namespace
