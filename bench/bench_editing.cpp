// Editing and opening in the real main window, from the input to the window drawn: a click on
// the toolbar's Delete with a row in the middle of the clock selected, an Update from the
// inspector, opening a clock, and a notch of the wheel over its list. The canvas paints per
// command are counted beside the time. Each figure is also given as a multiple of the floor
// measured in the same run: the same Delete, or the same notch, on a 100-segment clock.
//
// At the end, the Delete goals as ratios of medians measured in this run. The window is shown on
// one of two screens of the offscreen platform, of one and of two pixels a point, so that both
// are measured in one run.
#include "BenchClocks.h"
#include "app/App.h"
#include "app/frmMain.h"
#include "app/tbNew.h"
#include "editing/SegmentListView.h"
#include "editing/contInspector.h"
#include "preferences/Preferences.h"
#include "rendering/LabelPictures.h"
#include "ui-kit/EventCanvas.h"
#include "ui-kit/ModalWindows.h"
#include "ui-kit/UiServices.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Answers every question with its cancel button and every file dialog with nothing.
class QuietUi : public UiServices {
public:
    int showMessage(const Message& message) override { return std::max(0, message.cancelButton); }
    QString chooseFileToOpen(const FileRequest&) override { return {}; }
    QString chooseFileToSave(const FileRequest&) override { return {}; }
    bool openWithSystem(const QUrl&) override { return false; }
};

// Counts the canvas's paint events and the time its paint handler takes.
class PaintCounter : public QObject {
public:
    int paints = 0;
    double paintMs = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    void timePaintsOf(EventCanvas* canvas) {
        canvas->installEventFilter(this);
        canvas->onPaint = [this, paint = canvas->onPaint](QPainter& painter) {
            QElapsedTimer timer;
            timer.start();
            paint(painter);
            paintMs += static_cast<double>(timer.nsecsElapsed()) / 1e6;
        };
    }
    void reset() {
        paints = 0;
        paintMs = 0;
    }
};

QTemporaryDir& workDirectory() {
    static QTemporaryDir directory;
    return directory;
}

QString clockFile(int count) {
    static std::map<int, QString> written;
    if (!written.count(count))
        written[count] = BenchClocks::write(workDirectory().path(), count);
    return written[count];
}

// Runs the event loop until everything posted has been handled: the window is drawn.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The screen of `ratio` pixels a point, or none.
QScreen* screenOf(int ratio) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    const auto found = std::find_if(screens.begin(), screens.end(), [ratio](QScreen* screen) {
        return screen->devicePixelRatio() == ratio;
    });
    return found == screens.end() ? nullptr : *found;
}

frmMain& shownWindow(PaintCounter& counter, int ratio = 1) {
    frmMain& window = frmMain::instance();
    if (QScreen* screen = screenOf(ratio)) {
        window.setScreen(screen);
        window.move(screen->geometry().topLeft());
    }
    window.resize(frmMain::DesignSize);
    window.show();
    counter.timePaintsOf(window.Canvas1());
    settle();
    return window;
}

double deleteFloorMilliseconds();

struct Measured {
    double totalMs = 0;
    int paints = 0;
    double paintMs = 0;
    int commands = 0;
    void add(double ms, const PaintCounter& counter) {
        totalMs += ms;
        paints += counter.paints;
        paintMs += counter.paintMs;
        ++commands;
    }
    double meanMs() const { return totalMs / commands; }
    Measured& operator+=(const Measured& other) {
        totalMs += other.totalMs;
        paints += other.paints;
        paintMs += other.paintMs;
        commands += other.commands;
        return *this;
    }
};

// Runs one command and the event loop until the window has drawn it, timed; counts the canvas's
// paints meanwhile.
template <typename Command>
void timeCommand(Measured& measured, PaintCounter& counter, Command command) {
    counter.reset();
    QElapsedTimer timer;
    timer.start();
    command();
    settle();
    measured.add(static_cast<double>(timer.nsecsElapsed()) / 1e6, counter);
}

// A floor: a round of `warmUp` commands to warm up, then the mean milliseconds of a round of
// `counted` commands.
template <typename Round> double meanAfterWarmUp(Round round, int warmUp, int counted) {
    round(warmUp);
    const Measured measured = round(counted);
    return measured.meanMs();
}

void reportAgainstFloor(benchmark::State& state, const Measured& measured) {
    const double perCommand = measured.meanMs();
    state.counters["ms_per_command"] = perCommand;
    state.counters["canvas_paints_per_command"] =
        static_cast<double>(measured.paints) / measured.commands;
    state.counters["paint_ms_per_command"] = measured.paintMs / measured.commands;
    state.counters["x_floor"] = perCommand / deleteFloorMilliseconds();
}

