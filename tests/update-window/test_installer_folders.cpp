// Where the installer is downloaded to, and that nothing of it outlives the program: ended by a
// signal, by SIGKILL (the next start clears it), or after a launch that failed; and that a
// temporary folder shared with other users never holds it.
#include "UpdateFixture.h"
#include "support/QtPrinters.h"
#include "support/ScopedEnvironment.h"

#include <QProcess>
#include <QPushButton>
#include <csignal>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

using InstallerFolderTest = UpdateFixture;

const QByteArray Installer = QByteArray("QUARNIX-INSTALLER-") + QByteArray(20000, 'q') + "-END";
// Far beyond a start under load: only a program that never gets there reaches it.
constexpr std::chrono::seconds ProgramWait{20};

bool makeFolder(const QString& path, mode_t mode) {
    return QDir().mkpath(path) && ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// The download folders in `folder`.
QStringList downloadFolders(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("quarnix-update-*")},
                                  QDir::Dirs | QDir::Hidden | QDir::System);
}

// A user of the program, with a temporary, runtime, configuration and home folder of their own.
struct User {
    QTemporaryDir root;
    QString temporary = root.filePath(QStringLiteral("tmp"));

    User() {
        for (const char* folder : {"tmp", "runtime", "home", "config"})
            EXPECT_TRUE(makeFolder(root.filePath(QString::fromLatin1(folder)), 0700));
    }
    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), temporary);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath("runtime"));
        environment.insert(QStringLiteral("HOME"), root.filePath("home"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath("home/.cache"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath("config"));
        return environment;
    }
};

// One run of the program, as the download probe.
class ProgramRun {
public:
    ProgramRun(const User& user, const QStringList& arguments) {
        process.setProcessEnvironment(user.environment());
        process.start(QStringLiteral(DOWNLOAD_PROBE), arguments);
    }
    ~ProgramRun() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    testing::AssertionResult waitForOutput(const QByteArray& line) {
        return waitFor(
            line.constData(),
            [this, &line] {
                output += process.readAllStandardOutput();
                return output.contains(line + '\n');
            },
            ProgramWait);
    }
    void send(int signalNumber) { ::kill(pid_t(process.processId()), signalNumber); }
    testing::AssertionResult waitForEnd() {
        const testing::AssertionResult ended = waitFor(
            "the program to end", [this] { return process.state() == QProcess::NotRunning; },
            ProgramWait);
        output += process.readAllStandardOutput();
        return ended;
    }
    // It ended as its Quit ends it, and showed nothing on the way.
    void expectEndedAsQuitDoes() {
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_FALSE(output.contains("MESSAGE:")) << output.toStdString();
    }

    QProcess process;
    QByteArray output;
};

class DownloadTest : public InstallerFolderTest {
protected:
    // A feed that announces a 10 GiB installer at `path`, whose server sends its first bytes and
    // then nothing more while the connection stays open: the download is under way until the
    // test ends it.
    void serveEndlessInstaller(const QByteArray& path = "/install") {
        const QByteArray start(256 * 1024, 'x');
        Route route = Route::stallingAfter(start, start.size());
        route.announcedLength = qint64(10) << 30;
        server.routes[path] = route;
        serveFeed("3.1", path, route.announcedLength, md5(start));
    }
    std::unique_ptr<ProgramRun> startDownload(const User& user) {
        return std::make_unique<ProgramRun>(
            user, QStringList{feedUrl(), TestCertificates::trusted().caFile()});
    }
};

