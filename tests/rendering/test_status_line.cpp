// The status line's texts and where they stand.
#include "document/ClockState.h"
#include "rendering/StatusLine.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Checks the four texts of the status line: StatusLine::texts gives each its wording and its
// designed place, laidOut moves or shortens them for a font so that none meets the next, and paint
// draws the result. The array holds name, duration, remaining time and orientation, but from left
// to right they stand as 0, 3, 1, 2, which matters wherever neighbours are compared. Each test
// fills a ClockState through takeDocument or takes a fresh one. A StatusCase holds the two times,
// in seconds, and the wording expected for them.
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
    // The length is the sum of the two times: 3690 and -90 make a clock of 3600 that is over by
    // 90. Rounding takes out the floating-point error of sums such as 3599.9 + 0.1.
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

// Times are cut to whole seconds: 3599.9 shows as 59:59. The wording goes by the uncut value, so
// half a second over reads "Over by: 00:00". Hours are not split off, 7322 being 122 * 60 + 2.
// Orientation 0 is portrait; 1, 7 and -1 all count as landscape.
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

// Makes `clock` one of `length` seconds whose one segment runs `running` seconds.
void setRunning(ClockState& clock, qint64 length, qint64 running,
                const QString& name = QStringLiteral("News")) {
    std::vector<SegmentRow> rows;
    rows.push_back(SegmentRow::ofDuration(running));
    // Orientation 1 gives the wording "Landscape", a letter longer than "Portrait".
    clock.takeDocument({.name = name, .length = length, .orientation = 1, .rows = rows});
}

TEST(StatusLine, APaintTakesOnlyWhatTheStripCanShowOfTheName) {
    ClockState clock;
    setRunning(clock, 3600, 60, QString(1'000'000, u'W'));
    const QString name = StatusLine::texts(clock, 1280)[0].text;
    EXPECT_TRUE(name.startsWith(QStringLiteral("ClockName: WWW")));
    // 11 is the length of "ClockName: " and 1280 the width, so a name of a million characters has
    // to be cut here already, without a font to measure it by.
    EXPECT_LE(name.size(), 11 + 1280) << "a pixel shows at most a character";
}

// The columns of device pixels that hold ink, first and last; none for a blank picture.
std::optional<std::pair<int, int>> inkColumns(const QImage& image) {
    std::optional<std::pair<int, int>> columns;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qAlpha(image.pixel(x, y)) > 0) {
                // Columns are met from left to right: the first with ink is kept and the last is
                // overwritten each time. One pixel settles a column, hence the break.
                columns = {columns ? columns->first : x, x};
                break;
            }
    return columns;
}

struct StripPicture {
    QImage image;
    QFont font;
};

