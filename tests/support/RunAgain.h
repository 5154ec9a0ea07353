#pragma once

// This test program run again, in an environment of its own: on a small offscreen screen, where
// the windows meet limits that the tests' desktop screen never shows, or with no runtime folder.
#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace RunAgain {

struct Run {
    bool passed = false;
    QString output; // what the run printed, its errors included
};

// Runs the tests that `filter` names (a GoogleTest filter) in `environment`.
inline Run inEnvironment(const QProcessEnvironment& environment, const QString& filter) {
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.setProcessEnvironment(environment);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=") + filter, QStringLiteral("--gtest_brief=1")});
    const bool ended = run.waitForFinished(60000);
    const QString output = QString::fromLocal8Bit(run.readAll());
    return {ended && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, output};
}

// Runs them on the screen described by tests/data/screens/`screen`.json.
inline Run onScreen(const QString& screen, const QString& filter) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QStringLiteral("offscreen:configfile=" QUARNIX_TEST_DATA "/screens/") +
                           screen + QStringLiteral(".json"));
    return inEnvironment(environment, filter);
}

// Runs them on each screen smaller than the tests' desktop, a laptop's of 1366 x 768 and one of
// 1024 x 768: each run passes, and `alsoCheck`, when given, is handed what it printed.
inline void expectPassingOnSmallScreens(
    const QString& filter,
    const std::function<void(const char* screen, const QString& output)>& alsoCheck = {}) {
    for (const char* screen : {"laptop", "small"}) {
        SCOPED_TRACE(screen);
        const Run run = onScreen(QString::fromLatin1(screen), filter);
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        if (alsoCheck)
            alsoCheck(screen, run.output);
    }
}

} // namespace RunAgain
