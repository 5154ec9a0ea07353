// Layout of the clock face: ring length, marks, over-run, wedges, labels and numbers.
#include "document/SegmentTable.h"
#include "document/TextForms.h"
#include "rendering/ClockFace.h"

#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

namespace {

// The tests hand ClockFace::layout a clock length, a running time, segments and a canvas size, and
// check the numbers it returns without painting anything. The running time is an argument of its
// own, so a test can stretch the ring with an empty segment list, or lay out segments while
// passing 0. Ring angles are radians that start at -Pi / 2 for 12 o'clock and grow clockwise,
// since y points down. Label angles are degrees that run the other way, so 45 points to the upper
// right. The small helpers build segments for the input and turn the returned marks into string
// lists that compare in one step.
constexpr double Pi = std::numbers::pi;
const QSize Canvas{948, 669};

// The segments differ in their seconds alone, since those decide start, span and label angle. A 0
// in the list becomes a marker.
std::vector<DialSegment> segmentsOf(std::initializer_list<double> seconds) {
    std::vector<DialSegment> segments;
    for (double s : seconds)
        segments.push_back({s, Qt::red, QStringLiteral("x"), Qt::black});
    return segments;
}

QStringList numbers(const ClockFace& face) {
    QStringList texts;
    for (const DialMark& mark : face.marks)
        texts.append(mark.number);
    return texts;
}

// Keeps the order of face.marks, so a comparison checks the sequence around the dial as well as
// which marks are bold.
QStringList boldNumbers(const ClockFace& face) {
    QStringList texts;
    for (const DialMark& mark : face.marks) {
        if (mark.bold)
            texts.append(mark.number);
    }
    return texts;
}

// overrunSeconds and showOverrun are separate expectations because a short over-run is still
// measured while its flag stays off.
struct RingCase {
    const char* name;
    qint64 clockLength;
    double runningTime;
    double ringLength;
    qint64 markCount;
    double overrunSeconds;
    bool showOverrun;
};

class RingTable : public testing::TestWithParam<RingCase> {};

// No segments are passed, so the ring follows from the two lengths alone. The sweep is negative
// because Qt counts positive arc angles counter-clockwise: 100 s over on a 3700 s ring gives about
// -9.73 degrees.
TEST_P(RingTable, RingMarksAndOverrun) {
    const RingCase& c = GetParam();
    const ClockFace face = ClockFace::layout(c.clockLength, c.runningTime, {}, Canvas);
    EXPECT_DOUBLE_EQ(face.ringLength, c.ringLength);
    EXPECT_EQ(face.markCount, c.markCount);
    EXPECT_DOUBLE_EQ(face.overrunSeconds, c.overrunSeconds);
    EXPECT_EQ(face.showOverrun, c.showOverrun);
    EXPECT_DOUBLE_EQ(face.overrunSweep, -(c.overrunSeconds / c.ringLength) * 360.0);
}

// The ring is at least an hour long, and a running time past it is rounded up to a whole second:
// 3600.5 gives 3601 and an over-run of 1. Marks count the full minutes of the ring, so 3700 s has
// 61. Over-run is measured from the hour even on a half-hour clock. It shows from 61 s there,
// while on the two-hour clock 100 s is still hidden and 121 s shows. The names become test name
// suffixes, which must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    ClockFace, RingTable,
    testing::Values(RingCase{"Empty", 3600, 0.0, 3600, 60, 0, false},
                    RingCase{"ExactlyOneHour", 3600, 3600.0, 3600, 60, 0, false},
                    RingCase{"HalfSecondOver", 3600, 3600.5, 3601, 60, 1, false},
                    RingCase{"HundredOver", 3600, 3700.0, 3700, 61, 100, true},
                    RingCase{"HalfHourClock", 1800, 1800.0, 3600, 60, 0, false},
                    RingCase{"HalfHourAtLimit", 1800, 3660.0, 3660, 61, 60, false},
                    RingCase{"HalfHourPastLimit", 1800, 3661.0, 3661, 61, 61, true},
                    RingCase{"TwoHours", 7200, 7200.0, 7200, 120, 0, false},
                    RingCase{"TwoHoursHundredOver", 7200, 7300.0, 7300, 121, 100, false},
                    RingCase{"TwoHoursPastLimit", 7200, 7321.0, 7321, 122, 121, true},
                    RingCase{"NegativeRunning", 3600, -500.0, 3600, 60, 0, false}),
    [](const testing::TestParamInfo<RingCase>& info) { return std::string(info.param.name); });