TEST_F(DownloadTest, ASignalEndsTheProgramAsQuitDoesAndLeavesNothing) {
    serveEndlessInstaller();
    const int endings[] = {SIGTERM, SIGHUP, SIGINT};
    std::vector<std::unique_ptr<User>> users;
    std::vector<std::unique_ptr<ProgramRun>> runs;
    for (size_t i = 0; i < std::size(endings); ++i) {
        users.push_back(std::make_unique<User>());
        runs.push_back(startDownload(*users.back()));
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(strsignal(endings[i]));
        ASSERT_TRUE(runs[i]->waitForOutput("DOWNLOADING")) << runs[i]->output.toStdString();
        ASSERT_EQ(downloadFolders(users[i]->temporary).size(), 1) << "the installer arrives there";
        runs[i]->send(endings[i]);
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(strsignal(endings[i]));
        ASSERT_TRUE(runs[i]->waitForEnd());
        runs[i]->expectEndedAsQuitDoes();
        EXPECT_TRUE(QDir(users[i]->temporary).isEmpty()) << "the part that arrived is removed";
    }
}

TEST_F(DownloadTest, TheNextStartRemovesWhatAKilledProgramLeftAndKeepsWhatARunningOneHolds) {
    serveEndlessInstaller();
    const User user;
    const std::unique_ptr<ProgramRun> running = startDownload(user);
    const std::unique_ptr<ProgramRun> killed = startDownload(user);
    ASSERT_TRUE(running->waitForOutput("DOWNLOADING")) << running->output.toStdString();
    ASSERT_TRUE(killed->waitForOutput("DOWNLOADING")) << killed->output.toStdString();
    killed->send(SIGKILL);
    ASSERT_TRUE(killed->waitForEnd());
    ASSERT_EQ(downloadFolders(user.temporary).size(), 2) << "SIGKILL leaves its folder";

    ProgramRun next(user, {});
    ASSERT_TRUE(next.waitForEnd());
    next.expectEndedAsQuitDoes();
    EXPECT_EQ(downloadFolders(user.temporary).size(), 1) << "only the running download's stays";

    // That is the running download's: once it ends, nothing is left.
    running->send(SIGTERM);
    ASSERT_TRUE(running->waitForEnd());
    running->expectEndedAsQuitDoes();
    EXPECT_TRUE(QDir(user.temporary).isEmpty());
}

// The system only says that its opener started: the installer handed to it may be read long
// after the program quit. It stays, whole, through the starts that follow; what a killed
// download left goes at the first of them.
TEST_F(DownloadTest, AnInstallerHandedOverStaysThroughTheStartsThatFollow) {
    serveEndlessInstaller("/endless");
    server.routes["/endless.xml"] = server.routes["/app-updates/appcast.xml"];
    serveInstaller(Installer);
    const User user;
    const QString caFile = TestCertificates::trusted().caFile();
    ProgramRun handingOver(user, {feedUrl(), caFile, QStringLiteral("hand-over")});
    ProgramRun killed(user, {server.url(QStringLiteral("/endless.xml")), caFile});
    ASSERT_TRUE(handingOver.waitForEnd());
    handingOver.expectEndedAsQuitDoes();
    const qsizetype named = handingOver.output.indexOf("OPENED:");
    ASSERT_GE(named, 0) << handingOver.output.toStdString();
    const QString installer = QFile::decodeName(
        handingOver.output.sliced(named + 7, handingOver.output.indexOf('\n', named) - named - 7));
    ASSERT_TRUE(killed.waitForOutput("DOWNLOADING")) << killed.output.toStdString();
    killed.send(SIGKILL);
    ASSERT_TRUE(killed.waitForEnd());
    ASSERT_EQ(downloadFolders(user.temporary).size(), 2);

    for (const int start : {1, 2}) {
        SCOPED_TRACE(start);
        ProgramRun next(user, {});
        ASSERT_TRUE(next.waitForEnd());
        next.expectEndedAsQuitDoes();
        EXPECT_EQ(downloadFolders(user.temporary),
                  QStringList{QFileInfo(QFileInfo(installer).absolutePath()).fileName()});
        QFile handedOver(installer);
        ASSERT_TRUE(handedOver.open(QIODevice::ReadOnly));
        EXPECT_EQ(handedOver.readAll(), Installer);
    }
}

