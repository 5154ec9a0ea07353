// The installer's download folder: where it is made, that its lock tells a running download
// from an abandoned one, and what the start-up's clearing removes and what it never touches;
// what depends on who owns a folder is also tried as an ordinary user, in a program of its own.
#include "support/QtPrinters.h"
#include "support/ScopedEnvironment.h"
#include "update/DownloadFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <filesystem>
#include <grp.h>
#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int modeOf(const QString& path) {
    const auto perms = std::filesystem::symlink_status(path.toStdString()).permissions();
    return static_cast<int>(perms & std::filesystem::perms::mask);
}

bool makeFolder(const QString& path, mode_t mode) {
    return QDir().mkpath(path) && ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

bool writeFile(const QString& path, const QByteArray& bytes = "bytes") {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A download folder as a program that was killed leaves it: its lock file held by no one.
bool makeLeftFolder(const QString& path, mode_t mode = 0700) {
    return makeFolder(path, mode) && writeFile(path + "/lock", {});
}

// What the file at `path` holds; null when it cannot be read.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What in `folder` is named like a download folder, in the order of QStringList::sort.
QStringList downloadFolders(const QString& folder) {
    QStringList names =
        QDir(folder).entryList({QStringLiteral("quarnix-update-*")},
                               QDir::Dirs | QDir::Files | QDir::System | QDir::Hidden);
    names.sort();
    return names;
}

// The temporary, runtime and cache folders (the cache folder under HOME in the tests).
class Places {
public:
    Places(const QString& temporary, const QString& runtime, const QString& home)
        : environment{{"TMPDIR", encoded(temporary)},
                      {"XDG_RUNTIME_DIR", encoded(runtime)},
                      {"HOME", encoded(home)}} {}
    static QString cacheUnder(const QString& home) {
        return home + QStringLiteral("/.qttest/cache/FernLark/Quarnix");
    }

private:
    // An empty path unsets its variable.
    static QByteArray encoded(const QString& path) {
        return path.isEmpty() ? QByteArray() : QFile::encodeName(path);
    }
    ScopedEnvironment environment;
};

TEST(DownloadFolder, IsMadeWhereNoOtherUserCanRenameAFolderOfItsPath) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const auto at = [&root](const char* name) {
        return root.filePath(QString::fromLatin1(name));
    };
    ASSERT_TRUE(makeFolder(at("private"), 0700));
    ASSERT_TRUE(makeFolder(at("readable"), 0755));
    ASSERT_TRUE(makeFolder(at("sticky"), 01777));
    ASSERT_TRUE(makeFolder(at("shared"), 0777));
    ASSERT_TRUE(makeFolder(at("shared/private"), 0700));
    ASSERT_TRUE(makeFolder(at("group"), 0770));
    ASSERT_TRUE(makeFolder(at("runtime"), 0700));
    ASSERT_TRUE(makeFolder(at("home"), 0700));
    ASSERT_TRUE(makeFolder(at("shared-home"), 0777));
    ASSERT_TRUE(QFile::link(at("private"), at("link")));
    const QString cache = Places::cacheUnder(at("home"));
    const struct {
        const char* temporary;
        const char* runtime;
        const char* home;
        QString holder; // empty: none is made
    } cases[] = {
        {"private", "runtime", "home", at("private")},
        {"readable", "runtime", "home", at("readable")},
        {"sticky", "runtime", "home", at("sticky")},
        // The path handed on names no link: each folder of it was checked.
        {"link", "runtime", "home", at("private")},
        {"shared", "runtime", "home", at("runtime")},
        {"shared/private", "runtime", "home", at("runtime")},
        {"group", "runtime", "home", at("runtime")},
        {"shared", "", "home", cache},
        {"shared", "shared", "home", cache},
        {"shared", "shared", "shared-home", {}},
        // A temporary folder that is missing is not passed over: nothing can be written.
        {"missing", "runtime", "home", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.temporary) + ", runtime " + c.runtime + ", home " + c.home);
        const Places places(at(c.temporary), *c.runtime ? at(c.runtime) : QString(), at(c.home));
        const std::unique_ptr<DownloadFolder> folder = DownloadFolder::make();
        EXPECT_TRUE(QDir(at("shared")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries) ==
                    QStringList{"private"})
            << "nothing is made in the shared folder";
        if (c.holder.isEmpty()) {
            EXPECT_FALSE(folder);
            continue;
        }
        ASSERT_TRUE(folder);
        const QFileInfo made(folder->path());
        EXPECT_EQ(made.absolutePath(), QFileInfo(c.holder).canonicalFilePath());
        EXPECT_EQ(made.canonicalFilePath(), folder->path());
        EXPECT_TRUE(made.fileName().contains(QRegularExpression("^quarnix-update-[A-Za-z0-9]{6}$")))
            << made.fileName().toStdString();
        EXPECT_EQ(modeOf(folder->path()), 0700);
        folder->remove();
        EXPECT_FALSE(QFileInfo::exists(folder->path()));
    }
}

