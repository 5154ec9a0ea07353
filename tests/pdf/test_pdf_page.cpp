// What lands where on the written page: words read back with pdftotext -bbox and pixels
// drawn by pdftoppm, against the page's geometry worked out here from its measures.
#include "pdf/ClockPdf.h"

#include "PdfTools.h"

#include <QTemporaryDir>
#include <QtMath>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Page coordinates are points, y downward. Clock angles are degrees clockwise from 12.
QPointF onRay(QPointF centre, double radius, double clockDegrees) {
    const double a = qDegreesToRadians(clockDegrees);
    return centre + QPointF(radius * std::sin(a), -radius * std::cos(a));
}

// A point moved `distance` clockwise across the ray at `clockDegrees`.
QPointF across(QPointF point, double clockDegrees, double distance) {
    const double a = qDegreesToRadians(clockDegrees);
    return point + QPointF(distance * std::cos(a), distance * std::sin(a));
}

const QColor Red(255, 0, 0), Blue(0, 0, 255), Green(0, 192, 0), Grey(128, 128, 128),
    Gold(255, 200, 0), LogoColour(40, 160, 90), White(255, 255, 255), Black(0, 0, 0);

QString colourText(const QColor& c) {
    return QStringLiteral("&h00%1").arg(c.rgb() & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

// One segment of the page clock. The clock runs 3,720 seconds on its hour: 62 minute marks,
// two minutes over. 3,720 seconds make 360 degrees, so 10 1/3 seconds one degree.
struct PageSegment {
    QString description;
    double seconds;
    QColor fill;
    QString annotation; // a box when not empty
    double middle;      // clock angle of the wedge's middle
};

const PageSegment Segments[] = {
    {QStringLiteral("Red"), 744, Red, QStringLiteral("Alpha"), 36},
    {QStringLiteral("Marker"), 0, Black, QStringLiteral("Bravo"), 72},
    {QStringLiteral("Blue"), 372, Blue, {}, 90},
    {QStringLiteral("Green"), 1488, Green, QStringLiteral("Charlie"), 180},
    {QStringLiteral("Grey"), 372, Grey, QStringLiteral("Delta"), 270},
    {QStringLiteral("Gold"), 744, Gold, {}, 324},
};
constexpr qint64 Marks = 62;

struct PageCase {
    const char* name;
    qint64 paper;       // 0 US Letter, 1 US Tabloid
    qint64 orientation; // 0 portrait, 1 landscape
    bool boxes;
    QSize logo; // pixels
    qint64 textRadius;
};

const PageCase PageCases[] = {
    {"letter_portrait", 0, 0, true, {300, 150}, 50},
    {"letter_landscape", 0, 1, false, {300, 150}, 70},
    {"tabloid_portrait_tall_logo", 1, 0, true, {100, 120}, 50},
    {"tabloid_landscape", 1, 1, true, {300, 150}, 50},
};

// The measures the page is drawn to.
struct Page {
    double width = 0, height = 0;
    QPointF centre;
    ClockPdf::Radii r;
    QRectF logo;
};

Page pageOf(const PageCase& c) {
    Page page;
    QSizeF size = c.paper == 1 ? QSizeF(792, 1224) : QSizeF(612, 792);
    if (c.orientation == 1)
        size.transpose();
    page.width = size.width();
    page.height = size.height();
    const qint64 halfWidth = qint64(page.width) / 2, halfHeight = qint64(page.height) / 2;
    const qint64 side = halfWidth < halfHeight ? qint64(page.width) : qint64(page.height);
    page.r = ClockPdf::radii(side, c.orientation, c.boxes);
    page.logo = QRectF(QPointF(48, 48), ClockPdf::logoSize(c.logo));
    // A logo taller than 100 points pushes a portrait clock down.
    const double shift = page.logo.height() > 100 && c.orientation == 0 ? 36 : 0;
    page.centre = QPointF(halfWidth, halfHeight + shift);
    return page;
}

class PageLayout : public testing::TestWithParam<PageCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const PageCase& c = GetParam();
        page = pageOf(c);
        std::vector<SegmentRow> rows;
        for (const PageSegment& s : Segments) {
            SegmentRow row =
                PdfTools::segment(s.description, s.seconds, s.annotation, !s.annotation.isEmpty());
            row[SegmentRow::Color] = colourText(s.fill);
            rows.push_back(row);
        }
        QImage logo(c.logo, QImage::Format_RGB32);
        logo.fill(LogoColour);
        ClockState clock;
        clock.takeDocument({.name = QStringLiteral("Morning Show"),
                            .orientation = c.orientation,
                            .clockFont = cmFont(QStringLiteral("Arial"), 0, 12),
                            .annotationFont = cmFont(QStringLiteral("Arial"), 0, 10),
                            .rows = std::move(rows)});
        clock.setLogo(logo, QString(), QString());
        file = dir.filePath(QStringLiteral("page.pdf"));
        const ClockPdf::Result result =
            ClockPdf::write(clock, {c.paper, c.textRadius}, c.boxes, file);
        ASSERT_FALSE(result.inError);
        ASSERT_TRUE(result.fileError.isEmpty());
    }

    QTemporaryDir dir;
    QString file;
    Page page;
};

