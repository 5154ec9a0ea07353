// Writing the clock's PDF for 10 to 1,000 segments, with and without annotation boxes, the
// minute scale of a clock that runs far over (the most marks the page draws), and the first
// export of a fresh process, which loads the fonts, beside a warm one.
#include "document/ClockState.h"
#include "document/TextForms.h"
#include "pdf/ClockPdf.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void fillClock(ClockState& clock, int segments, double secondsEach) {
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
    clock.takeDocument({.name = QStringLiteral("Benchmark"),
                        .clockFont = cmFont(QStringLiteral("Arial"), 0, 12),
                        .annotationFont = cmFont(QStringLiteral("Arial"), 0, 10),
                        .rows = std::move(rows)});
}

// Times whole exports of a clock of `segments` segments of `secondsEach`.
void timeExports(benchmark::State& state, int segments, double secondsEach, bool boxes) {
    ClockState clock;
    fillClock(clock, segments, secondsEach);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.pdf"));
    for (auto _ : state)
        benchmark::DoNotOptimize(ClockPdf::write(clock, {}, boxes, file));
}

void BM_WritePdf(benchmark::State& state) {
    const int segments = static_cast<int>(state.range(0));
    timeExports(state, segments, 3600.0 / segments, state.range(1) != 0);
}
BENCHMARK(BM_WritePdf)->ArgsProduct({{10, 100, 1000}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_WritePdfFarOverrun(benchmark::State& state) {
    timeExports(state, 10, 1e9, false);
}
BENCHMARK(BM_WritePdfFarOverrun)->Unit(benchmark::kMillisecond);

// The first export: this program runs itself again with only the probe below, which times
// the one export of that fresh process.
constexpr char FirstExportVariable[] = "QUARNIX_BENCH_FIRST_EXPORT";
constexpr char FirstExportProbe[] = "BM_FirstExportProbe";
constexpr int FirstExportSegments = 100;

void BM_FirstExportProbe(benchmark::State& state) {
    timeExports(state, FirstExportSegments, 3600.0 / FirstExportSegments, true);
}
// Only the fresh process registers it, so that a warm process never reports it.
const bool firstExportProbeRegistered = [] {
    if (qEnvironmentVariableIsSet(FirstExportVariable))
        benchmark::RegisterBenchmark(FirstExportProbe, BM_FirstExportProbe)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

// Milliseconds of the probe's one export in a fresh process; negative when it failed.
double firstExportInFreshProcess(double* processMilliseconds) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(FirstExportVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    QElapsedTimer wall;
    wall.start();
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--benchmark_filter=^%1").arg(QLatin1String(FirstExportProbe)),
                 QStringLiteral("--benchmark_format=json")});
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return -1;
    *processMilliseconds = static_cast<double>(wall.nsecsElapsed()) / 1e6;
    const QJsonArray runs =
        QJsonDocument::fromJson(child.readAllStandardOutput()).object()["benchmarks"].toArray();
    return runs.isEmpty() ? -1 : runs[0].toObject()["real_time"].toDouble(-1);
}

// Manual time is the first export of each fresh process; the warm export of the same clock,
// measured in this run, is the floor it is set against.
void BM_FirstExportInFreshProcess(benchmark::State& state) {
    ClockState clock;
    fillClock(clock, FirstExportSegments, 3600.0 / FirstExportSegments);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.pdf"));
    ClockPdf::write(clock, {}, true, file);
    constexpr int WarmRuns = 20;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < WarmRuns; ++i)
        benchmark::DoNotOptimize(ClockPdf::write(clock, {}, true, file));
    const double warm = static_cast<double>(timer.nsecsElapsed()) / 1e6 / WarmRuns;

    double first = 0, process = 0;
    for (auto _ : state) {
        double processMilliseconds = 0;
        const double milliseconds = firstExportInFreshProcess(&processMilliseconds);
        if (milliseconds < 0) {
            state.SkipWithError("the fresh process did not report its export");
            return;
        }
        state.SetIterationTime(milliseconds / 1000);
        first += milliseconds;
        process += processMilliseconds;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["warm_ms"] = warm;
    state.counters["first_ms"] = first / runs;
    state.counters["first_per_warm"] = first / runs / warm;
    state.counters["process_ms"] = process / runs;
}
BENCHMARK(BM_FirstExportInFreshProcess)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace
