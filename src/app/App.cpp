#include "app/App.h"

#include "app/TerminationSignals.h"
#include "app/frmMain.h"
#include "editing/contInspector.h"
#include "quarnix/BuildSettings.h"
#include "ui-kit/UiServices.h"
#include "update-window/UpdatePrompts.h"
#include "update/DownloadFolder.h"
#include "update/UpdaterEngine.h"

#include <QClipboard>
#include <QFileInfo>
#include <QWidget>

App::App(int& argc, char** argv) : QApplication(argc, argv) {
    setOrganizationName(QStringLiteral("FernLark"));
    setApplicationName(QStringLiteral("Quarnix"));
    setApplicationVersion(ShortVersion);
    setQuitOnLastWindowClosed(false);
}

App::~App() = default;

App& App::instance() {
    return *static_cast<App*>(QCoreApplication::instance());
}

void App::start(const QStringList& arguments) {
    Event_Open();
    frmMain::instance(); // the one default window opens itself
    // Only a single document path is taken from the command line.
    if (arguments.size() == 2)
        Event_OpenDocument(arguments.at(1));
}

void App::Event_Open() {
    AllowAutoQuit = true;
    setQuitOnLastWindowClosed(AllowAutoQuit);
    // Installers whose program ended mid-download without removing them (a crash, SIGKILL, a
    // lost display) go now.
    DownloadFolder::removeAbandoned();
    // The name is given: the executable's own ("quarnix") is not the product's.
    UpdaterEngine& checker = UpdaterEngine::instance();
    followUpdateChecker(checker);
    checker.Init(UpdaterEngine::feedAddress(QString::fromUtf8(BuildSettings::updateHost)),
                 QStringLiteral("Quarnix"));
}

void App::followUpdateChecker(UpdaterEngine& checker) {
    UpdatePrompts::follow(
        checker, [this] { return !Event_CancelClose(); }, [this] { quitNow(0); });
}

bool App::Event_CancelClose() {
    // When the main window is gone its changes have been dropped already: nothing to ask.
    if (!frmMain::exists())
        return false;
    frmMain& window = frmMain::instance();
    // Edits not yet applied in the inspector are changes too, and its own question says so.
    if (contInspector* inspector = window.conSidePanel(); inspector && !inspector->askToClose())
        return true;
    if (!window.clock().isDirty())
        return false;
    const bool quit = UiServices::instance().askYesNo(
        QString(), QStringLiteral("You have unsaved changes. Do you want to quit?"),
        QStringLiteral("If you choose Yes, any changes will be lost."));
    return !quit;
}

void App::Event_OpenDocument(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return;
    frmMain::instance().LoadClock(info.absoluteFilePath(), frmMain::DocumentSource::Desktop);
}

bool App::Event_UnhandledException(const ErrorDetails& details) {
    for (QWidget* window : topLevelWidgets())
        window->hide();
    const QString text = details.text();
    // On X11 the clipboard empties when the program ends, unless a clipboard manager keeps it:
    // the dialog names the file that outlives it.
    const bool kept = details.keep();
    clipboard()->setText(text);
    UiServices::Message report{
        QStringLiteral("Error"), ErrorDetails::message(),   text + ErrorDetails::keptLine(kept),
        UiServices::Icon::Stop,  {QStringLiteral("Oops!")}, 0};
    UiServices::instance().showMessage(report);
    // Every window is hidden, so nothing would let the user quit: end here.
    quitNow(1);
    return true;
}

void App::requestQuit() {
    if (Event_CancelClose())
        return;
    quitNow(0);
}

void App::quitNow(int exitCode) {
    requestedExit = exitCode;
    // Outside the event loop (tests) there is nothing to end.
    if (looping)
        QCoreApplication::exit(exitCode);
}

int App::run() {
    // A logout, a hang-up or Ctrl+C ends the program as Quit does, but asks nothing: there may
    // be nobody left to answer.
    TerminationSignals endRequests;
    connect(&endRequests, &TerminationSignals::received, this, [this] { quitNow(0); });
    looping = true;
    const int code = exec();
    looping = false;
    return code;
}

bool App::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        if (!reporting) {
            reporting = true;
            Event_UnhandledException(ErrorDetails::fromException(error));
            reporting = false;
        }
    } catch (...) {
        if (!reporting) {
            reporting = true;
            Event_UnhandledException(ErrorDetails::fromUnknown());
            reporting = false;
        }
    }
    return true;
}
