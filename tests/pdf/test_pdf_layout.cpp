// The page's arithmetic: ring scale, radii, box places, minute numbers, styles, logo size.
#include "document/SegmentTable.h"
#include "pdf/ClockPdf.h"
#include "pdf/PdfCanvas.h"

#include "PdfTools.h"

#include <gtest/gtest.h>
#include <limits>

using namespace ClockPdf;

// Checks the page's pure calculations against worked tables of inputs and results, then the size a
// canvas reports once a page exists. The ring scale runs as a parameterised suite, one test per
// row, while the other tables are looped inside a single test, with most failures tagged by the
// input that caused them. Nothing is drawn or written to disk here. The expected figures are
// literals, so changing a margin or a rounding rule in the layout means working them out again.
struct ScaleCase {
    qint64 clock;
    double running;
    qint64 T, M, V;
};

class RingScaleTable : public testing::TestWithParam<ScaleCase> {};

TEST_P(RingScaleTable, GivesTimeMarksAndOverrun) {
    const ScaleCase c = GetParam();
    const RingScale s = ringScale(c.clock, c.running);
    EXPECT_EQ(s.T, c.T);
    EXPECT_EQ(s.M, c.M);
    EXPECT_EQ(s.V, c.V);
}

// The rows pin the rounding and the one-hour floor. 7200 with 7260.5 expects 7261, as a part
// second counts as a whole one, then 7261 / 60 = 121 and (7261 - 7200) / 60 = 1, both cut. 1800
// with 3700 measures its excess from 3600, not 1800: 100 / 60 gives 1.
INSTANTIATE_TEST_SUITE_P(
    Clocks, RingScaleTable,
    testing::Values(ScaleCase{3600, 3600, 3600, 60, 0}, ScaleCase{7200, 7200, 7200, 120, 0},
                    ScaleCase{1800, 1800, 3600, 60, 0}, ScaleCase{1800, 3700, 3700, 61, 1},
                    ScaleCase{3600, 3650, 3650, 60, 0}, ScaleCase{3600, 3720, 3720, 62, 2},
                    ScaleCase{7200, 7260.5, 7261, 121, 1}, ScaleCase{3600, 0, 3600, 60, 0},
                    // Durations from outside stay finite numbers.
                    ScaleCase{3600, std::numeric_limits<double>::quiet_NaN(), 3600, 60, 0},
                    ScaleCase{3600, 1e300, std::numeric_limits<qint64>::max(),
                              std::numeric_limits<qint64>::max() / 60,
                              (std::numeric_limits<qint64>::max() - 3600) / 60}));

TEST(PdfLayout, RadiiFollowOrientationAndBoxes) {
    struct Case {
        qint64 orientation;
        bool boxes;
        Radii expected;
    };
    // The last row shows that an orientation other than 0 or 1, here 5, gets the portrait radii.
    // With boxes, the first two radii shrink and the third lies outside them, which leaves room
    // for the boxes around the ring.
    const Case cases[] = {{0, false, {232, 244, 214}},
                          {0, true, {171, 183, 214}},
                          {1, false, {244, 257, 214}},
                          {1, true, {220, 232, 257}},
                          {5, false, {232, 244, 214}}};
    for (const Case& c : cases) {
        const Radii r = radii(612, c.orientation, c.boxes);
        EXPECT_EQ(r.R1, c.expected.R1) << c.orientation << c.boxes;
        EXPECT_EQ(r.R2, c.expected.R2) << c.orientation << c.boxes;
        EXPECT_EQ(r.R3, c.expected.R3) << c.orientation << c.boxes;
    }
}

TEST(PdfLayout, MinuteNumbers) {
    EXPECT_EQ(minuteText(5, 3600), QStringLiteral("5"));
    EXPECT_EQ(minuteText(61, 3600), QStringLiteral("61"));
    EXPECT_EQ(minuteText(58, 7200), QStringLiteral("58"));
    // On a 7200-second clock, minutes from the second hour on take an hour prefix and two digits,
    // while 58 stays plain. Just one hour is split off, so 122 becomes 1:62 and not 2:02.
    EXPECT_EQ(minuteText(65, 7200), QStringLiteral("1:05"));
    EXPECT_EQ(minuteText(118, 7200), QStringLiteral("1:58"));
    EXPECT_EQ(minuteText(122, 7200), QStringLiteral("1:62"));
}

