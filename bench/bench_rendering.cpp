// Painting the clock face at the canvas's designed size, 948 x 669, as the window paints it:
// the background, then the face, its layout kept from the paint before, with a black
// document-style label of 26 characters on each segment ("Local news and sport 00017"), into a
// picture of one or of two pixels a point; and, at two pixels a point, 4,000, 6,000 and 8,000
// segments of 128-character labels, whose labels fill the store and, at 8,000, pass it. Every kind
// of paint is timed in rounds, turn about, and the goals are given as ratios of the medians
// measured in this run. Then clocks of short, long and many dark-blue labels are painted twice
// each: what their kept labels take, and whether the second paint made any label anew.
//
//   bench_rendering [--rounds N]
#include "BenchClocks.h"
#include "document/ClockState.h"
#include "document/TextForms.h"
#include "rendering/ClockFacePainter.h"
#include "rendering/FaceLayout.h"
#include "rendering/LabelPictures.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const QSize Canvas{948, 669};

// `count` segments filling one hour, each with its own colour and a label.
void fillRows(ClockState& clock, int count, const BenchClocks::Labels& labels = {}) {
    std::vector<SegmentRow> rows(count);
    const double seconds = 3600.0 / count;
    for (int i = 0; i < count; ++i) {
        rows[i][SegmentRow::Seconds] = TextForms::decimalText(seconds);
        rows[i].durationTag = seconds;
        rows[i][SegmentRow::Description] = BenchClocks::description(i, labels.length);
        rows[i][SegmentRow::Color] = TextForms::colorText(QColor::fromHsv((i * 37) % 360, 90, 240));
        rows[i][SegmentRow::TextColor] = TextForms::colorText(labels.colour);
    }
    clock.takeDocument({.rows = std::move(rows)});
}