// What a download leaves, and what the start-up after it finds.
TEST(DownloadFolder, TheStartUpRemovesAbandonedFoldersOnly) {
    QTemporaryDir root;
    const QString temporary = root.filePath("tmp");
    const QString runtime = root.filePath("runtime");
    const QString home = root.filePath("home");
    const QString elsewhere = root.filePath("elsewhere");
    for (const QString& folder : {temporary, runtime, home, elsewhere})
        ASSERT_TRUE(makeFolder(folder, 0700));
    ASSERT_TRUE(writeFile(elsewhere + "/kept"));
    const Places places(temporary, runtime, home);

    // A download under way, and one that a killed program left, each with its installer; the
    // latter also holds a link to a file outside.
    std::unique_ptr<DownloadFolder> running = DownloadFolder::make();
    ASSERT_TRUE(running);
    ASSERT_TRUE(writeFile(running->path() + "/install.exe"));
    QString abandoned;
    {
        const std::unique_ptr<DownloadFolder> killed = DownloadFolder::make();
        ASSERT_TRUE(killed);
        abandoned = killed->path();
        ASSERT_TRUE(writeFile(abandoned + "/install.exe"));
        ASSERT_TRUE(QFile::link(elsewhere + "/kept", abandoned + "/link"));
    }
    // What killed programs left in the runtime and the cache folder.
    const QString cache = Places::cacheUnder(home);
    ASSERT_TRUE(makeFolder(cache, 0700));
    ASSERT_TRUE(makeLeftFolder(runtime + "/quarnix-update-RunTim"));
    ASSERT_TRUE(makeLeftFolder(cache + "/quarnix-update-CaChed"));
    // What only looks like one: a folder without a lock file (of an earlier version, or the
    // user's own named so), one whose lock file is a link to a file of the user's, or a
    // folder, one that others may read, a link to a folder, a file, names of other forms.
    ASSERT_TRUE(makeFolder(temporary + "/quarnix-update-AbCdEf", 0700));
    ASSERT_TRUE(writeFile(temporary + "/quarnix-update-AbCdEf/install.exe"));
    ASSERT_TRUE(makeFolder(temporary + "/quarnix-update-LockLn", 0700));
    ASSERT_TRUE(QFile::link(elsewhere + "/kept", temporary + "/quarnix-update-LockLn/lock"));
    ASSERT_TRUE(makeFolder(temporary + "/quarnix-update-LockDr/lock", 0700));
    ASSERT_TRUE(
        ::chmod(QFile::encodeName(temporary + "/quarnix-update-LockDr").constData(), 0700) == 0);
    ASSERT_TRUE(makeLeftFolder(temporary + "/quarnix-update-OpenTo", 0755));
    ASSERT_TRUE(QFile::link(elsewhere, temporary + "/quarnix-update-LinkEd"));
    ASSERT_TRUE(writeFile(temporary + "/quarnix-update-FiLeAb"));
    ASSERT_TRUE(makeFolder(temporary + "/quarnix-update-TooLong1", 0700));
    ASSERT_TRUE(makeFolder(temporary + "/quarnix-update-dot.ab", 0700));
    ASSERT_TRUE(makeFolder(temporary + "/other-AbCdEf", 0700));
    // Another user's folder, and a folder of this user's with another user's lock file, when
    // this test may give them away.
    const bool otherOwner = ::geteuid() == 0;
    if (otherOwner) {
        ASSERT_TRUE(makeLeftFolder(temporary + "/quarnix-update-NotMin"));
        ASSERT_EQ(::chown(QFile::encodeName(temporary + "/quarnix-update-NotMin").constData(),
                          65534, 65534),
                  0);
        ASSERT_TRUE(makeLeftFolder(temporary + "/quarnix-update-NotMyL"));
        ASSERT_EQ(::chown(QFile::encodeName(temporary + "/quarnix-update-NotMyL/lock").constData(),
                          65534, 65534),
                  0);
    }

    DownloadFolder::removeAbandoned();

    QStringList left = {QFileInfo(running->path()).fileName(),
                        "quarnix-update-AbCdEf",
                        "quarnix-update-LockLn",
                        "quarnix-update-LockDr",
                        "quarnix-update-OpenTo",
                        "quarnix-update-FiLeAb",
                        "quarnix-update-LinkEd",
                        "quarnix-update-TooLong1",
                        "quarnix-update-dot.ab"};
    if (otherOwner)
        left << "quarnix-update-NotMin"
             << "quarnix-update-NotMyL";
    left.sort();
    EXPECT_EQ(downloadFolders(temporary), left);
    EXPECT_TRUE(QFileInfo::exists(temporary + "/quarnix-update-AbCdEf/install.exe"));
    EXPECT_TRUE(downloadFolders(runtime).isEmpty());
    EXPECT_TRUE(downloadFolders(cache).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(temporary + "/other-AbCdEf"));
    EXPECT_TRUE(QFileInfo::exists(running->path() + "/install.exe")) << "a running download";
    EXPECT_FALSE(QFileInfo::exists(abandoned));
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files), QStringList{"kept"})
        << "a link is removed, never what it names";

    // Once its program ends without removing it, the next start removes that one too.
    const QString ended = running->path();
    running.reset();
    DownloadFolder::removeAbandoned();
    EXPECT_FALSE(QFileInfo::exists(ended));
}

