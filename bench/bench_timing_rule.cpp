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
    clock.rows.setRows(std::move(rows));
}

void BM_ReCalculateTime(benchmark::State& state) {
    ClockState clock;
    fillRows(clock, static_cast<int>(state.range(0)));
    int updates = 0;
    QObject::connect(&clock.rows, &QAbstractItemModel::dataChanged, [&updates] { ++updates; });
    for (auto _ : state) {
        clock.ReCalculateTime();
        benchmark::DoNotOptimize(clock.iRunningTime);
    }
    state.SetComplexityN(state.range(0));
    // One ranged update per recalculation, whatever the row count.
    state.counters["updates_per_run"] =
        benchmark::Counter(static_cast<double>(updates) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ReCalculateTime)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

} // namespace