// Radii are cut to whole pixels while the rectangles keep their fractions: 0.4 * 669 is 267.6,
// giving a wedge radius of 267 beside a rectangle 535.2 wide. Code that mixes the two has to allow
// for that part of a pixel.
TEST(ClockFace, GeometryOfTheDesignedCanvas) {
    const ClockFace face = ClockFace::layout(3600, 0.0, {}, Canvas);
    EXPECT_EQ(face.centre, QPoint(474, 327));
    EXPECT_DOUBLE_EQ(face.faceSide, 669.0); // the centre is not left of its height's middle
    EXPECT_EQ(face.wedgeRadius, 267);
    EXPECT_EQ(face.tickRadius, 284);
    EXPECT_EQ(face.numberRadius, 299);
    EXPECT_DOUBLE_EQ(face.wedgeRect.width(), 0.8 * 669);
    EXPECT_EQ(face.wedgeRect.center(), QPointF(474, 327));
    EXPECT_DOUBLE_EQ(face.outerRect.width(), 0.85 * 669);
    EXPECT_DOUBLE_EQ(face.overrunRect.width(), 0.82 * 669);

    // A tall canvas takes its width as the face's side.
    EXPECT_DOUBLE_EQ(ClockFace::layout(3600, 0.0, {}, {400, 900}).faceSide, 400.0);
}

TEST(ClockFace, EmptyListHasMarksButNoWedges) {
    const ClockFace face = ClockFace::layout(3600, 0.0, {}, Canvas);
    EXPECT_TRUE(face.wedges.empty());
    EXPECT_TRUE(face.markerAngles.empty());
    ASSERT_EQ(face.marks.size(), 60u);
    EXPECT_EQ(face.marks.back().number, "0");
    EXPECT_NEAR(face.marks.back().angle, 3 * Pi / 2, 1e-12); // a full turn from 12 o'clock
}

// The 1200 s running time is shorter than the hour, so the ring and its 60 marks stay as they are
// for an empty clock.
TEST(ClockFace, OneHourNumbersAndBoldFlags) {
    const ClockFace face = ClockFace::layout(3600, 1200.0, {}, Canvas);
    QStringList expected;
    for (int n = 1; n < 60; ++n)
        expected.append(QString::number(n));
    expected.append("0");
    EXPECT_EQ(numbers(face), expected);
    EXPECT_EQ(boldNumbers(face),
              QStringList({"5", "10", "15", "20", "25", "30", "35", "40", "45", "50", "55", "0"}));
}

// A mark's minute is j + 1, so keeping odd j leaves the even minutes: 29 below the hour, 30 from
// 1:00 to 1:58, and the closing 0, which makes 60.
TEST(ClockFace, TwoHourDialShowsEverySecondMark) {
    const ClockFace face = ClockFace::layout(7200, 0.0, {}, Canvas);
    QStringList expected;
    for (int n = 2; n < 60; n += 2)
        expected.append(QString::number(n));
    for (int n = 0; n < 60; n += 2)
        expected.append(QStringLiteral("1:%1").arg(n, 2, 10, QLatin1Char('0')));
    expected.append("0");
    EXPECT_EQ(numbers(face), expected);
    for (const DialMark& mark : face.marks)
        EXPECT_EQ(mark.j % 2, 1) << mark.j;
    EXPECT_EQ(boldNumbers(face), QStringList({"10", "20", "30", "40", "50", "1:00", "1:10", "1:20",
                                              "1:30", "1:40", "1:50", "0"}));
}

// With 121 marks, j runs from 0 to 120 and the closing mark has an even j, so it is dropped along
// with the other even ones. The last mark kept is minute 120, written as plain minutes and not as
// 2:00, and it stops one step of 1/121 turn short of 12 o'clock.
TEST(ClockFace, TwoHoursRunningOverKeepsOddMarksOnly) {
    const ClockFace face = ClockFace::layout(7200, 7300.0, {}, Canvas);
    ASSERT_EQ(face.markCount, 121);
    ASSERT_EQ(face.marks.size(), 60u);
    const DialMark& last = face.marks.back();
    EXPECT_EQ(last.j, 119);
    EXPECT_EQ(last.number, "120");
    EXPECT_NEAR(last.angle, -Pi / 2 + 120.0 / 121.0 * 2 * Pi, 1e-12);
    for (const DialMark& mark : face.marks)
        EXPECT_NE(mark.j, 120); // the mark at 12 o'clock has neither tick nor number
}