// A lock "file" that is no file, a folder or a named pipe, is none of the program's: the folder
// is no download folder, and what it holds stays.
TEST(DownloadFolder, ALockThatIsNoFileLeavesItsFolderAlone) {
    QTemporaryDir root;
    const QString temporary = root.filePath("tmp");
    ASSERT_TRUE(makeFolder(temporary, 0700));
    const Places places(temporary, {}, root.filePath("home"));
    const QString folderLock = temporary + "/quarnix-update-LockDr";
    const QString pipeLock = temporary + "/quarnix-update-LockPp";
    const QString fileLock = temporary + "/quarnix-update-LockFl";
    ASSERT_TRUE(makeFolder(folderLock + "/lock", 0700) && makeFolder(folderLock, 0700));
    ASSERT_TRUE(makeFolder(pipeLock, 0700));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipeLock + "/lock").constData(), 0600), 0);
    ASSERT_TRUE(makeLeftFolder(fileLock));
    for (const QString& folder : {folderLock, pipeLock, fileLock})
        ASSERT_TRUE(writeFile(folder + "/install.exe", "installer"));

    DownloadFolder::removeAbandoned();

    EXPECT_FALSE(QFileInfo::exists(fileLock)) << "a folder that a killed program left goes";
    for (const QString& folder : {folderLock, pipeLock}) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_EQ(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System),
                  (QStringList{"install.exe", "lock"}));
        EXPECT_EQ(contentsOf(folder + "/install.exe"), "installer");
    }
}