// Clicks the toolbar's Delete with the middle row selected, until the canvas has drawn the
// clock without it; then (untimed) copies a row to keep the count.
Measured timeDeletes(int segments, int repeats, int ratio = 1) {
    PaintCounter counter;
    frmMain& window = shownWindow(counter, ratio);
    if (window.Canvas1()->devicePixelRatioF() != ratio)
        std::fprintf(stderr, "the canvas is not on a screen of %d pixels a point\n", ratio);
    App::instance().Event_OpenDocument(clockFile(segments));
    settle();
    QWidget* deleteButton =
        window.tbMain1()->widgetForAction(window.tbMain1()->item(tbNew::tbDelete));
    Measured measured;
    for (int i = 0; i < repeats; ++i) {
        window.lbClock()->selectRow(segments / 2);
        settle();
        timeCommand(measured, counter, [&] {
            QTest::mouseClick(deleteButton, Qt::LeftButton);
            // Drawn: the canvas's paint has run (the platform paints on its own beat).
            QElapsedTimer waited;
            waited.start();
            while (counter.paints == 0 && waited.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        });
        window.lbClock()->selectRow(segments / 3);
        window.CopyItem();
        settle();
    }
    window.clock().startNewClock(window.clock().newClockProperties(0)); // nothing to ask about
    delete &window;
    return measured;
}

double deleteFloorMilliseconds() {
    static const double floor =
        meanAfterWarmUp([](int deletes) { return timeDeletes(100, deletes); }, 3, 20);
    return floor;
}

// The Delete goals: Deletes in clocks of several sizes, on screens of one and of two pixels a
// point, in rounds, turn about, so that a busier moment of the machine falls on each alike.
void measureDeleteGoals(int rounds) {
    struct Case {
        const char* name;
        int segments;
        int ratio;
        std::vector<double> means; // of each round's Deletes, in milliseconds
        double median() {
            std::nth_element(means.begin(), means.begin() + means.size() / 2, means.end());
            return means[means.size() / 2];
        }
    };
    Case cases[] = {{"100 segments, 1 pixel a point", 100, 1, {}},
                    {"1,000 segments, 1 pixel a point", 1000, 1, {}},
                    {"400 segments, 1 pixel a point", 400, 1, {}},
                    {"400 segments, 2 pixels a point", 400, 2, {}}};
    if (!screenOf(2)) {
        std::printf("\nDelete goals: no screen of two pixels a point to measure on\n");
        return;
    }
    for (int round = 0; round < rounds; ++round)
        for (Case& c : cases)
            c.means.push_back(timeDeletes(c.segments, 3, c.ratio).meanMs());
    std::printf("\nA click on Delete until the canvas is drawn, medians of %d rounds of 3, turn "
                "about:\n",
                rounds);
    for (Case& c : cases)
        std::printf("  %-40s %8.2f ms\n", c.name, c.median());
    const double thousandToHundred = cases[1].median() / cases[0].median();
    const double twoToOne = cases[3].median() / cases[2].median();
    std::printf("Goals:\n");
    std::printf("  %-50s %6.2f  (at most 8: %s)\n", "Delete, 1,000 / 100 segments",
                thousandToHundred, thousandToHundred <= 8 ? "met" : "NOT MET");
    std::printf("  %-50s %6.2f  (at most 3: %s)\n", "Delete at 400 segments, 2 / 1 pixels a point",
                twoToOne, twoToOne <= 3 ? "met" : "NOT MET");
}

// One row edited in the inspector and applied with Update: its description, which the face
// shows, or its notes, which it does not.
enum class Field { Description, Notes };

Measured timeInspectorUpdates(int segments, Field field, int repeats) {
    PaintCounter counter;
    frmMain& window = shownWindow(counter);
    App::instance().Event_OpenDocument(clockFile(segments));
    settle();
    const int row = segments / 2;
    SegmentListView& list = *window.lbClock();
    const QModelIndex card = list.model()->index(row, SegmentRow::Card);
    list.scrollTo(card);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(card).center());
    settle();
    Measured measured;
    for (int i = 0; i < repeats; ++i) {
        contInspector* inspector = window.conSidePanel();
        const QString text = QStringLiteral("Edited %1").arg(i);
        if (field == Field::Description)
            inspector->txtDescription->setText(text);
        else
            inspector->txtNotes->setPlainText(text);
        settle();
        timeCommand(measured, counter, [&] { inspector->btnUpdate->click(); });
    }
    window.clock().startNewClock(window.clock().newClockProperties(0)); // nothing to ask about
    delete &window;
    return measured;
}