// The one word of the page with this text.
std::optional<PdfTools::Word> wordOf(const std::vector<PdfTools::Word>& words,
                                     const QString& text) {
    std::optional<PdfTools::Word> found;
    for (const PdfTools::Word& w : words) {
        if (w.text != text)
            continue;
        if (found)
            return std::nullopt;
        found = w;
    }
    return found;
}

TEST_P(PageLayout, WordsStandWhereTheyBelong) {
    const PageCase& c = GetParam();
    const std::vector<PdfTools::Word> words = PdfTools::words(file);
    const QPointF centre = page.centre;
    constexpr double Tolerance = 1.5;

    // The title ends 48 points from the right edge, 48 points below the top.
    const auto morning = wordOf(words, QStringLiteral("Morning"));
    const auto show = wordOf(words, QStringLiteral("Show"));
    ASSERT_TRUE(morning && show);
    EXPECT_NEAR(show->box.right(), page.width - 48, Tolerance);
    EXPECT_NEAR(morning->box.top(), 48, Tolerance);

    // Every minute number centred on its tick's ray, 15 points beyond the outer circle,
    // the tick's angle cut to whole degrees.
    for (qint64 j = 0; j < Marks; ++j) {
        const auto number = wordOf(words, QString::number(j));
        ASSERT_TRUE(number) << j;
        const double a = std::trunc(double(j) * 360.0 / Marks - 90);
        const QPointF expected = onRay(centre, page.r.R2 + 15, a + 90);
        EXPECT_NEAR(number->box.center().x(), expected.x(), Tolerance) << j;
        EXPECT_NEAR(number->box.center().y(), expected.y(), Tolerance) << j;
    }

    // Labels begin at the text radius: outward on the right half, turned on the left so
    // that they end there, and downward at 6 o'clock.
    const double textRadius = double(c.textRadius);
    const auto right = wordOf(words, QStringLiteral("Blue"));
    const auto left = wordOf(words, QStringLiteral("Grey"));
    const auto bottom = wordOf(words, QStringLiteral("Green"));
    ASSERT_TRUE(right && left && bottom);
    EXPECT_NEAR(right->box.left(), centre.x() + textRadius, Tolerance);
    EXPECT_NEAR(right->box.center().y(), centre.y(), 6);
    EXPECT_NEAR(left->box.right(), centre.x() - textRadius, Tolerance);
    EXPECT_NEAR(left->box.center().y(), centre.y(), 6);
    EXPECT_NEAR(bottom->box.top(), centre.y() + textRadius, Tolerance);
    EXPECT_NEAR(bottom->box.center().x(), centre.x(), 6);
    EXPECT_FALSE(wordOf(words, QStringLiteral("Marker"))) << "a clock marker has no label";

    // Each box around its anchor on the box radius, by the sector of its segment's middle;
    // the text sits inside the 1-point border and padding, at the bottom of the box.
    struct Box {
        QString text;
        double middle;                    // clock angle
        double dx;                        // left edge from the anchor
        std::function<double(double)> dy; // top edge from the anchor, by the box height
    };
    const Box boxes[] = {
        {QStringLiteral("Alpha"), 36, -50,
         [](double th) {
             return -th - 15;
         }}, // above
        {QStringLiteral("Bravo"), 72, -15,
         [](double th) {
             return std::trunc(-th / 2);
         }},
        {QStringLiteral("Charlie"), 180, -50,
         [](double) {
             return 15.0;
         }}, // below
        {QStringLiteral("Delta"), 270, -85,
         [](double th) {
             return std::trunc(th / 2);
         }},
    };
    for (const Box& b : boxes) {
        const auto text = wordOf(words, b.text);
        if (!c.boxes) {
            EXPECT_FALSE(text) << qPrintable(b.text);
            continue;
        }
        ASSERT_TRUE(text) << qPrintable(b.text);
        const QPointF anchor = onRay(centre, page.r.R3, b.middle);
        const double th = std::trunc(text->box.height() + 4);
        const QPointF topLeft = anchor + QPointF(b.dx, b.dy(th));
        EXPECT_NEAR(text->box.left(), topLeft.x() + 2, Tolerance) << qPrintable(b.text);
        EXPECT_NEAR(text->box.bottom(), topLeft.y() + th - 2, Tolerance) << qPrintable(b.text);
    }
}

