// A small program for the download tests. It starts as the program does (its whole start-up
// runs); given a feed address and the CA file to trust, it then checks that feed, installs what
// it offers with unsaved changes open, writes "DOWNLOADING" once the installer's first bytes have
// arrived, and runs until something ends it. Given "hand-over" after them, it installs with no
// changes open instead: the installer is handed to a desktop that takes it, its path written as
// "OPENED:" and the path, and the program quits as it then does. Each message it is shown is
// written out too. Without arguments it quits at once, as a later start that the user ends does.
#include "app/App.h"
#include "app/frmMain.h"
#include "support/QuietStart.h"
#include "update-window/UpdateWindow.h"
#include "update/Transfer.h"
#include "update/UpdaterEngine.h"

#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
    // As a desktop session starts it: a test run in the background may have been handed these
    // signals ignored.
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT})
        std::signal(signalNumber, SIG_DFL);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    const QuietStart quiet;
    const QStringList arguments = app.arguments();
    app.start({arguments.first()});
    if (arguments.size() < 3) {
        QTimer::singleShot(0, &app, [&app] { app.requestQuit(); });
        return app.run();
    }
    if (arguments.value(3) == u"hand-over") {
        UpdateWindow::setOpener([](const QString& path) {
            std::printf("OPENED:%s\n", QFile::encodeName(path).constData());
            std::fflush(stdout);
            return 0;
        });
    } else {
        // Unsaved changes: an end that asks a question would not come.
        frmMain::instance().clock().addSegment(SegmentRow::ofDuration(60), false);
    }

    UpdaterEngine& checker = UpdaterEngine::instance();
    checker.certificateBundle = arguments.at(2);
    checker.proxySource = [](ProxySetting&, const QUrl&) {
    };
    // Connected after the update window's own follower: the window is there.
    QObject::connect(&checker, &UpdaterEngine::updateFound, &app, [] {
        UpdateWindow& window = UpdateWindow::instance();
        window.InstallButton->click();
        if (!window.CURLForDownload)
            return;
        QObject::connect(window.CURLForDownload, &Transfer::progress, &window,
                         [](qint64, qint64 downloaded, qint64, qint64, double) {
                             static bool told = false;
                             if (downloaded > 0 && !told) {
                                 told = true;
                                 std::printf("DOWNLOADING\n");
                                 std::fflush(stdout);
                             }
                         });
    });
    checker.Init(arguments.at(1), QStringLiteral("Quarnix"));
    checker.CheckForUpdates();
    return app.run();
}