void BM_Update(benchmark::State& state, Field field) {
    Measured all;
    for (auto _ : state)
        all += timeInspectorUpdates(static_cast<int>(state.range(0)), field, 3);
    reportAgainstFloor(state, all);
}
BENCHMARK_CAPTURE(BM_Update, Description, Field::Description)
    ->Arg(100)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_Update, Notes, Field::Notes)
    ->Arg(100)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// Opening a clock handed over by the desktop until the window has drawn it, with no labels
// kept from before.
void BM_OpenClock(benchmark::State& state) {
    const int segments = static_cast<int>(state.range(0));
    Measured measured;
    for (auto _ : state) {
        PaintCounter counter;
        frmMain& window = shownWindow(counter);
        LabelPictures::shared().clear();
        timeCommand(measured, counter,
                    [&] { App::instance().Event_OpenDocument(clockFile(segments)); });
        delete &window;
    }
    reportAgainstFloor(state, measured);
}
BENCHMARK(BM_OpenClock)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// One notch of the mouse wheel over the segment list until the window has drawn it, ten notches
// down and ten back up, over and over: the list draws only the rows in view, so a notch should
// cost the same at any size, and the face is not drawn again.
struct Scrolled {
    Measured measured;
    int moved = 0; // notches that moved the list
};

Scrolled timeScrollNotches(int segments, int notches) {
    PaintCounter counter;
    frmMain& window = shownWindow(counter);
    App::instance().Event_OpenDocument(clockFile(segments));
    settle();
    QWidget* viewport = window.lbClock()->viewport();
    const QScrollBar* bar = window.lbClock()->verticalScrollBar();
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    constexpr int NotchesEachWay = 10;
    constexpr int Notch = 120; // one step of a wheel, in eighths of a degree
    Scrolled scrolled;
    for (int i = 0; i < notches; ++i) {
        // A turn towards the user (a negative delta) scrolls down.
        const int direction = (i / NotchesEachWay) % 2 == 0 ? -1 : 1;
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, direction * Notch),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        const int before = bar->value();
        timeCommand(scrolled.measured, counter,
                    [&] { QCoreApplication::sendEvent(viewport, &wheel); });
        scrolled.moved += bar->value() != before;
    }
    window.clock().startNewClock(window.clock().newClockProperties(0)); // nothing to ask about
    delete &window;
    return scrolled;
}

double scrollFloorMilliseconds() {
    static const double floor = meanAfterWarmUp(
        [](int notches) { return timeScrollNotches(100, notches).measured; }, 20, 40);
    return floor;
}

void BM_ScrollList(benchmark::State& state) {
    Scrolled all;
    for (auto _ : state) {
        const Scrolled scrolled = timeScrollNotches(static_cast<int>(state.range(0)), 40);
        all.measured += scrolled.measured;
        all.moved += scrolled.moved;
    }
    const double perNotch = all.measured.meanMs();
    state.counters["ms_per_notch"] = perNotch;
    state.counters["notches_that_moved"] = static_cast<double>(all.moved) / all.measured.commands;
    state.counters["canvas_paints_per_notch"] =
        static_cast<double>(all.measured.paints) / all.measured.commands;
    state.counters["x_floor"] = perNotch / scrollFloorMilliseconds();
}
BENCHMARK(BM_ScrollList)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    // Off screen, on a screen of one and one of two pixels a point, unless asked for a real
    // display (QT_QPA_PLATFORM=xcb under a virtual one).
    QTemporaryDir screens;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        QFile configuration(screens.filePath(QStringLiteral("screens.json")));
        if (configuration.open(QIODevice::WriteOnly))
            configuration.write(R"({"screens": [
                {"name": "one", "x": 0, "y": 0, "width": 1600, "height": 1000, "dpr": 1},
                {"name": "two", "x": 1600, "y": 0, "width": 1600, "height": 1000, "dpr": 2}]})");
        configuration.close();
        qputenv("QT_QPA_PLATFORM",
                "offscreen:configfile=" + configuration.fileName().toLocal8Bit());
    }
    App app(argc, argv);
    MemoryStore store;
    Preferences::setStore(&store);
    store.setIntegerValue(QStringLiteral("NewVersionCheck"), app.NonReleaseVersion);
    ModalWindows::setRunner([](QDialog&) {});
    QuietUi ui;
    UiServices::setInstance(&ui);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    measureDeleteGoals(7);
    UiServices::setInstance(nullptr);
    return 0;
}
