// Shared entry point of the test binaries: one application object on the offscreen platform.
#include "app/App.h"
#include "app/dlgNew.h"
#include "preferences/Preferences.h"
#include "support/MainWindowLifetime.h"
#include "support/ScopedPreferenceStore.h"
#include "ui-kit/ModalWindows.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new MainWindowLifetime);
    App app(argc, argv);
    // Tests never touch the user's real preferences.
    MemoryStore store;
    ScopedPreferenceStore storeInUse(store);
    // About and What's New close as soon as they are shown, and no page is fetched from the
    // network.
    ModalWindows::setRunner([](QDialog&) {});
    dlgNew::setPageSource([](const QUrl&, QObject*, auto) {});
    return RUN_ALL_TESTS();
}