TEST_P(PageLayout, PixelsShowTheFace) {
    const PageCase& c = GetParam();
    constexpr int Dots = 2;
    const QImage image = PdfTools::renderPage(file, Dots);
    ASSERT_EQ(image.size(), QSize(int(page.width) * Dots, int(page.height) * Dots));
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
               std::abs(a.blue() - b.blue()) <= 8;
    };
    // The colour within `reach` points of p that is nearest to `colour`.
    const auto has = [&](QPointF p, const QColor& colour,
                         double reach = 0) -> testing::AssertionResult {
        const int x = int(p.x() * Dots), y = int(p.y() * Dots), d = int(reach * Dots);
        QColor found = image.pixelColor(x, y);
        for (int dy = -d; dy <= d; ++dy) {
            for (int dx = -d; dx <= d; ++dx) {
                if (near(image.pixelColor(x + dx, y + dy), colour))
                    return testing::AssertionSuccess();
            }
        }
        return testing::AssertionFailure() << qPrintable(found.name()) << " at (" << p.x() << ", "
                                           << p.y() << ") instead of " << qPrintable(colour.name());
    };
    const QPointF centre = page.centre;
    const ClockPdf::Radii& r = page.r;

    // Each wedge in its own colour at its middle, just inside the wedge radius, and the
    // page white just outside it.
    for (const PageSegment& s : Segments) {
        if (s.seconds > 0) {
            EXPECT_TRUE(has(onRay(centre, r.R1 - 6, s.middle), s.fill))
                << qPrintable(s.description);
        }
    }
    for (double betweenTicks : {38.0, 95.0})
        EXPECT_TRUE(has(onRay(centre, r.R1 + 4, betweenTicks), White)) << "outside the wedges";

    // The red over-run arc: the last two of 62 minutes, anticlockwise from 12 o'clock.
    const double arcRadius = std::trunc(r.R1 + (r.R2 - r.R1) / 2.0);
    EXPECT_TRUE(has(onRay(centre, arcRadius, 351), Red)) << "over-run arc";
    EXPECT_TRUE(has(onRay(centre, arcRadius, 3), White)) << "past the over-run arc";

    // The marker: a 4-point line, wider than the wedges' 1-point outline along it.
    const QPointF onMarker = onRay(centre, 0.6 * r.R1, 72);
    EXPECT_TRUE(has(across(onMarker, 72, 1.5), Black)) << "marker line";
    EXPECT_TRUE(has(across(onMarker, 72, -1.5), Black)) << "marker line";

    // Every fifth tick is 5 points wide, the others keep the 1-point line.
    const double tickRadius = (r.R1 + r.R2) / 2.0;
    for (double side : {1.5, -1.5}) {
        EXPECT_TRUE(has(across(onRay(centre, tickRadius, 30), 30, side), Black)) << "wide tick";
        EXPECT_TRUE(has(across(onRay(centre, tickRadius, 35), 35, side), White)) << "thin tick";
    }

    // The logo fills its box 48 points from the top left corner, and nothing beyond it.
    const QRectF logo = page.logo;
    for (QPointF inside :
         {logo.center(), logo.topLeft() + QPointF(2, 2), logo.bottomRight() - QPointF(2, 2)})
        EXPECT_TRUE(has(inside, LogoColour)) << "logo";
    for (QPointF outside :
         {QPointF(logo.left() - 2, logo.center().y()), QPointF(logo.right() + 2, logo.center().y()),
          QPointF(logo.center().x(), logo.top() - 2),
          QPointF(logo.center().x(), logo.bottom() + 2)})
        EXPECT_TRUE(has(outside, White)) << "beside the logo";

    // A leader line runs from the outer circle to the box above the first wedge.
    if (c.boxes) {
        const QPointF from = onRay(centre, r.R2, 36);
        const QPointF to = onRay(centre, r.R3, 36) + QPointF(0, -15);
        EXPECT_TRUE(has((from + to) / 2, Black, 1)) << "leader line";
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, PageLayout, testing::ValuesIn(PageCases),
                         [](const testing::TestParamInfo<PageCase>& info) {
                             return std::string(info.param.name);
                         });

