// Start-up and opening as a user meets them, on a virtual display of its own: the time from
// starting a program to its window mapped, and to its window drawn and quiet (no drawing for
// a while), seen through the display's own events; and the program's peak memory. Each
// figure is set beside a plain Qt window with the same kind of content, started in the same
// run, turn about.
//
//   bench_startup [--runs N]
#include "BenchClocks.h"
#include "WindowRuns.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using WindowRuns::Run;

struct Case {
    std::string name;
    std::vector<std::string> command;
    bool quarnix = false;
    std::vector<Run> runs;
    // Further stored settings of the user who starts it.
    QByteArray settings = {};
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int rounds = 5;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--runs") == 0)
            rounds = std::max(1, std::atoi(argv[i + 1]));

    WindowRuns::Display display;
    if (!display.start()) {
        std::fprintf(stderr, "bench_startup: no virtual display (Xvfb with DAMAGE) to run on\n");
        return 1;
    }
    QTemporaryDir work;
    const QString small = BenchClocks::write(work.path(), 100);
    const QString large = BenchClocks::write(work.path(), 10000);

    std::vector<Case> cases = {
        {"bare Qt window", {PLAIN_WINDOW, "--bare"}, false, {}},
        {"plain Qt window with text (floor)", {PLAIN_WINDOW}, false, {}},
        {"quarnix, no document", {QUARNIX}, true, {}},
        // A user who has started it before: the start-up check of the update feed runs.
        {"quarnix, no document, launched before", {QUARNIX}, true, {}, "SecondLaunchFlag=true\n"},
        {"quarnix, 100 segments", {QUARNIX, small.toStdString()}, true, {}},
        {"quarnix, 10,000 segments", {QUARNIX, large.toStdString()}, true, {}},
    };
    // Turn about, so that a slower moment of the machine falls on every program alike.
    int serial = 0;
    for (int round = 0; round < rounds; ++round) {
        for (Case& c : cases) {
            const QString home = QStringLiteral("%1/home%2").arg(work.path()).arg(++serial);
            if (c.quarnix)
                WindowRuns::seenTheNews(home, c.settings);
            c.runs.push_back(WindowRuns::measure(display, c.command, home));
        }
    }

    const auto column = [](const Case& c, double Run::*field) {
        std::vector<double> values;
        for (const Run& run : c.runs)
            if (run.ok)
                values.push_back(run.*field);
        return WindowRuns::median(values);
    };
    const Case& floor = cases[1];
    const double floorMapped = column(floor, &Run::mappedMs);
    const double floorDrawn = column(floor, &Run::drawnMs);
    const double floorPeak = column(floor, &Run::peakMiB);
    std::printf("Start-up on a virtual display, median of %d runs each, turn about\n", rounds);
    std::printf("%-36s %9s %9s %9s %8s %8s %8s %5s\n", "program", "mapped", "drawn", "peak",
                "x mapped", "x drawn", "x peak", "fails");
    for (const Case& c : cases) {
        const int fails = static_cast<int>(
            std::count_if(c.runs.begin(), c.runs.end(), [](const Run& r) { return !r.ok; }));
        const double mapped = column(c, &Run::mappedMs);
        const double drawn = column(c, &Run::drawnMs);
        const double peak = column(c, &Run::peakMiB);
        std::printf("%-36s %7.0fms %7.0fms %6.1fMiB %8.2f %8.2f %8.2f %5d\n", c.name.c_str(),
                    mapped, drawn, peak, mapped / floorMapped, drawn / floorDrawn, peak / floorPeak,
                    fails);
    }
    std::printf("opening 10,000 segments against 100, drawn: %.2f\n",
                column(cases[5], &Run::drawnMs) / column(cases[4], &Run::drawnMs));
    return 0;
}