TEST_F(InstallerFolderTest, AFailedLaunchLeavesNothingAndRetriesPileNothingUp) {
    serveInstaller(Installer);
    QTemporaryDir temporary;
    const ScopedEnvironment inUse{{"TMPDIR", QFile::encodeName(temporary.path())}};
    openerAnswers(1); // as when there is no xdg-open
    for (const int attempt : {1, 2}) {
        SCOPED_TRACE(attempt);
        ui.messages.clear();
        offered().InstallButton->click();
        ASSERT_TRUE(waitFor("a message", [this] { return !ui.messages.isEmpty(); }));
        EXPECT_EQ(ui.messageTexts(), QStringList{"Failed to launch the updater. Error 1"});
        EXPECT_TRUE(QDir(temporary.path()).isEmpty()) << "what was not handed over is removed";
        UpdateWindow::instance().close();
        ASSERT_TRUE(waitFor("the update window to close", [] { return !UpdateWindow::exists(); }));
    }
    EXPECT_EQ(opened.size(), 2);
    EXPECT_FALSE(App::instance().requestedExit.has_value());
}

// Another user could rename a folder of a path in a temporary folder that all may write to and
// that is not sticky, and put their own installer in its place: the installer goes to a private
// folder of this user instead, or is refused.
TEST_F(InstallerFolderTest, ASharedTemporaryFolderNeverHoldsTheInstaller) {
    QTemporaryDir root;
    const QString shared = root.filePath(QStringLiteral("shared"));
    const QString sharedHome = root.filePath(QStringLiteral("shared-home"));
    const QString runtime = root.filePath(QStringLiteral("runtime"));
    const QString home = root.filePath(QStringLiteral("home"));
    ASSERT_TRUE(makeFolder(shared, 0777) && makeFolder(sharedHome, 0777));
    ASSERT_TRUE(makeFolder(runtime, 0700) && makeFolder(home, 0700));
    const QString cache = home + QStringLiteral("/.qttest/cache/FernLark/Quarnix");
    const struct {
        const char* name;
        QString runtime;
        QString home;
        QString holder; // empty: refused
    } cases[] = {
        {"a private runtime folder", runtime, home, runtime},
        {"no runtime folder: the cache folder", {}, home, cache},
        {"a shared runtime folder: the cache folder", shared, home, cache},
        {"no private place at all", shared, sharedHome, {}},
    };
    serveInstaller(Installer);
    openerAnswers(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        opened.clear();
        App::instance().requestedExit.reset();
        const ScopedEnvironment places{{"TMPDIR", QFile::encodeName(shared)},
                                       {"XDG_RUNTIME_DIR", QFile::encodeName(c.runtime)},
                                       {"HOME", QFile::encodeName(c.home)}};
        offered().InstallButton->click();
        ASSERT_TRUE(waitFor("the download's end",
                            [this] { return !ui.messages.isEmpty() || !opened.isEmpty(); }));
        EXPECT_TRUE(QDir(shared).isEmpty()) << "nothing is written to the shared folder";
        if (c.holder.isEmpty()) {
            EXPECT_EQ(
                ui.messageTexts(),
                QStringList{"Failed to write the updater to disc. No update was installed. "});
            EXPECT_TRUE(opened.isEmpty());
        } else {
            ASSERT_EQ(opened.size(), 1) << ui.messageTexts().join(u'\n').toStdString();
            const QFileInfo file(opened[0]);
            EXPECT_EQ(QFileInfo(file.absolutePath()).absolutePath(),
                      QFileInfo(c.holder).canonicalFilePath());
            EXPECT_EQ(file.canonicalFilePath(), opened[0]) << "no link in the path handed over";
            QFile handedOver(opened[0]);
            ASSERT_TRUE(handedOver.open(QIODevice::ReadOnly));
            EXPECT_EQ(handedOver.readAll(), Installer);
        }
        UpdateWindow::instance().close();
        ASSERT_TRUE(waitFor("the update window to close", [] { return !UpdateWindow::exists(); }));
    }
}

} // namespace