// The digits of `seconds` + 2^64, whose value a 64-bit integer wraps round to `seconds`.
QByteArray wrappingRoundTo(qint64 seconds) {
    // 2^64 = 1844674407 * 10^10 + 3709551616, and `seconds` is under 10^10.
    constexpr qint64 TenDigits = 10000000000;
    const qint64 low = 3709551616 + seconds;
    return QByteArray::number(1844674407 + low / TenDigits) +
           QByteArray::number(low % TenDigits).rightJustified(10, '0');
}

// A download folder whose installer was handed to the system stays through the starts that
// follow, for a week after the hand-over (which its mark says, as the program wrote it); a mark
// that is not of the program's writing, or not a file of the user's, keeps nothing.
TEST(DownloadFolder, AnInstallerHandedOverStaysForAWeek) {
    QTemporaryDir root;
    const QString temporary = root.filePath("tmp");
    const QString elsewhere = root.filePath("elsewhere");
    ASSERT_TRUE(makeFolder(temporary, 0700) && makeFolder(elsewhere, 0700));
    const Places places(temporary, {}, root.filePath("home"));

    QString handedOver;
    {
        const std::unique_ptr<DownloadFolder> folder = DownloadFolder::make();
        ASSERT_TRUE(folder);
        handedOver = folder->path();
        ASSERT_TRUE(writeFile(handedOver + "/install.exe", "installer"));
        ASSERT_TRUE(folder->markHandedOver());
    }
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    constexpr qint64 Day = 24 * 60 * 60;
    const auto at = [now](qint64 offset) {
        return QByteArray::number(now + offset) + '\n';
    };
    ASSERT_TRUE(writeFile(elsewhere + "/fresh", at(0)));
    const struct {
        const char* name;
        QByteArray mark;
        bool kept;
    } cases[] = {
        {"six days ago", at(-6 * Day), true},
        {"eight days ago", at(-8 * Day), false},
        {"six days ahead (the clock was set back)", at(6 * Day), true},
        {"eight days ahead", at(8 * Day), false},
        {"far ahead", "99999999999999999999999\n", false},
        // A 64-bit integer that took these digits would wrap round to now.
        {"2^64 seconds ahead", wrappingRoundTo(now) + '\n', false},
        {"a colon, the character after 9, for its last digit",
         QByteArray::number(now / 10 - 1) + ":\n", false},
        {"a time after zeros, longer than any mark is written",
         QByteArray(25 - at(0).size(), '0') + at(0), false},
        {"a time with a blank for its line end", at(0).chopped(1) + ' ', false},
        {"a time with a sign", "+" + at(0), false},
        {"a time and more", at(0) + at(0), false},
        {"no time", "yesterday\n", false},
        {"empty", "", false},
    };
    QStringList kept = {QFileInfo(handedOver).fileName()};
    QStringList gone;
    int number = 0;
    for (const auto& c : cases) {
        const QString folder =
            temporary + QStringLiteral("/quarnix-update-Mark%1").arg(++number, 2, 10, QChar('0'));
        ASSERT_TRUE(makeLeftFolder(folder));
        ASSERT_TRUE(writeFile(folder + "/install.exe", "installer"));
        ASSERT_TRUE(writeFile(folder + "/handed-over", c.mark));
        (c.kept ? kept : gone) << QFileInfo(folder).fileName();
    }
    // Marks that are no file of the user's: a link to a fresh one, a named pipe.
    const QString linked = temporary + "/quarnix-update-MarkLn";
    ASSERT_TRUE(makeLeftFolder(linked));
    ASSERT_TRUE(QFile::link(elsewhere + "/fresh", linked + "/handed-over"));
    const QString piped = temporary + "/quarnix-update-MarkPp";
    ASSERT_TRUE(makeLeftFolder(piped));
    ASSERT_EQ(::mkfifo(QFile::encodeName(piped + "/handed-over").constData(), 0600), 0);
    gone << QFileInfo(linked).fileName() << QFileInfo(piped).fileName();
    // Another user's mark, when this test may give it away.
    if (::geteuid() == 0) {
        const QString foreign = temporary + "/quarnix-update-MarkFo";
        ASSERT_TRUE(makeLeftFolder(foreign));
        ASSERT_TRUE(writeFile(foreign + "/handed-over", at(0)));
        ASSERT_EQ(::chown(QFile::encodeName(foreign + "/handed-over").constData(), 65534, 65534),
                  0);
        gone << QFileInfo(foreign).fileName();
    }
    kept.sort();

    for (const int start : {1, 2}) {
        SCOPED_TRACE(start);
        DownloadFolder::removeAbandoned();
        EXPECT_EQ(downloadFolders(temporary), kept);
        for (const QString& folder : std::as_const(kept))
            EXPECT_EQ(contentsOf(temporary + '/' + folder + "/install.exe"), "installer")
                << folder.toStdString();
    }
    EXPECT_EQ(contentsOf(elsewhere + "/fresh"), at(0)) << "a link is removed, never what it names";
}

