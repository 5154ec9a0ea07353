#pragma once

#include "app/ErrorReport.h"
#include "quarnix/BuildSettings.h"

#include <QApplication>
#include <optional>

class UpdaterEngine;

// The application object: version data, quitting, documents from the desktop and the
// report of errors that nothing else handled.
class App : public QApplication {
    Q_OBJECT
public:
    App(int& argc, char** argv);
    ~App() override;

    // The running application object.
    static App& instance();

    // Version data of this build, from the build settings.
    const qint64 MajorVersion = BuildSettings::majorVersion;
    const qint64 MinorVersion = BuildSettings::minorVersion;
    const qint64 BugVersion = BuildSettings::bugVersion;
    const qint64 NonReleaseVersion = BuildSettings::buildNumber;
    const qint64 StageCode = 3;
    const QString ShortVersion = QString::fromUtf8(BuildSettings::shortVersion);
    const QString LegalNotice = QString::fromUtf8(BuildSettings::legalNotice);

    // Build number for which the user turned the What's New window off.
    qint64 LastVersionChecked = 0;
    // Quit by itself once the last window has closed.
    bool AllowAutoQuit = false;

    // Start-up: the application's own opening, then the main window, then a document
    // path given on the command line (what the desktop's "Open With" passes).
    void start(const QStringList& arguments);

    void Event_Open();
    // What the update checker finds is shown to the user; before an installer is handed to the
    // system the quit question is asked, and a Yes ends the program without asking again.
    void followUpdateChecker(UpdaterEngine& checker);
    // The quit question, after the inspector's close question while it holds unapplied edits;
    // true refuses the quit.
    bool Event_CancelClose();
    // A clock document handed over by the desktop: read at once, no question asked.
    void Event_OpenDocument(const QString& path);
    // The last-resort report: hides every window, copies the details, tells the user,
    // then ends the event loop with exit code 1.
    bool Event_UnhandledException(const ErrorDetails& details);

    // The Quit command: asks when the clock or the inspector has unsaved changes.
    void requestQuit();
    // Ends the event loop without asking (the question has been answered already).
    void quitNow(int exitCode = 0);
    // The exit code asked for by the last quit, if any (tests read it).
    std::optional<int> requestedExit;

    // Runs the event loop, which SIGTERM, SIGHUP and SIGINT end as Quit does, without its
    // question; the exit code of the process.
    int run();

    bool notify(QObject* receiver, QEvent* event) override;

private:
    bool reporting = false;
    bool looping = false;
};
