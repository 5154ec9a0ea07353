// Painting the clock face at the designed canvas size, 948 x 669, with document-style labels of
// 26 characters. Each figure is also given as a multiple of the floor measured in the same run:
// the face without segments (background, circles, ticks and numbers).
#include "document/ClockState.h"
#include "document/TextForms.h"
#include "rendering/ClockFace.h"
#include "rendering/ClockFacePainter.h"
#include "rendering/FaceImage.h"
#include "rendering/LabelPictures.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

const QSize Canvas{948, 669};

// `count` segments filling one hour, each with its own colour and a 26-character label.
void fillRows(ClockState& clock, int count) {
    std::vector<SegmentRow> rows(count);
    const double seconds = 3600.0 / count;
    for (int i = 0; i < count; ++i) {
        rows[i][SegmentRow::Seconds] = TextForms::decimalText(seconds);
        rows[i].durationTag = seconds;
        rows[i][SegmentRow::Description] =
            QStringLiteral("Local news and sport %1").arg(i + 1, 5, 10, QLatin1Char('0'));
        rows[i][SegmentRow::Color] = TextForms::colorText(QColor::fromHsv((i * 37) % 360, 90, 240));
        rows[i][SegmentRow::TextColor] = TextForms::colorText(Qt::black);
    }
    clock.takeDocument({.rows = std::move(rows)});
}

// What one paint of the canvas does: background, layout from the rows, face.
void paint(QImage& image, const ClockState& clock, LabelPictures* labels) {
    QPainter painter(&image);
    ClockFacePainter::paintBackground(painter, Canvas, false);
    const ClockFace face =
        ClockFace::layout(clock.iClock(), clock.iRunningTime(), dialSegments(clock.rows()), Canvas);
    ClockFacePainter(painter, false, labels).paint(face, Canvas);
}

// One paint, timed in milliseconds.
double timedPaint(QImage& image, const ClockState& clock, LabelPictures* labels) {
    QElapsedTimer timer;
    timer.start();
    paint(image, clock, labels);
    benchmark::DoNotOptimize(image.constBits());
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The floor: the median of many paints of the face without segments, in milliseconds.
double floorMilliseconds() {
    static const double floor = [] {
        ClockState empty;
        QImage image(Canvas, QImage::Format_ARGB32_Premultiplied);
        std::vector<double> times;
        for (int i = 0; i < 60; ++i)
            times.push_back(timedPaint(image, empty, nullptr));
        std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
        return times[times.size() / 2];
    }();
    return floor;
}

void reportAgainstFloor(benchmark::State& state, double totalMilliseconds) {
    const double perPaint = totalMilliseconds / static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floorMilliseconds();
    state.counters["x_floor"] = perPaint / floorMilliseconds();
    state.counters["us_per_segment"] = perPaint * 1000.0 / static_cast<double>(state.range(0));
}

// Repeated paints of the same clock: what every repaint costs once the labels are kept.
void BM_PaintClockFace(benchmark::State& state) {
    ClockState clock;
    fillRows(clock, static_cast<int>(state.range(0)));
    QImage image(Canvas, QImage::Format_ARGB32_Premultiplied);
    LabelPictures labels;
    paint(image, clock, &labels);
    double total = 0;
    for (auto _ : state)
        total += timedPaint(image, clock, &labels);
    reportAgainstFloor(state, total);
    state.counters["kept_MB"] = static_cast<double>(labels.usedBytes()) / 1e6;
}
BENCHMARK(BM_PaintClockFace)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A repaint after one row's description changed, from the face kept from the paint before:
// only the parts the old and the new label cover are drawn again.
void BM_PaintOneChangedLabel(benchmark::State& state) {
    ClockState clock;
    fillRows(clock, static_cast<int>(state.range(0)));
    LabelPictures labels;
    FaceImage kept(&labels);
    const auto faceOf = [&] {
        return ClockFace::layout(clock.iClock(), clock.iRunningTime(), dialSegments(clock.rows()),
                                 Canvas);
    };
    kept.paint(faceOf(), Canvas, false, QImage::Format_RGB32);
    const int row = clock.rows().count() / 2;
    double total = 0;
    int edits = 0;
    for (auto _ : state) {
        SegmentRow edited = clock.rows().row(row);
        edited[SegmentRow::Description] = QStringLiteral("Weather and travel %1").arg(++edits % 2);
        clock.replaceSegment(row, edited, true);
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(
            kept.paint(faceOf(), Canvas, false, QImage::Format_RGB32).constBits());
        total += static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }
    state.counters["parts"] = kept.lastDrawn() == FaceImage::Drawn::Parts;
    reportAgainstFloor(state, total);
}
BENCHMARK(BM_PaintOneChangedLabel)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The first paint of a clock: every label is set, turned and halved (and kept).
void BM_PaintClockFaceFirst(benchmark::State& state) {
    ClockState clock;
    fillRows(clock, static_cast<int>(state.range(0)));
    QImage image(Canvas, QImage::Format_ARGB32_Premultiplied);
    double total = 0;
    for (auto _ : state) {
        LabelPictures labels;
        total += timedPaint(image, clock, &labels);
        state.PauseTiming();
        labels.clear();
        state.ResumeTiming();
    }
    reportAgainstFloor(state, total);
}
BENCHMARK(BM_PaintClockFaceFirst)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

// The same paints without kept labels: how the face was drawn before.
void BM_PaintClockFaceAfresh(benchmark::State& state) {
    ClockState clock;
    fillRows(clock, static_cast<int>(state.range(0)));
    QImage image(Canvas, QImage::Format_ARGB32_Premultiplied);
    double total = 0;
    for (auto _ : state)
        total += timedPaint(image, clock, nullptr);
    reportAgainstFloor(state, total);
}
BENCHMARK(BM_PaintClockFaceAfresh)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

// The layout alone, without drawing.
void BM_LayoutClockFace(benchmark::State& state) {
    ClockState clock;
    fillRows(clock, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const ClockFace face = ClockFace::layout(clock.iClock(), clock.iRunningTime(),
                                                 dialSegments(clock.rows()), Canvas);
        benchmark::DoNotOptimize(face.wedges.data());
    }
}
BENCHMARK(BM_LayoutClockFace)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