// Who the tests that depend on ownership run the program as. Root may rename and read what it
// likes, and every folder of root's passes as private: run as root, they run the program as
// nobody instead, and an id that no account has plays another user. Run as anyone else, they
// run it as that user, and there is no other user whose folders they could make.
struct Users {
    uid_t user;
    gid_t group;
    std::optional<uid_t> neighbour;

    static Users forTests() {
        if (::geteuid() != 0)
            return {::geteuid(), ::getegid(), std::nullopt};
        const struct passwd* nobody = ::getpwnam("nobody");
        uid_t neighbour = 65533;
        while (::getpwuid(neighbour) != nullptr)
            --neighbour;
        return {nobody ? nobody->pw_uid : 65534, nobody ? nobody->pw_gid : 65534, neighbour};
    }
};

// Makes `path` a folder of `owner` and `group` with `mode`.
bool makeFolderOf(const QString& path, mode_t mode, uid_t owner, gid_t group) {
    const QByteArray name = QFile::encodeName(path);
    return QDir().mkpath(path) && ::chown(name.constData(), owner, group) == 0 &&
           ::chmod(name.constData(), mode) == 0;
}

bool writeFileOf(const QString& path, const QByteArray& bytes, uid_t owner, gid_t group) {
    return writeFile(path, bytes) &&
           ::chown(QFile::encodeName(path).constData(), owner, group) == 0 &&
           ::chmod(QFile::encodeName(path).constData(), 0600) == 0;
}

// What the probe wrote, when it ended by itself with code 0 as `user` having shown nothing.
testing::AssertionResult runProbe(const QStringList& arguments, const Users& as,
                                  const QProcessEnvironment& environment, QByteArray* output) {
    QProcess probe;
    probe.setProcessEnvironment(environment);
    if (as.user != ::geteuid()) {
        const uid_t user = as.user;
        const gid_t group = as.group;
        probe.setChildProcessModifier([user, group] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0)
                ::_exit(126);
        });
    }
    probe.start(QStringLiteral(DOWNLOAD_FOLDER_PROBE), arguments);
    const bool ended = probe.waitForFinished(20000);
    *output = probe.readAllStandardOutput();
    if (!ended || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return testing::AssertionFailure()
               << "the probe did not end well (code " << probe.exitCode()
               << "): " << output->toStdString() << probe.readAllStandardError().toStdString();
    if (!output->startsWith("USER:" + QByteArray::number(as.user) + '\n') ||
        output->contains("MESSAGE:"))
        return testing::AssertionFailure() << output->toStdString();
    return testing::AssertionSuccess();
}

