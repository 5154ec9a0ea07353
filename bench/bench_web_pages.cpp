// Pages from the web shown in the viewer of the release notes and of What's New: each page,
// from its bytes to the viewer laid out to its end and painted, beside a plain page of
// paragraphs that fills the same bound. The pages are the kinds a text viewer lays out in time
// that grows faster than their length (nested tables, one long paragraph of alternating writing
// directions or emphasis, one long list, a word without end). A record, not a test; the goal:
// none takes more than a second, however the page was made.
#include "ui-kit/WebPageViewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Page {
    const char* name;
    QByteArray bytes;
};

QByteArray nestedTables(qsizetype bytes) {
    return QByteArray("<table><tr><td>").repeated(bytes / 15) + "Deep notes";
}

// Milliseconds from the bytes to the viewer laid out, scrolled to its end and painted.
double showOnce(const QByteArray& page) {
    QElapsedTimer clock;
    clock.start();
    WebPageViewer viewer;
    viewer.resize(560, 238);
    viewer.showPage(page);
    viewer.show();
    QApplication::processEvents();
    viewer.verticalScrollBar()->setValue(viewer.verticalScrollBar()->maximum());
    viewer.grab();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 2 && QByteArray(argv[1]) == "--rounds" ? atoi(argv[2]) : 5;
    const Page pages[] = {
        {"plain paragraphs (the floor)",
         QByteArray("<p>Faster clocks and more colours for every segment.</p>").repeated(5000)},
        {"nested tables, 50 KB", nestedTables(50 * 1024)},
        {"nested tables, 4 MB", nestedTables(4 * 1024 * 1024)},
        {"one word", QByteArray(PageMarkup::MaximumPageBytes, 'x')},
        {"line breaks", QByteArray("x<br>").repeated(PageMarkup::MaximumPageBytes / 5)},
        {"alternating directions",
         QStringLiteral("\u05d0a").repeated(PageMarkup::MaximumPageBytes / 3).toUtf8()},
        {"alternating emphasis",
         QByteArray("<b>x</b>y").repeated(PageMarkup::MaximumPageBytes / 9)},
        {"list items", "<ol>" + QByteArray("<li>x").repeated(PageMarkup::MaximumPageBytes / 5)},
        {"nested lists", (QByteArray("<ul><li>").repeated(8) + "x").repeated(30000)},
    };
    // The pages take turns, so that a busy moment of the machine falls on all of them alike.
    std::vector<std::vector<double>> times(std::size(pages));
    for (int round = 0; round < rounds; ++round)
        for (size_t i = 0; i < std::size(pages); ++i)
            times[i].push_back(showOnce(pages[i].bytes));
    const double floor = median(times[0]);
    std::printf("%-30s %10s %8s\n", "page", "shown (ms)", "÷ plain");
    double slowest = 0;
    for (size_t i = 0; i < std::size(pages); ++i) {
        const double shown = median(times[i]);
        slowest = std::max(slowest, shown);
        std::printf("%-30s %10.1f %8.2f\n", pages[i].name, shown, shown / floor);
    }
    std::printf("\nGoal: the slowest page shown within 1000 ms: %.1f ms\n", slowest);
    return 0;
}
