/*
 * Turns the checker's three signals into a window or a message. The handlers stay connected for as
 * long as the checker lives, so follow returns before anything is shown.
 */
#include "update-window/UpdatePrompts.h"

#include "ui-kit/UiServices.h"
#include "update-window/UpdateWindow.h"
#include "update/UpdaterEngine.h"

namespace UpdatePrompts {

void follow(UpdaterEngine& checker, std::function<bool()> mayQuit, std::function<void()> quit) {
    // Both callbacks are captured by value, because follow's parameters are gone when the signal
    // arrives.
    QObject::connect(&checker, &UpdaterEngine::updateFound, &checker,
                     [mayQuit, quit](const UpdateOffer& offer, const QString& appname) {
                         // One window runs at most one download: an open one is only raised.
                         if (UpdateWindow::exists()) {
                             UpdateWindow::instance().raise();
                             UpdateWindow::instance().activateWindow();
                             return;
                         }
                         UpdateWindow& window = UpdateWindow::instance();
                         window.setQuitQuestion(mayQuit);
                         // The window deletes itself on close, taking this connection with it, so
                         // each new window is connected once and quit runs once per installer
                         // handed over.
                         QObject::connect(&window, &UpdateWindow::installerOpened, &window, quit);
                         window.Init(offer.version, offer.releaseNotesUrl, offer.downloadUrl,
                                     offer.length, offer.checksum, appname);
                     });
    QObject::connect(&checker, &UpdaterEngine::checkFailed, &checker,
                     [] { UiServices::instance().inform(UpdaterEngine::kFailedToFindUpdate()); });
    QObject::connect(&checker, &UpdaterEngine::newestVersionRunning, &checker, [&checker] {
        // Both values go into one arg call, so a "%2" inside the name is not taken for a
        // placeholder.
        UiServices::instance().inform(
            UpdaterEngine::kNewestVersion().arg(checker.appname, checker.runningVersion), {},
            UiServices::Icon::Note);
    });
}

} // namespace UpdatePrompts