// The environment of a run whose temporary folder is `temporary`, runtime folder `runtime`,
// whose cache folders are in `cacheHome` and everything else in `home`.
QProcessEnvironment environmentOf(const QString& temporary, const QString& runtime,
                                  const QString& cacheHome, const QString& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cacheHome);
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    return environment;
}

// Whether every user may pass through each folder of `path`.
bool everyoneMayEnter(const QString& path) {
    QString folder = QFileInfo(path).canonicalFilePath();
    if (folder.isEmpty())
        return false;
    for (;;) {
        struct stat info {};
        if (::stat(QFile::encodeName(folder).constData(), &info) != 0 ||
            (info.st_mode & S_IXOTH) == 0)
            return false;
        if (QDir(folder).isRoot())
            return true;
        folder = QFileInfo(folder).absolutePath();
    }
}

// Folders of the tests that run the program as another user: under a folder that user may
// enter (in the system's temporary folder when that of the tests is closed to others), which
// the tests remove, whoever owns what is in it.
class SharedRoot {
public:
    SharedRoot()
        : root((everyoneMayEnter(QDir::tempPath()) ? QDir::tempPath() : QStringLiteral("/tmp")) +
               QStringLiteral("/download-folder-XXXXXX")) {}
    testing::AssertionResult isValid() const {
        if (!root.isValid() || ::chmod(QFile::encodeName(root.path()).constData(), 0755) != 0 ||
            !everyoneMayEnter(root.path()))
            return testing::AssertionFailure()
                   << "no folder that every user may enter: " << root.path().toStdString();
        return testing::AssertionSuccess();
    }
    QString at(const QString& name) const { return root.filePath(name); }

private:
    QTemporaryDir root;
};

enum class Owner { User, Root, Neighbour };

// Why a case of whose folder only root could be the owner is left out.
constexpr char NotRunAsUser[] = "Not run, as only root may give a folder to root or another user: ";

std::optional<uid_t> uidOf(Owner owner, const Users& users) {
    switch (owner) {
    case Owner::User:
        return users.user;
    case Owner::Root:
        return ::geteuid() == 0 ? std::optional<uid_t>(0) : std::nullopt;
    case Owner::Neighbour:
        return users.neighbour;
    }
    return std::nullopt;
}