// A strip `width` points wide at `ratio` pixels a point, in the font the main window gives it.
StripPicture blankStrip(int width, qreal ratio) {
    QImage image(QSize(width, 24) * ratio, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, painting is in points while pixel access stays in device pixels: a strip
    // of 600 at ratio 2 has 1200 columns.
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QFont font;
    font.setPixelSize(StatusLine::TextSize);
    return {image, font};
}

struct LineCase {
    const char* name;
    qint64 length, running;
    int clockNameLength;
};

// What lands where: the strip as painted holds each text's ink and nothing else, and between
// the ink of two neighbours on the line lies blank room, whatever the times and the name.
TEST(StatusLine, NoTextRunsIntoTheNext) {
    const LineCase cases[] = {
        {"an hour, fresh", 3600, 60, 4},
        {"two hours at 110 minutes", 7200, 6600, 4},
        {"two hours run far over", 7200, 600'000, 4},
        {"a long name", 3600, 60, 300},
    };
    for (const LineCase& c : cases)
        for (const int width : {600, 1280})
            for (const qreal ratio : {1.0, 2.0}) {
                SCOPED_TRACE(testing::Message()
                             << c.name << ", " << width << " wide, ratio " << ratio);
                ClockState clock;
                setRunning(clock, c.length, c.running, QString(c.clockNameLength, u'W'));
                StripPicture strip = blankStrip(width, ratio);
                {
                    QPainter painter(&strip.image);
                    StatusLine::paint(painter, clock, QSize(width, 24), strip.font, false);
                }
                const auto texts =
                    StatusLine::laidOut(clock, width, QFontMetricsF(strip.font, &strip.image));
                // Each text alone where the line puts it, in the order of the line.
                std::vector<std::pair<int, int>> inks;
                QImage together = blankStrip(width, ratio).image;
                // Left to right on the strip, so that neighbours in `inks` are neighbours on the
                // line.
                for (const int i : {0, 3, 1, 2}) {
                    StripPicture alone = blankStrip(width, ratio);
                    // Each text is drawn twice: by itself, to find its columns, and into
                    // `together`, which must come out equal to the painted strip. Equality also
                    // shows that the light look adds no background, as `together` starts out
                    // transparent.
                    for (QImage* image : {&alone.image, &together}) {
                        QPainter painter(image);
                        painter.setFont(strip.font);
                        painter.drawText(QPoint(texts[i].x, StatusLine::Baseline), texts[i].text);
                    }
                    const auto ink = inkColumns(alone.image);
                    ASSERT_TRUE(ink) << texts[i].text.toStdString();
                    inks.push_back(*ink);
                }
                EXPECT_EQ(strip.image, together)
                    << "the strip shows the texts where the line has them";
                // Ink ending at column 99 and the next starting at 103 leave 103 - 99 - 1 = 3
                // blank columns, the least allowed at ratio 1; at ratio 2 it takes 6.
                for (size_t i = 1; i < inks.size(); ++i)
                    EXPECT_GE(inks[i].first - inks[i - 1].second - 1, 3 * ratio)
                        << "blank columns before text " << i << " of the line";
                EXPECT_LT(inks.back().second, width * ratio) << "the last text ends on the strip";
            }
}

// Where the texts fit they stand where they were designed to; only what must move, moves.
TEST(StatusLine, TextsThatFitKeepTheirPlaces) {
    StripPicture strip = blankStrip(1280, 1.0);
    const QFontMetricsF metrics(strip.font, &strip.image);
    for (const int width : {600, 1280}) {
        SCOPED_TRACE(width);
        ClockState hour;
        // One second short of the hour keeps both times at two digits of minutes: 59:59 and 00:01.
        setRunning(hour, 3600, 3599);
        const auto designed = StatusLine::texts(hour, width);
        const auto laid = StatusLine::laidOut(hour, width, metrics);
        for (size_t i = 0; i < designed.size(); ++i) {
            EXPECT_EQ(laid[i].x, designed[i].x) << i;
            EXPECT_EQ(laid[i].text, designed[i].text) << i;
        }

        ClockState twoHours;
        // 6600 seconds are 110 minutes, and with the third digit the text and its gap no longer
        // fit the 100 pixels between width - 220 and width - 120.
        setRunning(twoHours, 7200, 6600);
        const auto moved = StatusLine::laidOut(twoHours, width, metrics);
        EXPECT_EQ(moved[1].text, "Duration: 110:00");
        EXPECT_EQ(moved[3].x, width - 375);
        EXPECT_EQ(moved[1].x, width - 220);
        // Rounded up to a whole pixel, as positions are integers and cutting would eat into the
        // gap.
        const int durationEnd =
            moved[1].x + static_cast<int>(std::ceil(metrics.horizontalAdvance(moved[1].text)));
        EXPECT_GT(durationEnd + StatusLine::Gap, width - 120) << "it would run into the next";
        EXPECT_EQ(moved[2].x, durationEnd + StatusLine::Gap)
            << "which moves just as far as it must";

        ClockState longName;
        setRunning(longName, 3600, 60, QString(300, u'W'));
        // The name starts at 10 and the orientation at width - 375, which is 225 on the narrow
        // strip and 905 on the wide one. 300 letters W do not fit before either, so the text is
        // shortened and ends in an ellipsis.
        const auto cut = StatusLine::laidOut(longName, width, metrics);
        EXPECT_TRUE(cut[0].text.endsWith(u'…')) << cut[0].text.toStdString();
        EXPECT_EQ(cut[3].x, width - 375) << "a long name moves nothing";
    }
}

TEST(StatusLine, PressesLeftOf200OpenProperties) {
    EXPECT_TRUE(StatusLine::opensProperties(0));
    // The same bound that StatusBarPressLeftOf200OpensClockProperties tries with simulated clicks.
    EXPECT_TRUE(StatusLine::opensProperties(199));
    EXPECT_FALSE(StatusLine::opensProperties(200));
    EXPECT_FALSE(StatusLine::opensProperties(900));
}

} // namespace