TEST(PdfLayout, StyleValues) {
    EXPECT_EQ(styleValue(0, 3), 0);
    // Inputs 1 and 2 trade places while 0 and 3 map to themselves. A value outside that range,
    // such as 9 or -1, yields the second argument instead.
    EXPECT_EQ(styleValue(1, 0), 2);
    EXPECT_EQ(styleValue(2, 0), 1);
    EXPECT_EQ(styleValue(3, 0), 3);
    EXPECT_EQ(styleValue(9, 2), 2);
    EXPECT_EQ(styleValue(-1, 1), 1);
}

TEST(PdfLayout, BoxPlacesBySector) {
    struct Case {
        double m;
        BoxPlacement expected;
    };
    // Anchor (300, 400), table 100 by 21.
    const Case cases[] = {
        {10, {-15, -10, 285, 400}}, {60, {-50, -36, 300, 385}},   {180, {-85, 10, 315, 421}},
        {270, {-50, 15, 300, 415}}, {360, {-15, 10, 285, 420.5}}, {30.5, {-15, 10, 285, 420.5}},
    };
    for (const Case& c : cases) {
        const BoxPlacement p = placeBox(c.m, 300, 400, 100, 21);
        EXPECT_DOUBLE_EQ(p.dx, c.expected.dx) << c.m;
        EXPECT_DOUBLE_EQ(p.dy, c.expected.dy) << c.m;
        EXPECT_DOUBLE_EQ(p.ex, c.expected.ex) << c.m;
        // The expected value is cut to a whole number first, so the 420.5 rows require exactly
        // 420.
        EXPECT_DOUBLE_EQ(p.ey, qint64(c.expected.ey)) << c.m;
    }
}

TEST(PdfLayout, LogoLongerSideAtMost144) {
    // Both sides shrink by one factor: 144 / 300 = 0.48 turns 150 into 72. A logo already within
    // the limit keeps its size and is not enlarged.
    EXPECT_EQ(logoSize({300, 150}), QSizeF(144, 72));
    EXPECT_EQ(logoSize({100, 120}), QSizeF(100, 120));
    EXPECT_EQ(logoSize({150, 300}), QSizeF(72, 144));
    EXPECT_EQ(logoSize({144, 10}), QSizeF(144, 10));
}

TEST(PdfLayout, BoxesOnlyWhenAskedAndSomeSegmentShowsOne) {
    SegmentTable rows;
    // This row has annotation text but its show flag is off, so the text alone must not bring up
    // boxes.
    rows.appendRow(PdfTools::segment(QStringLiteral("A"), 60, QStringLiteral("note"), false));
    EXPECT_FALSE(wantsBoxes(rows, true));
    SegmentRow shown = PdfTools::segment(QStringLiteral("B"), 60, QStringLiteral("note"), true);
    // The flag is replaced by upper-case text, which must count as true just as a real boolean
    // would.
    shown[SegmentRow::ShowAnnotation] = QStringLiteral("TRUE");
    rows.appendRow(shown);
    EXPECT_TRUE(wantsBoxes(rows, true));
    EXPECT_FALSE(wantsBoxes(rows, false));
}

TEST(PdfCanvasPage, ReportsFormatAndOrientation) {
    struct Case {
        std::function<void(PdfCanvas&)> paper;
        bool landscape;
        double width, height;
    };
    const Case cases[] = {
        {[](PdfCanvas& c) { c.SetPageFormat(PdfCanvas::FormatLetter); }, false, 612, 792},
        {[](PdfCanvas& c) { c.SetPageFormat(PdfCanvas::FormatA4); }, false, 595, 842},
        {[](PdfCanvas& c) { c.SetPageFormat(PdfCanvas::FormatA3); }, true, 1191, 842},
        {[](PdfCanvas& c) {
             // Height is set before width here, so the canvas must accept a custom size in either
             // order.
             c.SetPageHeight(1224);
             c.SetPageWidth(792);
         },
         true, 1224, 792},
    };
    for (const Case& c : cases) {
        PdfCanvas canvas;
        c.paper(canvas);
        canvas.Append();
        // The quarter turn comes after Append, once there is a page to turn. The reported width
        // and height then swap: 792 by 1224 reads as 1224 by 792.
        if (c.landscape)
            canvas.SetOrientationEx(90);
        // Both sides are cut to whole points, so a fraction in the paper size does not fail the
        // comparison.
        EXPECT_EQ(qint64(canvas.GetPageWidth()), qint64(c.width));
        EXPECT_EQ(qint64(canvas.GetPageHeight()), qint64(c.height));
    }
}
