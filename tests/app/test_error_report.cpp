// The unhandled-error report: its text, what it copies and the end of the process.
#include "app/ErrorReport.h"
#include "ui-kit/UiServices.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ErrorDetailsTest, TextHasTypeStackHeaderAndOneLinePerEntry) {
    ErrorDetails details{QStringLiteral("std::runtime_error"), {"first()", "second()"}};
    EXPECT_EQ(details.text(), "std::runtime_error\nStack:\nfirst()\nsecond()\n");
    ErrorDetails empty{QStringLiteral("Oddity"), {}};
    EXPECT_EQ(empty.text(), "Oddity\nStack:\n");
}

TEST(ErrorDetailsTest, MessageNamesTheSupportAddress) {
    const QString message = ErrorDetails::message();
    EXPECT_TRUE(message.startsWith("Oops! This is embarrassing.  I have encountered an "
                                   "unexpected error and need to quit.\n"));
    EXPECT_TRUE(message.contains("create an email to support@quarnix.example and copy the "
                                 "Clipboard. Sorry\n"));
}

// The details outlive the process: on standard error and in a report file beside Updater.log,
// written before the report is shown.
TEST(ErrorReportTest, ThrownInAnEventHandlerReportsCopiesKeepsAndEndsWithCodeOne) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(ERROR_REPORT_PROBE), {});
    ASSERT_TRUE(probe.waitForFinished(30000));
    const QString out = QString::fromUtf8(probe.readAllStandardOutput());
    const QString errors = QString::fromUtf8(probe.readAllStandardError());
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 1) << qPrintable(out);

    EXPECT_TRUE(out.contains("TITLE:Error\n"));
    EXPECT_TRUE(
        out.contains(QStringLiteral("ICON:%1\n").arg(static_cast<int>(UiServices::Icon::Stop))));
    EXPECT_TRUE(out.contains("BUTTONS:Oops!\n"));
    EXPECT_TRUE(out.contains("MESSAGE:" + ErrorDetails::message() + "\nEXPLANATION:"));
    EXPECT_TRUE(out.contains("MAINVISIBLE:0\n"));
    const qsizetype explanation = out.indexOf("EXPLANATION:");
    const qsizetype clipboard = out.indexOf("\nCLIPBOARD:");
    const qsizetype reportFile = out.indexOf("\nREPORTFILE:");
    const qsizetype end = out.lastIndexOf("\nEND\n");
    ASSERT_TRUE(explanation >= 0 && clipboard > explanation && reportFile > clipboard &&
                end > reportFile)
        << qPrintable(out);
    const QString shown = out.mid(explanation + 12, clipboard - explanation - 12);
    const QString copied = out.mid(clipboard + 11, reportFile - clipboard - 11);
    const QString fileWhenShown = out.mid(reportFile + 12, end - reportFile - 12);
    EXPECT_EQ(shown, copied);
    EXPECT_TRUE(shown.startsWith("(anonymous namespace)::ProbeError\nStack:\n"))
        << qPrintable(shown);
    // The stack is the thrower's, named, with its caller next: not that of the place that
    // caught the error.
    const QStringList stack = shown.split(u'\n').mid(2);
    ASSERT_GT(stack.size(), 2) << qPrintable(shown);
    EXPECT_TRUE(stack[0].startsWith("throwFromTheProbe()")) << qPrintable(shown);
    EXPECT_TRUE(stack[1].startsWith("ProbeThrower::event(QEvent*)")) << qPrintable(shown);

    // The report file beside Updater.log held the details before the report was shown, and
    // keeps them, readable by the user alone; standard error has them too.
    EXPECT_EQ(fileWhenShown, shown);
    QFile kept(config.filePath(QStringLiteral("FernLark/ErrorReport.log")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(kept.readAll()), shown);
    EXPECT_EQ(kept.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    EXPECT_TRUE(errors.contains(shown)) << qPrintable(errors);
}

} // namespace
