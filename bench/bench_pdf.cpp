// Writing the clock's PDF for 10 to 1,000 segments, with and without annotation boxes, and
// the minute scale of a clock that runs far over (the most marks the page draws).
#include "document/ClockState.h"
#include "document/TextForms.h"
#include "pdf/ClockPdf.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void fillClock(ClockState& clock, int segments, double secondsEach) {
    clock.szClockName = QStringLiteral("Benchmark");
    clock.fntClock = cmFont(QStringLiteral("Arial"), 0, 12);
    clock.fntAnnotation = cmFont(QStringLiteral("Arial"), 0, 10);
    std::vector<SegmentRow> rows(segments);
    for (int i = 0; i < segments; ++i) {
        SegmentRow& row = rows[i];
        row[SegmentRow::Description] = QStringLiteral("Segment %1").arg(i);
        row[SegmentRow::Seconds] = TextForms::decimalText(secondsEach);
        row[SegmentRow::Color] = QStringLiteral("&h0080C0FF");
        row[SegmentRow::TextColor] = QStringLiteral("&h00000000");
        row[SegmentRow::Annotation] = QStringLiteral("Note %1").arg(i);
        row[SegmentRow::ShowAnnotation] = TextForms::flagText(i % 2 == 0);
        row.durationTag = secondsEach;
    }
    clock.rows.setRows(std::move(rows));
    clock.ReCalculateTime();
}

void BM_WritePdf(benchmark::State& state) {
    const int segments = static_cast<int>(state.range(0));
    const bool boxes = state.range(1) != 0;
    ClockState clock;
    fillClock(clock, segments, 3600.0 / segments);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.pdf"));
    for (auto _ : state)
        benchmark::DoNotOptimize(ClockPdf::write(clock, {}, boxes, file));
}
BENCHMARK(BM_WritePdf)->ArgsProduct({{10, 100, 1000}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_WritePdfFarOverrun(benchmark::State& state) {
    ClockState clock;
    fillClock(clock, 10, 1e9);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.pdf"));
    for (auto _ : state)
        benchmark::DoNotOptimize(ClockPdf::write(clock, {}, false, file));
}
BENCHMARK(BM_WritePdfFarOverrun)->Unit(benchmark::kMillisecond);

} // namespace
