// The windows under a real window manager, which frames, stacks and titles them as a desktop
// does and the offscreen platform cannot: on a virtual display (Xvfb) of a laptop's 1366 x 768
// and on one of 1024 x 768, each with a manager (openbox) of its own, the cases of
// window_manager_probe.cpp run in a program of their own.
#include "support/VirtualDisplay.h"
#include "support/WaitFor.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace {

// A virtual display of the given size with a window manager on it, both ended with it.
class ManagedDisplay {
public:
    // Empty when all went well, else what did not.
    QString start(const QString& size) {
        if (!home.isValid())
            return QStringLiteral("no temporary folder");
        if (!x.start(size))
            return QStringLiteral("Xvfb did not start, or took no connection");
        manager.setProcessEnvironment(environment());
        manager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!manager.waitForStarted(10000))
            return QStringLiteral("openbox did not start");
        // The manager is at work once it names itself on the root window and says where
        // windows may lie.
        const bool managing = waitFor("the window manager", [this] {
            return hasRootProperty("_NET_SUPPORTING_WM_CHECK") && hasRootProperty("_NET_WORKAREA");
        });
        return managing ? QString() : QStringLiteral("openbox did not take the display");
    }

    // The manager goes before its display.
    ~ManagedDisplay() {
        manager.terminate();
        if (!manager.waitForFinished(5000))
            manager.kill();
        manager.waitForFinished(5000);
    }

    // The environment of a program on this display: X, and a home of its own.
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(x.name()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        return env;
    }

private:
    bool hasRootProperty(const char* property) {
        const xcb_atom_t known = x.atom(property, true);
        if (known == XCB_ATOM_NONE)
            return false;
        auto* reply = xcb_get_property_reply(
            x.connection(),
            xcb_get_property(x.connection(), 0, x.root(), known, XCB_ATOM_ANY, 0, 1), nullptr);
        const bool present = reply && reply->type != XCB_ATOM_NONE;
        free(reply);
        return present;
    }

    QTemporaryDir home;
    VirtualDisplay x;
    QProcess manager;
};

// Runs the probe's cases that `filter` names on each screen size, a display of its own each.
void runOnEachScreen(const QString& filter) {
    for (const char* size : {"1366x768", "1024x768"}) {
        SCOPED_TRACE(size);
        ManagedDisplay display;
        const QString failed = display.start(QString::fromLatin1(size));
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        QProcess probe;
        probe.setProcessEnvironment(display.environment());
        probe.setProcessChannelMode(QProcess::MergedChannels);
        probe.start(
            QStringLiteral(WINDOW_MANAGER_PROBE),
            {QStringLiteral("--gtest_filter=") + filter, QStringLiteral("--gtest_brief=1")});
        const bool ended = probe.waitForFinished(120000);
        const std::string output = probe.readAll().toStdString();
        EXPECT_TRUE(ended && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            << output;
        EXPECT_EQ(output.find("[==========] 0 tests"), std::string::npos)
            << "no case ran: " << output;
    }
}

class UnderAWindowManager : public testing::Test {
protected:
    void SetUp() override {
        for (const char* program : {"Xvfb", "openbox", "xdotool"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                GTEST_SKIP() << program << " is not installed (make deps installs it)";
    }
};

TEST_F(UnderAWindowManager, TheMainWindowOpensWholeOnTheScreen) {
    runOnEachScreen(QStringLiteral("*.TheMainWindowOpens*"));
}

TEST_F(UnderAWindowManager, TheMainWindowShownAndMaximisedAtOnceStaysMaximised) {
    runOnEachScreen(QStringLiteral("*.TheMainWindowShownAndMaximised*"));
}

TEST_F(UnderAWindowManager, ResetWindowsLaysTheWindowOutAsANewOne) {
    runOnEachScreen(QStringLiteral("*.ResetWindows*"));
}

TEST_F(UnderAWindowManager, TheColourPanelComesAndStaysInFront) {
    runOnEachScreen(QStringLiteral("*.TheColourPanel*:*.ASwatchPress*"));
}

} // namespace