// The canvas of a screen of `ratio` pixels a point.
QImage canvasPicture(qreal ratio) {
    QImage image(Canvas * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    return image;
}

// One paint of the canvas, as the window's paint handler does it, in milliseconds.
double timedPaint(QImage& image, const ClockState& clock, FaceLayout& layout,
                  LabelPictures* labels) {
    QElapsedTimer timer;
    timer.start();
    QPainter painter(&image);
    ClockFacePainter::paintBackground(painter, Canvas, false);
    const FaceLayout::Surface surface{Canvas, image.devicePixelRatio(), false};
    ClockFacePainter(painter, false, labels).paint(layout.of(clock, surface), Canvas);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// One kind of paint, timed again and again.
struct Job {
    // Repeated: the labels kept from the paint before; First: a clock just opened, every label
    // made; WithoutKeptLabels: every label set, turned and halved on the spot.
    enum Kind { Repeated, First, WithoutKeptLabels };

    Job(const char* name, int segments, qreal ratio, Kind kind,
        const BenchClocks::Labels& texts = {})
        : name(name), kind(kind), image(canvasPicture(ratio)) {
        fillRows(clock, segments, texts);
        if (kind != First)
            timedPaint(image, clock, layout, kind == Repeated ? &labels : nullptr);
        madeFirst = labels.made();
    }
    void paintOnce() {
        if (kind == First) {
            labels.clear();
            layout = FaceLayout();
        }
        times.push_back(
            timedPaint(image, clock, layout, kind == WithoutKeptLabels ? nullptr : &labels));
    }
    double median() {
        std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
        return times[times.size() / 2];
    }

    const char* name;
    Kind kind;
    ClockState clock;
    QImage image;
    LabelPictures labels;
    FaceLayout layout;
    std::vector<double> times;
    qint64 madeFirst = 0; // labels made before the timed paints
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int rounds = 15;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::max(1, std::atoi(argv[i + 1]));

    std::vector<std::unique_ptr<Job>> jobs;
    const auto add = [&](const char* name, int segments, qreal ratio, Job::Kind kind,
                         const BenchClocks::Labels& texts = {}) {
        jobs.push_back(std::make_unique<Job>(name, segments, ratio, kind, texts));
        return jobs.back().get();
    };
    Job* empty1 = add("empty face, 1 pixel a point", 0, 1, Job::Repeated);
    Job* empty2 = add("empty face, 2 pixels a point", 0, 2, Job::Repeated);
    Job* repeated100 = add("100 segments, repeated, 1 pixel a point", 100, 1, Job::Repeated);
    Job* repeated100at2 = add("100 segments, repeated, 2 pixels a point", 100, 2, Job::Repeated);
    Job* first100 = add("100 segments, first paint, 1 pixel a point", 100, 1, Job::First);
    add("100 segments, first paint, 2 pixels a point", 100, 2, Job::First);
    add("100 segments, no kept labels, 1 pixel a point", 100, 1, Job::WithoutKeptLabels);
    add("100 segments, no kept labels, 2 pixels a point", 100, 2, Job::WithoutKeptLabels);
    Job* repeated1000 = add("1,000 segments, repeated, 1 pixel a point", 1000, 1, Job::Repeated);
    Job* repeated10000 = add("10,000 segments, repeated, 1 pixel a point", 10000, 1, Job::Repeated);
    // Labels of 128 characters: at two pixels a point those of 4,000 and 6,000 segments fit the
    // store, those of 8,000 do not all fit.
    const BenchClocks::Labels longLabels{128};
    Job* longLabels4000 = add("4,000 segments of 128-character labels, repeated, 2 pixels a point",
                              4000, 2, Job::Repeated, longLabels);
    Job* longLabels6000 = add("6,000 segments of 128-character labels, repeated, 2 pixels a point",
                              6000, 2, Job::Repeated, longLabels);
    Job* longLabels8000 = add("8,000 segments of 128-character labels, repeated, 2 pixels a point",
                              8000, 2, Job::Repeated, longLabels);

    // Turn about, so that a busier moment of the machine falls on every kind of paint alike.
    for (int round = 0; round < rounds; ++round)
        for (auto& job : jobs)
            job->paintOnce();

    std::printf("Painting the face at 948 x 669, medians of %d paints each, turn about\n", rounds);
    for (auto& job : jobs)
        std::printf("  %-68s %9.2f ms\n", job->name, job->median());
    std::printf("  labels kept for 10,000 segments: %.0f MB\n",
                static_cast<double>(repeated10000->labels.usedBytes()) / 1e6);
    for (Job* job : {longLabels4000, longLabels6000, longLabels8000})
        std::printf("  %d segments of 128-character labels: %d labels kept (%.0f MB), %lld made "
                    "by each repeated paint\n",
                    job->clock.rows().count(), job->labels.count(),
                    static_cast<double>(job->labels.usedBytes()) / 1e6,
                    static_cast<long long>((job->labels.made() - job->madeFirst) / rounds));

    struct Goal {
        const char* what;
        double ratio;
        double atMost;
    };
    const Goal goals[] = {
        {"repeated paint, 100 segments / empty face, 1 pixel a point",
         repeated100->median() / empty1->median(), 4},
        {"repeated paint, 100 segments / empty face, 2 pixels a point",
         repeated100at2->median() / empty2->median(), 4},
        {"first paint / repeated paint, 100 segments", first100->median() / repeated100->median(),
         15},
        {"repeated paint, 1,000 / 100 segments", repeated1000->median() / repeated100->median(),
         12},
        {"repeated paint, 10,000 / 1,000 segments",
         repeated10000->median() / repeated1000->median(), 12},
        {"repeated paint of 128-character labels, 6,000 / 4,000 segments, 2 pixels a point",
         longLabels6000->median() / longLabels4000->median(), 3},
        {"repeated paint of 128-character labels, 8,000 / 4,000 segments, 2 pixels a point",
         longLabels8000->median() / longLabels4000->median(), 5},
    };
    std::printf("Goals:\n");
    for (const Goal& goal : goals)
        std::printf("  %-80s %6.2f  (at most %g: %s)\n", goal.what, goal.ratio, goal.atMost,
                    goal.ratio <= goal.atMost ? "met" : "NOT MET");

    std::printf("Kept labels of dark-blue clocks, painted twice:\n");
    bool noneAnew = true;
    for (qreal ratio : {1.0, 2.0}) {
        for (auto [segments, length] :
             {std::pair{60, 3}, {60, 128}, {20, 3}, {20, 310}, {2000, 30}}) {
            ClockState clock;
            fillRows(clock, segments, {length, QColor(0x00, 0x00, 0x80)});
            QImage image = canvasPicture(ratio);
            LabelPictures labels;
            FaceLayout layout;
            timedPaint(image, clock, layout, &labels);
            const qint64 first = labels.made();
            timedPaint(image, clock, layout, &labels);
            const qint64 anew = labels.made() - first;
            noneAnew = noneAnew && anew == 0;
            std::printf("  %5d segments, %3d-character labels, %g pixel(s) a point: %6.2f MB "
                        "kept, %lld labels made, %lld anew\n",
                        segments, length, ratio, static_cast<double>(labels.usedBytes()) / 1e6,
                        static_cast<long long>(first), static_cast<long long>(anew));
        }
    }
    std::printf("  a repeated paint makes no label anew: %s\n", noneAnew ? "met" : "NOT MET");
    return 0;
}
