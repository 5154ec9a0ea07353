// The program started with a document, as a file manager starts it, on a display of the test's
// own, many times over: Qt never warns that the application was made outside the main thread,
// and the window answers the keyboard: Ctrl+Q, typed as a user types it (xdotool), ends it.
#include "document/ClockState.h"
#include "document/ClockWriter.h"
#include "quarnix/BuildSettings.h"
#include "support/VirtualDisplay.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace {

constexpr int StartsOfSmallClock = 30;
constexpr int StartsOfLargeClock = 4;
constexpr int AtOnce = 6;
// Far beyond a start under load: only a program that no longer answers reaches them.
constexpr int MapWithinMs = 30000;
constexpr int EndWithinMs = 15000;
// Typed as soon as the window is mapped: a window that answers keys at all answers them from
// then on. Typed again when another program's window took the focus meanwhile (the keys then
// ended that program instead), once the first Ctrl+Q had time to end this one.
constexpr int TypeAgainAfterMs = 300;

// A virtual display of its own, and a connection that sees its windows come.
class Display {
public:
    bool start() {
        if (!x.start(QStringLiteral("1280x1024")))
            return false;
        name = x.name();
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(x.connection(), x.root(), XCB_CW_EVENT_MASK, &mask);
        processId = x.atom("_NET_WM_PID");
        xcb_flush(x.connection());
        return true;
    }

    // The process that made a window, or 0 when it does not say.
    qint64 processOf(xcb_window_t window) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            x.connection(),
            xcb_get_property(x.connection(), 0, window, processId, XCB_ATOM_CARDINAL, 0, 1),
            nullptr);
        qint64 pid = 0;
        if (reply && xcb_get_property_value_length(reply) == 4)
            pid = *static_cast<const quint32*>(xcb_get_property_value(reply));
        free(reply);
        return pid;
    }

    // Gives the window the focus, as a click on it would, and types Ctrl+Q into it.
    bool typeQuitInto(xcb_window_t window) {
        QProcess xdotool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(name));
        xdotool.setProcessEnvironment(environment);
        xdotool.start(QStringLiteral("xdotool"),
                      {QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                       QString::number(window), QStringLiteral("key"),
                       QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+q")});
        return xdotool.waitForFinished(5000) && xdotool.exitCode() == 0;
    }

    // The top-level windows mapped since the last call.
    std::vector<xcb_window_t> mappedWindows() {
        std::vector<xcb_window_t> mapped;
        while (xcb_generic_event_t* event = xcb_poll_for_event(x.connection())) {
            if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (!map->override_redirect)
                    mapped.push_back(map->window);
            }
            free(event);
        }
        return mapped;
    }

    QByteArray name;

private:
    VirtualDisplay x;
    xcb_atom_t processId = XCB_ATOM_NONE;
};

QString writeClock(const QString& path, int segments) {
    ClockState clock;
    std::vector<SegmentRow> rows;
    for (int i = 0; i < segments; ++i) {
        SegmentRow row = SegmentRow::ofDuration(1 + i % 7);
        row[SegmentRow::Description] = QStringLiteral("Segment %1").arg(i + 1);
        rows.push_back(row);
    }
    clock.takeDocument({.rows = std::move(rows)});
    ClockWriter writer;
    return writer.writeFile(clock, path) ? path : QString();
}

// One start of the program with a document.
struct Start {
    QString document;
    std::unique_ptr<QProcess> process;
    xcb_window_t window = 0;
    QElapsedTimer sinceStart;
    QElapsedTimer sinceMapped;
    QElapsedTimer sinceTyped; // not valid until typed
    bool done = false;
};