// The 61 marks divide the full turn equally, about 5.90 degrees apart, although 60 s of a 3700 s
// ring would be 5.84 degrees. The closing mark therefore lands on 12 o'clock and reads 0, with 60
// just before it.
TEST(ClockFace, OverrunMarksSpreadEvenly) {
    const ClockFace face = ClockFace::layout(3600, 3700.0, {}, Canvas);
    ASSERT_EQ(face.marks.size(), 61u);
    EXPECT_EQ(face.marks[59].number, "60");
    EXPECT_EQ(face.marks[60].number, "0");
    EXPECT_NEAR(face.marks[0].angle, -Pi / 2 + 2 * Pi / 61, 1e-12);
    EXPECT_NEAR(face.overrunSweep, -100.0 / 3700.0 * 360.0, 1e-12);
}

// On a 3600 s ring 900 s is a quarter turn, so the zero-length segment falls at angle 0, which is
// 3 o'clock. It takes no room: the third wedge starts where the first one ended.
TEST(ClockFace, WedgesMarkersAndLabels) {
    const ClockFace face = ClockFace::layout(3600, 1800.0, segmentsOf({900, 0, 900}), Canvas);
    ASSERT_EQ(face.wedges.size(), 3u);
    EXPECT_DOUBLE_EQ(face.wedges[0].startAngle, -Pi / 2);
    EXPECT_DOUBLE_EQ(face.wedges[0].span, Pi / 2);
    EXPECT_FALSE(face.wedges[0].isMarker());
    EXPECT_TRUE(face.wedges[1].isMarker());
    EXPECT_DOUBLE_EQ(face.wedges[1].startAngle, 0.0);
    EXPECT_DOUBLE_EQ(face.wedges[1].endAngle, 0.0); // a marker still closes with a divider
    EXPECT_DOUBLE_EQ(face.wedges[2].endAngle, Pi / 2);
    EXPECT_EQ(face.markerAngles, std::vector<double>{0.0});

    // Labels sit halfway out along the middle radius: 45 degrees, then -45.
    EXPECT_DOUBLE_EQ(face.wedges[0].labelAngle, 45.0);
    // Half the wedge radius at 45 degrees is about 94 pixels along both axes: 474 + 94 = 568
    // across, and 327 less or plus 94, cut to whole pixels, gives 232 here and 421 for the third
    // wedge.
    EXPECT_EQ(face.wedges[0].labelCentre, QPoint(568, 232));
    EXPECT_DOUBLE_EQ(face.wedges[2].labelAngle, -45.0);
    EXPECT_EQ(face.wedges[2].labelCentre, QPoint(568, 421));
    EXPECT_TRUE(face.showLabels);
}

TEST(ClockFace, LabelAnglesTruncateTowardZero) {
    // 50 s sweep 5 degrees: the middle of the first 50 s is at 87.5, cut to 87.
    EXPECT_DOUBLE_EQ(ClockFace::layout(3600, 0, segmentsOf({50}), Canvas).wedges[0].labelAngle,
                     87.0);
    const ClockFace face = ClockFace::layout(3600, 0, segmentsOf({3000, 50}), Canvas);
    // The negative case tells truncation from rounding down, which would give -213.
    EXPECT_DOUBLE_EQ(face.wedges[1].labelAngle, -212.0); // 90 - 300 - 2.5 = -212.5
}

TEST(ClockFace, SmallCanvasesShowNoLabels) {
    EXPECT_FALSE(ClockFace::layout(3600, 0, {}, {399, 669}).showLabels);
    EXPECT_FALSE(ClockFace::layout(3600, 0, {}, {948, 399}).showLabels);
    EXPECT_TRUE(ClockFace::layout(3600, 0, {}, {400, 400}).showLabels);
}

