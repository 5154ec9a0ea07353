// The kept layout of the open clock's face: after any change it is the face laid out afresh,
// and it is laid out again (and so painted again) just when what it is drawn from changed.
#include "document/ClockState.h"
#include "rendering/ClockFace.h"
#include "rendering/FaceLayout.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Stands in for the canvas of each step that names none, so a step with no canvas of its own goes
// back to this size.
const QSize Canvas{948, 669};

// Starts from a row built for its duration, then overwrites the text cells; colours are passed as
// the text the row stores, not as QColor.
SegmentRow segment(qint64 seconds, const QString& description, const QString& colour) {
    SegmentRow row = SegmentRow::ofDuration(seconds);
    row[SegmentRow::Description] = description;
    row[SegmentRow::Color] = colour;
    row[SegmentRow::TextColor] = QStringLiteral("&h00000000");
    return row;
}

// Every field a paint reads, wedge by wedge.
void expectSameFace(const ClockFace& kept, const ClockFace& fresh) {
    // Angles and points are compared without tolerance: both faces should come from the same
    // arithmetic on the same inputs, so even a last-digit difference means the kept one is stale.
    EXPECT_EQ(kept.centre, fresh.centre);
    EXPECT_EQ(kept.wedgeRect, fresh.wedgeRect);
    EXPECT_EQ(kept.ringLength, fresh.ringLength);
    EXPECT_EQ(kept.markCount, fresh.markCount);
    EXPECT_EQ(kept.showOverrun, fresh.showOverrun);
    EXPECT_EQ(kept.showLabels, fresh.showLabels);
    EXPECT_EQ(kept.markerAngles, fresh.markerAngles);
    EXPECT_EQ(kept.marks.size(), fresh.marks.size());
    // Must stop here on a mismatch, since the loop indexes both vectors by the kept face's count.
    // The assertion leaves only this helper; the caller goes on to its next step.
    ASSERT_EQ(kept.wedges.size(), fresh.wedges.size());
    for (size_t i = 0; i < kept.wedges.size(); ++i) {
        SCOPED_TRACE(i);
        const DialWedge& a = kept.wedges[i];
        const DialWedge& b = fresh.wedges[i];
        EXPECT_EQ(a.startAngle, b.startAngle);
        EXPECT_EQ(a.span, b.span);
        EXPECT_EQ(a.endAngle, b.endAngle);
        EXPECT_EQ(a.fill, b.fill);
        EXPECT_EQ(a.labelCentre, b.labelCentre);
        EXPECT_EQ(a.labelAngle, b.labelAngle);
        EXPECT_EQ(a.text, b.text);
        EXPECT_EQ(a.textColor, b.textColor);
        EXPECT_EQ(a.drawable, b.drawable);
    }
}

TEST(FaceLayoutTest,
     AfterEveryChangeTheKeptFaceIsTheFaceLaidOutAfreshAndOnlyAChangeToItsInputsCounts) {
    std::vector<SegmentRow> rows;
    // Durations run 300, 360, ... 600 seconds, 2700 in all, which leaves room below 3600 for the
    // later steps. The fills run from 102030 to 60C120, so each already fills its six hex digits
    // and no padding appears.
    for (int i = 0; i < 6; ++i)
        rows.push_back(segment(300 + 60 * i, QStringLiteral("Item %1").arg(i),
                               QStringLiteral("&h00%1").arg(0x102030 * (i + 1), 6, 16)));
    ClockState clock;
    clock.takeDocument({.rows = std::move(rows)});
    // Edits a copy and hands the whole row back, so the change reaches the clock through
    // replaceSegment.
    const auto setCell = [&clock](int row, SegmentRow::Column column, const QString& text) {
        SegmentRow changed = clock.rows().row(row);
        changed[column] = text;
        clock.replaceSegment(row, changed, true);
    };
    // The canvas, ratio and look describe the whole surface for that step; nothing carries over
    // from the step before except the clock's own state.
    struct Step {
        const char* name;
        std::function<void()> change;
        QSize canvas = Canvas;
        bool faceChanges = true;
        qreal pixelRatio = 1.0;
        bool dark = false;
    };
    // Order matters, as the edits pile up on one clock: repeating "News" counts as no change only
    // because an earlier step put it in row 2.
    const Step steps[] = {
        {"as opened",
         [] {
         }},
        {"a description",
         [&] {
             setCell(2, SegmentRow::Description, QStringLiteral("News"));
         }},
        {"a fill",
         [&] {
             setCell(4, SegmentRow::Color, QStringLiteral("&h000000FF"));
         }},
        {"a text colour",
         [&] {
             setCell(0, SegmentRow::TextColor, QStringLiteral("&h00FFFFFF"));
         }},
        {"a note only", [&] { setCell(1, SegmentRow::Notes, QStringLiteral("call")); }, Canvas,
         false},
        {"the same description again",
         [&] { setCell(2, SegmentRow::Description, QStringLiteral("News")); }, Canvas, false},
        {"a dark look", [] {}, Canvas, true, 1.0, true},
        {"a screen of two pixels a point", [] {}, Canvas, true, 2.0, true},
        {"a light look again", [] {}, Canvas, true, 2.0, false},
        {"a duration",
         [&] {
             // Row 3 grows from 480 to 1200 seconds, taking the total from 2700 to 3420, still
             // under 3600.
             SegmentRow changed = clock.rows().row(3);
             changed.setDuration(1200);
             clock.replaceSegment(3, changed, true);
         }},
        {"past the hour",
         [&] {
             // Brings the total to 3420 + 1800 = 5220 seconds, more than 3600.
             clock.addSegment(segment(1800, QStringLiteral("Long"), QStringLiteral("&h00FF00")),
                              true);
         }},
        {"a row moved",
         [&] {
             clock.moveSegment(0, 3);
         }},
        {"a row removed",
         [&] {
             clock.removeSegment(1);
         }},
        {"a larger canvas", [] {}, QSize(1200, 900)},
        {"two hours long",
         [&] {
             // The step repeats the larger canvas of the one before, so the new properties are the
             // only change.
             EXPECT_FALSE(clock.setProperties({QStringLiteral("Drive"), 7200, 0, {}, {}}, true));
         },
         QSize(1200, 900)},
        {"every row replaced",
         [&] {
             clock.takeDocument(
                 {.rows = {segment(600, QStringLiteral("One"), QStringLiteral("&h00ABCDEF"))}});
         }},
        {"a canvas too small for labels", [] {}, QSize(300, 300)},
    };
    // Shared by all steps, and empty at first: that is why "as opened" expects a change although
    // its function does nothing.
    FaceLayout kept;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const FaceLayout::Surface surface{step.canvas, step.pixelRatio, step.dark};
        // Has to be asked before of(), which brings the layout up to date and would hide whether
        // the step had made it stale.
        EXPECT_EQ(kept.isCurrent(clock, surface), !step.faceChanges);
        const ClockFace& face = kept.of(clock, surface);
        EXPECT_TRUE(kept.isCurrent(clock, surface));
        // The fresh layout takes neither pixel ratio nor look, so for steps changing only those,
        // the isCurrent check above is what notices them.
        expectSameFace(face, ClockFace::layout(clock.iClock(), clock.iRunningTime(),
                                               dialSegments(clock.rows()), step.canvas));
    }
}

} // namespace
