// The unhandled-error report: its text, what it copies and the end of the process.
#include "app/ErrorReport.h"
#include "support/SmallFileSystem.h"
#include "ui-kit/UiServices.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <fcntl.h>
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
    // The clipboard may empty with the program: the dialog also names the file that keeps the
    // details, on a line of its own below them.
    const QString reportPath = config.filePath(QStringLiteral("FernLark/ErrorReport.log"));
    EXPECT_EQ(shown, copied + "The details are also kept in " + reportPath);
    EXPECT_TRUE(copied.startsWith("(anonymous namespace)::ProbeError\nStack:\n"))
        << qPrintable(copied);
    // The stack is the thrower's, named, with its caller next: not that of the place that
    // caught the error.
    const QStringList stack = copied.split(u'\n').mid(2);
    ASSERT_GT(stack.size(), 2) << qPrintable(copied);
    EXPECT_TRUE(stack[0].startsWith("throwFromTheProbe()")) << qPrintable(copied);
    EXPECT_TRUE(stack[1].startsWith("ProbeThrower::event(QEvent*)")) << qPrintable(copied);

    // The report file beside Updater.log held the details before the report was shown, and
    // keeps them, readable by the user alone; standard error has them too, and names the file.
    EXPECT_EQ(fileWhenShown, copied);
    QFile kept(reportPath);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(kept.readAll()), copied);
    EXPECT_EQ(kept.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    EXPECT_TRUE(errors.contains(copied)) << qPrintable(errors);
    EXPECT_TRUE(errors.contains("(also kept in " + reportPath + "):")) << qPrintable(errors);
}

// A report that cannot be written whole (a full disk) leaves the earlier one as it was, and
// standard error says the report could not be kept there.
TEST(ErrorReportTest, AFullDiskKeepsTheEarlierReportAndSaysSo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString disk = dir.filePath(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    const QString path = disk + QStringLiteral("/ErrorReport.log");
    const QString errorsFile = dir.filePath(QStringLiteral("errors.txt"));
    const QByteArray earlier = "EarlierError\nStack:\nbefore()\n";
    const ErrorDetails details{QStringLiteral("std::runtime_error"), {"first()", "second()"}};
    const QByteArray reply = SmallFileSystem::run(disk, 64 * 1024, [&]() -> QByteArray {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(earlier) != earlier.size() ||
            !file.flush() || !SmallFileSystem::fillUpTo(disk + QStringLiteral("/filler"), 0))
            return "skip: the small file system could not be prepared";
        file.close();
        const int errors =
            ::open(QFile::encodeName(errorsFile).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (errors < 0 || dup2(errors, STDERR_FILENO) < 0)
            return "skip: standard error could not be caught";
        const bool kept = details.keep(path);
        QFile left(path);
        const QByteArray content = left.open(QIODevice::ReadOnly) ? left.readAll() : "(none)";
        return QByteArray(kept ? "kept" : "not kept") + '\n' + content;
    });
    if (reply.startsWith("skip: "))
        GTEST_SKIP() << reply.constData();
    EXPECT_EQ(reply, "not kept\n" + earlier);
    QFile errors(errorsFile);
    ASSERT_TRUE(errors.open(QIODevice::ReadOnly));
    const QString said = QString::fromUtf8(errors.readAll());
    EXPECT_TRUE(said.contains("(it could not be kept in " + path + "):\n" + details.text()))
        << qPrintable(said);
    EXPECT_FALSE(said.contains("also kept")) << qPrintable(said);
    EXPECT_EQ(ErrorDetails::keptLine(false, path), "The details could not be kept in " + path);
}

} // namespace