// Table cells are text, so this covers the parsing of seconds and colours as well as which column
// feeds which field.
TEST(ClockFace, RowsAreReadFromTheSegmentTable) {
    SegmentTable table;
    SegmentRow row;
    row[SegmentRow::Seconds] = "90.5";
    row[SegmentRow::Color] = TextForms::colorText(QColor(0x12, 0x34, 0x56));
    row[SegmentRow::Description] = "News";
    row[SegmentRow::TextColor] = TextForms::colorText(Qt::white);
    table.appendRow(row);
    table.appendRow(); // empty cells: a marker in black
    const std::vector<DialSegment> segments = dialSegments(table);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_DOUBLE_EQ(segments[0].seconds, 90.5);
    EXPECT_EQ(segments[0].fill, QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(segments[0].description, "News");
    EXPECT_EQ(segments[0].textColor, QColor(Qt::white));
    EXPECT_DOUBLE_EQ(segments[1].seconds, 0.0);
    EXPECT_EQ(segments[1].fill, QColor(Qt::black));
}

// Whatever a document holds, the layout stays finite and the mark loop stays short.
TEST(ClockFace, CopesWithAnyValues) {
    constexpr double Huge = std::numeric_limits<double>::max();
    const double runningTimes[] = {-Huge,
                                   -1e9,
                                   1e7,
                                   1e15,
                                   Huge,
                                   std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN()};
    const QSize canvases[] = {{0, 0}, {-50, -20}, {10, 5}, {948, 669}, {20000, 20000}};
    for (double running : runningTimes) {
        for (QSize canvas : canvases) {
            const ClockFace face =
                ClockFace::layout(3600, running, segmentsOf({-600, Huge, Huge, 1e-9}), canvas);
            // Mark count is bounded by the ring's circumference in pixels, or by 120 on a small
            // dial. The radius is held at 0 or more because the canvases include empty and
            // negative sizes.
            const double ringPixels = 2 * Pi * std::max(face.tickRadius, 0);
            EXPECT_LE(static_cast<double>(face.marks.size()), std::max(120.0, ringPixels) + 1)
                << running << " " << canvas.width();
            EXPECT_TRUE(std::isfinite(face.ringLength));
            EXPECT_TRUE(std::isfinite(face.overrunSweep));
            EXPECT_GE(face.faceSide, 0.0);
            for (const DialMark& mark : face.marks)
                EXPECT_TRUE(std::isfinite(mark.angle));
            for (const DialWedge& wedge : face.wedges) {
                // A wedge that is not drawable may hold angles that are not finite, so code using
                // the angles has to look at the flag first. Marker angles carry no such flag and
                // must be finite throughout.
                if (wedge.drawable) {
                    EXPECT_TRUE(std::isfinite(wedge.startAngle) && std::isfinite(wedge.endAngle));
                }
            }
            for (double angle : face.markerAngles)
                EXPECT_TRUE(std::isfinite(angle));
        }
    }
}

// Thinning leaves marks out without renumbering the rest: number and angle still come from j and
// the full count of 6000.
TEST(ClockFace, ManyMarksKeepTheirTrueMinutes) {
    // 100 hours on the designed canvas: far more minutes than ring pixels.
    const ClockFace face = ClockFace::layout(3600, 360000.0, {}, Canvas);
    ASSERT_EQ(face.markCount, 6000);
    ASSERT_FALSE(face.marks.empty());
    EXPECT_LE(face.marks.size(), 1800u);
    for (const DialMark& mark : face.marks) {
        EXPECT_EQ(mark.number, mark.j + 1 == 6000 ? QString("0") : QString::number(mark.j + 1));
        EXPECT_NEAR(mark.angle, -Pi / 2 + (mark.j + 1) * 2 * Pi / 6000, 1e-9);
    }
    // Spread over the whole ring: the last mark kept is within one step of the full turn.
    ASSERT_GE(face.marks.size(), 2u);
    // The first two marks give the stride. A loop that stopped once it had enough marks would
    // leave the end of the ring bare and fail the check below.
    const qint64 step = face.marks[1].j - face.marks[0].j;
    EXPECT_GT(face.marks.back().j + 1, 6000 - step);
}

// The running times give 5000, 8000 and 10000 marks. To stay on odd j the stride must be even:
// 5000 / 1785 is about 2.8, and a stride of 3 would land on odd and even j in turn.
TEST(ClockFace, ThinnedMarksStayOnTheOddOnes) {
    // 5000 marks on a ring of about 1785 pixels: thinned, yet only odd j carry a mark.
    for (double running : {300000.0, 480000.0, 600000.0}) {
        const ClockFace face = ClockFace::layout(3600, running, {}, Canvas);
        ASSERT_GE(face.markCount, 5000);
        ASSERT_FALSE(face.marks.empty());
        for (const DialMark& mark : face.marks)
            ASSERT_EQ(mark.j % 2, 1) << running << " " << mark.j;
    }
}

} // namespace