class ProgramStart : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(display.start()) << "no virtual display (Xvfb) to start the program on";
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            << "no xdotool to type with";
    }

    // Settings of a user who has seen this build's news already: no What's New window.
    QProcessEnvironment environmentForRun(int run) {
        const QString home = work.filePath(QStringLiteral("home%1").arg(run));
        QDir().mkpath(home + "/.config/FernLark");
        QDir().mkpath(home + "/runtime");
        QFile(home + "/runtime")
            .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile settings(home + "/.config/FernLark/Quarnix.conf");
        if (settings.open(QIODevice::WriteOnly))
            settings.write("[General]\nNewVersionCheck=" +
                           QByteArray::number(BuildSettings::buildNumber) + "\n");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display.name));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + "/.config");
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + "/runtime");
        // A start clears abandoned downloads in the temporary folder: the test's own one.
        environment.insert(QStringLiteral("TMPDIR"), home + "/runtime");
        return environment;
    }

    // Starts the program with each document, a few at a time, and types Ctrl+Q into each window
    // once it is mapped; every run must end by itself, cleanly, with nothing said about
    // threads.
    void startEach(const std::vector<QString>& documents) {
        std::vector<Start> starts(documents.size());
        size_t next = 0;
        int running = 0;
        const auto finish = [&](Start& start) {
            start.done = true;
            --running;
            const QByteArray errors = start.process->readAllStandardError();
            SCOPED_TRACE(start.document.toStdString());
            EXPECT_FALSE(errors.contains("main() thread")) << errors.toStdString();
            EXPECT_EQ(start.process->exitStatus(), QProcess::NormalExit) << errors.toStdString();
            EXPECT_EQ(start.process->exitCode(), 0) << errors.toStdString();
        };
        // Wakes the loop below to read the display's events, which Qt's event loop does not see.
        QTimer lookAgain;
        lookAgain.start(10);
        while (next < starts.size() || running > 0) {
            for (; running < AtOnce && next < starts.size(); ++next, ++running) {
                Start& start = starts[next];
                start.document = documents[next];
                start.process = std::make_unique<QProcess>();
                start.process->setProcessEnvironment(environmentForRun(int(next)));
                start.process->start(QStringLiteral(QUARNIX_PROGRAM), {start.document});
                start.sinceStart.start();
            }
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            for (xcb_window_t window : display.mappedWindows()) {
                const qint64 pid = display.processOf(window);
                for (Start& start : starts) {
                    if (start.process && !start.window && start.process->processId() == pid) {
                        start.window = window;
                        start.sinceMapped.start();
                    }
                }
            }
            for (Start& start : starts) {
                if (!start.process || start.done)
                    continue;
                if (start.process->state() == QProcess::NotRunning) {
                    finish(start);
                    continue;
                }
                if (!start.window && start.sinceStart.elapsed() > MapWithinMs) {
                    ADD_FAILURE() << "no window mapped for " << start.document.toStdString();
                    start.process->kill();
                    start.process->waitForFinished(5000);
                    finish(start);
                } else if (start.window && start.sinceMapped.elapsed() > EndWithinMs) {
                    ADD_FAILURE() << "the window did not answer Ctrl+Q";
                    start.process->kill();
                    start.process->waitForFinished(5000);
                    finish(start);
                } else if (start.window && (!start.sinceTyped.isValid() ||
                                            start.sinceTyped.elapsed() > TypeAgainAfterMs)) {
                    display.typeQuitInto(start.window);
                    start.sinceTyped.start();
                }
            }
        }
    }

    QTemporaryDir work;
    Display display;
};

TEST_F(ProgramStart, WithADocumentTheWindowAnswersEveryTime) {
    const QString small = writeClock(work.filePath(QStringLiteral("small.clock")), 3);
    const QString large = writeClock(work.filePath(QStringLiteral("large.clock")), 2000);
    ASSERT_FALSE(small.isEmpty());
    ASSERT_FALSE(large.isEmpty());
    std::vector<QString> documents(StartsOfSmallClock, small);
    documents.insert(documents.end(), StartsOfLargeClock, large);
    startEach(documents);
}

} // namespace
