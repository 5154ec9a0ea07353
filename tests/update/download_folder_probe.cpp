// A small program for the download folder tests, which run it as the user they choose. It writes
// the user it runs as, then, given "make", makes a download folder as the program does for an
// installer and writes its path (nothing when none can be made), leaving it; without it, it
// starts as the program does (its whole start-up runs) and quits at once, as a start that the
// user ends. Each message it is shown is written out too.
#include "app/App.h"
#include "support/QuietStart.h"
#include "update/DownloadFolder.h"

#include <QFile>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    std::printf("USER:%u\n", unsigned(::geteuid()));
    std::fflush(stdout);
    const QStringList arguments = app.arguments();
    if (arguments.value(1) == u"make") {
        if (const std::unique_ptr<DownloadFolder> folder = DownloadFolder::make())
            std::printf("FOLDER:%s\n", QFile::encodeName(folder->path()).constData());
        return 0;
    }
    const QuietStart quiet;
    app.start({arguments.first()});
    QTimer::singleShot(0, &app, [&app] { app.requestQuit(); });
    return app.run();
}
