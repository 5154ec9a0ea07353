#include "support/MainWindowLifetime.h"

#include "app/frmMain.h"

#include <QCoreApplication>
#include <QEvent>

void MainWindowLifetime::OnTestEnd(const testing::TestInfo&) {
    if (frmMain::exists())
        delete &frmMain::instance();
    // Windows the test let go of with deleteLater() go now, not in a later test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
