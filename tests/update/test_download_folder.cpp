// The installer's download folder: where it is made, that its lock tells a running download
// from an abandoned one, and what the start-up's clearing removes and what it never touches.
#include "support/QtPrinters.h"
#include "support/ScopedEnvironment.h"
#include "update/DownloadFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>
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
    // A folder of an earlier version, without a lock file, and one in the runtime folder.
    ASSERT_TRUE(makeFolder(temporary + "/quarnix-update-AbCdEf", 0700));
    ASSERT_TRUE(writeFile(temporary + "/quarnix-update-AbCdEf/install.exe"));
    ASSERT_TRUE(makeFolder(runtime + "/quarnix-update-RunTim", 0700));
    // What only looks like one: a link to a folder, a file, names of other forms.
    ASSERT_TRUE(QFile::link(elsewhere, temporary + "/quarnix-update-LinkEd"));
    ASSERT_TRUE(writeFile(temporary + "/quarnix-update-FiLeAb"));
    ASSERT_TRUE(makeFolder(temporary + "/quarnix-update-TooLong1", 0700));
    ASSERT_TRUE(makeFolder(temporary + "/quarnix-update-dot.ab", 0700));
    ASSERT_TRUE(makeFolder(temporary + "/other-AbCdEf", 0700));
    // Another user's folder, when this test may give one away.
    const bool otherOwner = ::geteuid() == 0;
    if (otherOwner) {
        ASSERT_TRUE(makeFolder(temporary + "/quarnix-update-NotMin", 0700));
        ASSERT_EQ(::chown(QFile::encodeName(temporary + "/quarnix-update-NotMin").constData(),
                          65534, 65534),
                  0);
    }

    DownloadFolder::removeAbandoned();

    QStringList left = {QFileInfo(running->path()).fileName(), "quarnix-update-FiLeAb",
                        "quarnix-update-LinkEd", "quarnix-update-TooLong1",
                        "quarnix-update-dot.ab"};
    if (otherOwner)
        left << "quarnix-update-NotMin";
    left.sort();
    EXPECT_EQ(downloadFolders(temporary), left);
    EXPECT_TRUE(downloadFolders(runtime).isEmpty());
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

} // namespace
