// The timing rule over many rows: its cost must grow linearly with the row count.
#include "document/ClockState.h"
#include "document/TextForms.h"

#include <benchmark/benchmark.h>

namespace {

void fillRows(ClockState& clock, int count) {
    std::vector<SegmentRow> rows(count);
    for (int i = 0; i < count; ++i) {
        const double seconds = 30.5 + (i % 7);
        rows[i][SegmentRow::Seconds] = TextForms::decimalText(seconds);
        rows[i].durationTag = seconds;
        rows[i][SegmentRow::Duration] = TextForms::durationText(seconds);
    }
    clock.takeDocument({.rows = std::move(rows)});
}

// An edit of the first row's length, which moves every start time after it.
void BM_ReCalculateTime(benchmark::State& state) {
    ClockState clock;
    fillRows(clock, static_cast<int>(state.range(0)));
    int updates = 0;
    QObject::connect(&clock.rows(), &QAbstractItemModel::dataChanged, [&updates] { ++updates; });
    SegmentRow first = clock.rows().row(0);
    int edits = 0;
    for (auto _ : state) {
        first.setDocumentDuration(30.5 + (++edits % 2));
        clock.replaceSegment(0, first, true);
        benchmark::DoNotOptimize(clock.iRunningTime());
    }
    state.SetComplexityN(state.range(0));
    // The edited row, then one ranged update of the start times, whatever the row count.
    state.counters["updates_per_run"] =
        benchmark::Counter(static_cast<double>(updates) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ReCalculateTime)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

} // namespace