// A folder of the user's, `thesis/` for instance, that another user renamed to a download
// folder's name, with a file named "lock" in it: a start clears it only where no other user
// can rename anything. That is checked in the temporary folder, in the runtime folder and in
// the cache folder, each of them in the folder whose kind a case names, which lies either
// where a download could be made or where another user may rename what it holds.
TEST(DownloadFolder, AStartClearsFoldersOnlyWhereNoOtherUserCanRename) {
    const Users users = Users::forTests();
    SharedRoot root;
    ASSERT_TRUE(root.isValid());
    const QString home = root.at("home");
    ASSERT_TRUE(makeFolderOf(home, 0700, users.user, users.group));
    const struct {
        const char* name;
        Owner owner;
        mode_t mode;
        bool cleared;
    } cases[] = {
        {"the user's, private", Owner::User, 0700, true},
        {"root's, writable by all and sticky, as /tmp", Owner::Root, 01777, true},
        {"writable by all, not sticky", Owner::User, 0777, false},
        {"writable by its group, not sticky", Owner::User, 0770, false},
        {"another user's, writable by all and sticky", Owner::Neighbour, 01777, false},
    };
    QStringList skipped;
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<uid_t> owner = uidOf(c.owner, users);
        if (!owner) {
            skipped << QString::fromLatin1(c.name);
            continue;
        }
        const QString folder = root.at(QStringLiteral("case%1").arg(++number));
        const QString runtime = folder + QStringLiteral("/runtime");
        const QString cacheHome = folder + QStringLiteral("/cache");
        const QString cache = cacheHome + QStringLiteral("/FernLark/Quarnix");
        ASSERT_TRUE(makeFolderOf(folder, c.mode, *owner, users.group));
        for (const QString& mine :
             {runtime, cacheHome, cacheHome + QStringLiteral("/FernLark"), cache})
            ASSERT_TRUE(makeFolderOf(mine, 0700, users.user, users.group));
        const QStringList renamed = {folder + QStringLiteral("/quarnix-update-Th3sis"),
                                     runtime + QStringLiteral("/quarnix-update-Th3sis"),
                                     cache + QStringLiteral("/quarnix-update-Th3sis")};
        for (const QString& thesis : renamed) {
            ASSERT_TRUE(makeFolderOf(thesis, 0700, users.user, users.group));
            ASSERT_TRUE(
                writeFileOf(thesis + "/chapter.tex", "chapter one", users.user, users.group));
            ASSERT_TRUE(writeFileOf(thesis + "/lock", "", users.user, users.group));
        }

        QByteArray output;
        ASSERT_TRUE(runProbe({}, users, environmentOf(folder, runtime, cacheHome, home), &output));

        for (const QString& thesis : renamed) {
            SCOPED_TRACE(thesis.toStdString());
            if (c.cleared) {
                EXPECT_FALSE(QFileInfo::exists(thesis));
                continue;
            }
            EXPECT_EQ(QDir(thesis).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                      (QStringList{"chapter.tex", "lock"}));
            EXPECT_EQ(contentsOf(thesis + "/chapter.tex"), QByteArray("chapter one"));
        }
    }
    if (!skipped.isEmpty())
        GTEST_SKIP() << NotRunAsUser << skipped.join(u"; ").toStdString();
}

// The download folder is made where only the user and root can rename anything on its path,
// whoever the user is.
TEST(DownloadFolder, IsMadeOnlyInFoldersOfTheUserOrRoot) {
    const Users users = Users::forTests();
    SharedRoot root;
    ASSERT_TRUE(root.isValid());
    const QString home = root.at("home");
    ASSERT_TRUE(makeFolderOf(home, 0700, users.user, users.group));
    const struct {
        const char* name;
        Owner owner;
        mode_t mode;
        bool inTemporary; // or else in the runtime folder
    } cases[] = {
        {"the user's, private", Owner::User, 0700, true},
        {"root's, writable by all and sticky, as /tmp", Owner::Root, 01777, true},
        {"another user's, writable by all and sticky", Owner::Neighbour, 01777, false},
    };
    QStringList skipped;
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<uid_t> owner = uidOf(c.owner, users);
        if (!owner) {
            skipped << QString::fromLatin1(c.name);
            continue;
        }
        const QString folder = root.at(QStringLiteral("case%1").arg(++number));
        const QString runtime = folder + QStringLiteral("-runtime");
        ASSERT_TRUE(makeFolderOf(folder, c.mode, *owner, users.group));
        ASSERT_TRUE(makeFolderOf(runtime, 0700, users.user, users.group));

        QByteArray output;
        ASSERT_TRUE(runProbe({QStringLiteral("make")}, users,
                             environmentOf(folder, runtime, home + "/.cache", home), &output));

        const QString made =
            QFile::decodeName(output.mid(output.indexOf("FOLDER:") + 7).split('\n').value(0));
        ASSERT_TRUE(output.contains("FOLDER:")) << output.toStdString();
        EXPECT_EQ(QFileInfo(made).absolutePath(),
                  QFileInfo(c.inTemporary ? folder : runtime).canonicalFilePath());
        struct stat info {};
        ASSERT_EQ(::lstat(QFile::encodeName(made).constData(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_uid, users.user);
        EXPECT_EQ(info.st_mode & 07777, 0700u);
    }
    if (!skipped.isEmpty())
        GTEST_SKIP() << NotRunAsUser << skipped.join(u"; ").toStdString();
}

} // namespace
