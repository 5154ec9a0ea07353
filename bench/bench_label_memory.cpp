// What labels cost in the real window: the program started on a clock, on a virtual display of
// its own, until its window is drawn and quiet; its peak resident memory, at one and at two
// pixels a point (QT_SCALE_FACTOR=2). Clocks of short and of long dark-blue labels, and of
// many segments; each goal is a ratio of peaks measured in this run, the programs started
// turn about.
//
//   bench_label_memory [--runs N]
#include "BenchClocks.h"
#include "WindowRuns.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

const QColor DarkBlue(0x00, 0x00, 0x80);

struct Case {
    int segments;
    int length; // of each label, in characters
    int ratio;  // pixels a point
    std::vector<double> peaks = {};

    double peak() const { return WindowRuns::median(peaks); }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int rounds = 3;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--runs") == 0)
            rounds = std::max(1, std::atoi(argv[i + 1]));

    // Room for the window at two pixels a point. A display server started beside others now and
    // then fails to hand over its number: a few tries.
    std::optional<WindowRuns::Display> display;
    for (int attempt = 0; attempt < 5 && !display; ++attempt) {
        display.emplace();
        if (!display->start("3000x2000x24"))
            display.reset();
    }
    if (!display) {
        std::fprintf(stderr, "bench_label_memory: no virtual display (Xvfb with DAMAGE)\n");
        return 1;
    }
    QTemporaryDir work;
    std::vector<Case> cases;
    for (int ratio : {1, 2})
        for (auto [segments, length] :
             {std::pair{60, 3}, {60, 128}, {20, 3}, {20, 310}, {2000, 30}})
            cases.push_back({segments, length, ratio});

    int serial = 0;
    for (int round = 0; round < rounds; ++round) {
        for (Case& c : cases) {
            const QString document =
                BenchClocks::write(work.path(), c.segments, {c.length, DarkBlue});
            const QString home = QStringLiteral("%1/home%2").arg(work.path()).arg(++serial);
            WindowRuns::seenTheNews(home);
            const WindowRuns::Run run =
                WindowRuns::measure(*display, {QUARNIX, document.toStdString()}, home,
                                    {{"QT_SCALE_FACTOR", std::to_string(c.ratio)}});
            if (run.ok)
                c.peaks.push_back(run.peakMiB);
        }
    }

    std::printf("Peak memory of the window started on a clock, median of %d runs each\n", rounds);
    for (const Case& c : cases)
        std::printf("  %5d segments, %3d-character labels, %d pixel(s) a point %8.1f MiB  (%zu of "
                    "%d drawn)\n",
                    c.segments, c.length, c.ratio, c.peak(), c.peaks.size(), rounds);
    const auto peak = [&](int segments, int length, int ratio) {
        for (const Case& c : cases)
            if (c.segments == segments && c.length == length && c.ratio == ratio)
                return c.peak();
        return 0.0;
    };
    struct Goal {
        std::string what;
        double ratio;
        double atMost;
    };
    std::vector<Goal> goals;
    for (int ratio : {1, 2}) {
        const std::string at = ratio == 1 ? ", 1 pixel a point" : ", 2 pixels a point";
        goals.push_back({"60 segments, 128- / 3-character labels" + at,
                         peak(60, 128, ratio) / peak(60, 3, ratio), 1.25});
        goals.push_back({"20 segments, 310- / 3-character labels" + at,
                         peak(20, 310, ratio) / peak(20, 3, ratio), 1.25});
    }
    goals.push_back({"2,000 segments of 30 / 60 segments of 3 characters, 2 pixels a point",
                     peak(2000, 30, 2) / peak(60, 3, 2), 2});
    std::printf("Goals:\n");
    for (const Goal& goal : goals)
        std::printf("  %-70s %6.2f  (at most %g: %s)\n", goal.what.c_str(), goal.ratio, goal.atMost,
                    goal.ratio <= goal.atMost ? "met" : "NOT MET");
    return 0;
}
