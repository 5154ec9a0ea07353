// Shared entry point of the test binaries: one application object on the offscreen platform.
#include "app/App.h"
#include "app/dlgNew.h"
#include "preferences/Preferences.h"
#include "support/MainWindowLifetime.h"
#include "support/ScopedPreferenceStore.h"
#include "ui-kit/ModalWindows.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The offscreen platform warns at every window it cannot raise or hint ("This plugin does not
// support raise()"): hundreds of lines a run, which bury a failure's own lines in a log.
QtMessageHandler platformDefault = nullptr;

void withoutPlatformShortfalls(QtMsgType type, const QMessageLogContext& context,
                               const QString& message) {
    if (type == QtWarningMsg && message.startsWith(u"This plugin does not support"))
        return;
    platformDefault(type, context, message);
}

} // namespace

int main(int argc, char** argv) {
    // A desktop screen, unless the run names screens of its own (a test that runs this program
    // again on a small screen does).
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(u"offscreen:"))
        qputenv("QT_QPA_PLATFORM",
                "offscreen:configfile=" QUARNIX_TEST_DATA "/screens/desktop.json");
    // Without XDG_RUNTIME_DIR Qt makes a runtime folder in the temporary folder that nobody
    // removes: the tests then have one of their own (owner only), removed when they end, which
    // the programs they start (death tests among them) share.
    std::optional<QTemporaryDir> runtime;
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        runtime.emplace();
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
    }
    platformDefault = qInstallMessageHandler(withoutPlatformShortfalls);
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