// A clock a hundred hours long has 6,000 minutes: the page draws every sixth, all round.
TEST(PageScale, FarOverrunMarksGoRoundTheWholeRing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ClockState clock;
    clock.takeDocument({.rows = {PdfTools::segment(QStringLiteral("Long"), 360000)}});
    const QString file = dir.filePath(QStringLiteral("far.pdf"));
    ASSERT_TRUE(ClockPdf::write(clock, {0, 50}, false, file).fileError.isEmpty());

    constexpr int Dots = 2;
    const QImage image = PdfTools::renderPage(file, Dots);
    ASSERT_FALSE(image.isNull());
    const QPointF centre(306, 396);
    const ClockPdf::Radii r = ClockPdf::radii(612, 0, false);
    // Black tick pixels between the two circles, per twelfth of the ring.
    int ticks[12] = {};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QPointF p = QPointF(x + 0.5, y + 0.5) / Dots - centre;
            const double distance = std::hypot(p.x(), p.y());
            if (distance < r.R1 + 1.5 || distance > r.R2 - 1.5 ||
                image.pixel(x, y) != qRgb(0, 0, 0))
                continue;
            const double clockAngle =
                std::fmod(qRadiansToDegrees(std::atan2(p.x(), -p.y())) + 360.0, 360.0);
            ++ticks[int(clockAngle / 30) % 12];
        }
    }
    for (int sector = 0; sector < 12; ++sector)
        EXPECT_GT(ticks[sector], 0) << "no ticks from " << sector * 30 << " degrees";
    // The minute numbers drawn are those of the sixth minutes: 0, 6, 12, ... 5994. Numbers
    // set this close together may run into each other in the text, so a few are allowed to
    // read otherwise.
    int numbers = 0, sixths = 0;
    for (const PdfTools::Word& word : PdfTools::words(file)) {
        bool isNumber = false;
        const int minute = word.text.toInt(&isNumber);
        if (!isNumber)
            continue;
        ++numbers;
        sixths += minute % 6 == 0;
    }
    EXPECT_NEAR(numbers, 1000, 20);
    EXPECT_GE(sixths, numbers * 95 / 100);
}

} // namespace
