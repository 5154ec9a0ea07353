// Painting the clock face at the designed canvas size: the cost must grow no faster than the
// segment count.
#include "document/ClockState.h"
#include "document/TextForms.h"
#include "rendering/ClockFace.h"
#include "rendering/ClockFacePainter.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

const QSize Canvas{948, 669};

// `count` segments filling one hour, each with its own colour and a short label.
void fillRows(ClockState& clock, int count) {
    std::vector<SegmentRow> rows(count);
    const double seconds = 3600.0 / count;
    for (int i = 0; i < count; ++i) {
        rows[i][SegmentRow::Seconds] = TextForms::decimalText(seconds);
        rows[i].durationTag = seconds;
        rows[i][SegmentRow::Description] = QStringLiteral("Segment %1").arg(i + 1);
        rows[i][SegmentRow::Color] = TextForms::colorText(QColor::fromHsv((i * 37) % 360, 90, 240));
        rows[i][SegmentRow::TextColor] = TextForms::colorText(Qt::black);
    }
    clock.rows.setRows(std::move(rows));
    clock.ReCalculateTime();
}

// What one paint of the canvas does: background, layout from the rows, face.
void BM_PaintClockFace(benchmark::State& state) {
    ClockState clock;
    fillRows(clock, static_cast<int>(state.range(0)));
    QImage image(Canvas, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        ClockFacePainter::paintBackground(painter, Canvas, false);
        const ClockFace face =
            ClockFace::layout(clock.iClock, clock.iRunningTime, dialSegments(clock.rows), Canvas);
        ClockFacePainter(painter, false).paint(face, Canvas);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PaintClockFace)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The layout alone, without drawing.
void BM_LayoutClockFace(benchmark::State& state) {
    ClockState clock;
    fillRows(clock, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const ClockFace face =
            ClockFace::layout(clock.iClock, clock.iRunningTime, dialSegments(clock.rows), Canvas);
        benchmark::DoNotOptimize(face.wedges.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayoutClockFace)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

} // namespace
