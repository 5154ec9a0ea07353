#include "update/DownloadFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr char NamePrefix[] = "quarnix-update-";
constexpr size_t PrefixLength = sizeof(NamePrefix) - 1;
constexpr size_t RandomLength = 6;
constexpr char RandomCharacters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// The lock file in each folder: its downloading program holds a lock on it.
constexpr char LockName[] = "lock";
// Tries at a free name, or at a fresh folder that a start-up clearing it took first.
constexpr int MaximumAttempts = 8;
// The mark of a folder whose installer was handed to the system: when, in seconds since the
// epoch, in decimal digits and a line end. The system only says that its opener started; the
// installer may be read long after this program ended, so the folder stays for a while.
constexpr char HandedOverName[] = "handed-over";
constexpr qint64 HandedOverKeptSeconds = 7 * 24 * 60 * 60;
// Longer than any time the mark is written with: no such mark is read.
constexpr qsizetype MaximumMarkBytes = 24;

// A file descriptor, closed when it goes.
class Fd {
public:
    explicit Fd(int fd = -1) : fd(fd) {}
    Fd(Fd&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        std::swap(fd, other.fd);
        return *this;
    }
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
    int get() const { return fd; }
    int release() { return std::exchange(fd, -1); }
    explicit operator bool() const { return fd >= 0; }

private:
    int fd;
};

// Whether no one but this user and root can rename what `folder` holds: it belongs to one of
// them and only its owner may write to it, or it is sticky, where each may rename only their
// own entries.
bool onlyOwnersRename(const struct stat& folder) {
    const uid_t me = ::geteuid();
    return S_ISDIR(folder.st_mode) && (folder.st_uid == me || folder.st_uid == 0) &&
           ((folder.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (folder.st_mode & S_ISVTX) != 0);
}

// A folder that download folders are made in, opened by walking its real path from the root
// one folder at a time, never through a link, each checked on the handle that was opened: no
// folder can be swapped between its check and its use.
struct Place {
    Fd fd;               // invalid when the folder is missing
    QString path;        // without links
    bool shared = false; // another user could rename a folder of the path
};

Place openPlace(const QString& path) {
    Place place;
    const QString real = path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
    if (real.isEmpty() || QDir::isRelativePath(real))
        return place;
    Fd folder(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat info {};
    if (!folder || ::fstat(folder.get(), &info) != 0)
        return place;
    bool shared = !onlyOwnersRename(info);
    for (const QString& part : real.split(u'/', Qt::SkipEmptyParts)) {
        Fd next(::openat(folder.get(), QFile::encodeName(part).constData(),
                         O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next || ::fstat(next.get(), &info) != 0)
            return place;
        shared = shared || !onlyOwnersRename(info);
        folder = std::move(next);
    }
    place.fd = std::move(folder);
    place.path = real;
    place.shared = shared;
    return place;
}

QString runtimeFolder() {
    return qEnvironmentVariable("XDG_RUNTIME_DIR");
}

QString cacheFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

bool isDownloadFolderName(const char* name) {
    if (std::strncmp(name, NamePrefix, PrefixLength) != 0)
        return false;
    const char* random = name + PrefixLength;
    if (std::strlen(random) != RandomLength)
        return false;
    for (const char* c = random; *c != '\0'; ++c)
        if (std::strchr(RandomCharacters, *c) == nullptr)
            return false;
    return true;
}

QByteArray newFolderName() {
    QByteArray name(NamePrefix);
    for (size_t i = 0; i < RandomLength; ++i)
        name += RandomCharacters[QRandomGenerator::system()->bounded(
            int(sizeof(RandomCharacters) - 1))];
    return name;
}

// `lock`, the lock file of `folder`, locked. Invalid when another program holds it, or when the
// folder or its lock file was removed meanwhile by a start-up that took it first.
Fd takeLock(int folder, Fd lock) {
    if (!lock || ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0)
        return Fd();
    struct stat folderInfo {};
    struct stat lockInfo {};
    if (::fstat(folder, &folderInfo) != 0 || folderInfo.st_nlink == 0 ||
        ::fstat(lock.get(), &lockInfo) != 0 || lockInfo.st_nlink == 0)
        return Fd();
    return lock;
}

// The lock of the new download folder `folder`, its file made.
Fd lockNewFolder(int folder) {
    return takeLock(folder, Fd(::openat(folder, LockName, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                                        S_IRUSR | S_IWUSR)));
}

// Whether `info` is that of a file of this user: never a link, a folder or a device.
bool isOwnFile(const struct stat& info) {
    return S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

// The lock of `folder`, a download folder that a program left: its lock file, which must be
// there and be a file of this user, is opened and locked. Invalid otherwise, as takeLock().
Fd lockLeftFolder(int folder) {
    struct stat info {};
    if (::fstatat(folder, LockName, &info, AT_SYMLINK_NOFOLLOW) != 0 || !isOwnFile(info))
        return Fd();
    Fd lock(::openat(folder, LockName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!lock || ::fstat(lock.get(), &info) != 0 || !isOwnFile(info))
        return Fd();
    return takeLock(folder, std::move(lock));
}

// Whether `folder` bears the mark of a hand-over within a week of now, before or after it (a
// clock set back): the mark must be a file of this user, as the lock file must, and hold a time
// as it is written. Anything else counts as no mark, so that no mark keeps a folder for longer.
bool handedOverLately(int folder, qint64 now) {
    struct stat info {};
    if (::fstatat(folder, HandedOverName, &info, AT_SYMLINK_NOFOLLOW) != 0 || !isOwnFile(info) ||
        info.st_size > MaximumMarkBytes)
        return false;
    const Fd mark(::openat(folder, HandedOverName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!mark || ::fstat(mark.get(), &info) != 0 || !isOwnFile(info))
        return false;
    char text[MaximumMarkBytes + 1];
    const ssize_t length = ::read(mark.get(), text, sizeof text);
    if (length < 2 || length > MaximumMarkBytes || text[length - 1] != '\n')
        return false;
    qint64 marked = 0;
    for (ssize_t i = 0; i < length - 1; ++i) {
        if (text[i] < '0' || text[i] > '9' || marked > std::numeric_limits<qint64>::max() / 10 - 1)
            return false;
        marked = marked * 10 + (text[i] - '0');
    }
    return marked >= now - HandedOverKeptSeconds && marked <= now + HandedOverKeptSeconds;
}

// Removes the entries of `folder` and then the folder, `name` in `place`. An entry that is a
// link goes, never what it names; a folder inside stays, and with it this one.
void clear(int place, int folder, const char* name) {
    if (DIR* listing = ::fdopendir(::fcntl(folder, F_DUPFD_CLOEXEC, 0))) {
        while (const dirent* entry = ::readdir(listing)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                ::unlinkat(folder, entry->d_name, 0);
        }
        ::closedir(listing);
    }
    ::unlinkat(place, name, AT_REMOVEDIR);
}

// Whether `info` is that of a download folder of this user as each is made: a folder, never a
// link, that it owns and that no one else may enter.
bool isOwnDownloadFolder(const struct stat& info) {
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// Removes the folder `name` in `place` when it is a download folder of this user that holds its
// lock file and that no running program holds, unless its installer was handed to the system
// lately.
void removeIfAbandoned(int place, const char* name, qint64 now) {
    struct stat info {};
    if (::fstatat(place, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !isOwnDownloadFolder(info))
        return;
    Fd folder(::openat(place, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder || ::fstat(folder.get(), &info) != 0 || !isOwnDownloadFolder(info))
        return;
    if (const Fd lock = lockLeftFolder(folder.get()); lock && !handedOverLately(folder.get(), now))
        clear(place, folder.get(), name);
}

} // namespace

DownloadFolder::DownloadFolder(int place, int folder, int lock, QString path, QString name)
    : placeFd(place), folderFd(folder), lockFd(lock), folderPath(std::move(path)),
      folderName(std::move(name)) {}

DownloadFolder::~DownloadFolder() {
    ::close(lockFd);
    ::close(folderFd);
    ::close(placeFd);
}

std::unique_ptr<DownloadFolder> DownloadFolder::make() {
    Place place = openPlace(QDir::tempPath());
    // A temporary folder shared with other users is passed over for one of this user's own.
    if (place.shared) {
        place = openPlace(runtimeFolder());
        if (!place.fd || place.shared) {
            QDir().mkpath(cacheFolder());
            place = openPlace(cacheFolder());
        }
    }
    if (!place.fd || place.shared)
        return nullptr;
    for (int attempt = 0; attempt < MaximumAttempts; ++attempt) {
        const QByteArray name = newFolderName();
        if (::mkdirat(place.fd.get(), name.constData(), S_IRWXU) != 0) {
            if (errno == EEXIST)
                continue;
            return nullptr;
        }
        Fd folder(::openat(place.fd.get(), name.constData(),
                           O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!folder) {
            ::unlinkat(place.fd.get(), name.constData(), AT_REMOVEDIR);
            return nullptr;
        }
        if (Fd lock = lockNewFolder(folder.get()))
            return std::unique_ptr<DownloadFolder>(new DownloadFolder(
                place.fd.release(), folder.release(), lock.release(),
                place.path + u'/' + QString::fromLatin1(name), QString::fromLatin1(name)));
        clear(place.fd.get(), folder.get(), name.constData());
    }
    return nullptr;
}

void DownloadFolder::removeAbandoned() {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QStringList places{QDir::tempPath(), runtimeFolder(), cacheFolder()};
    places.removeAll(QString());
    places.removeDuplicates();
    for (const QString& path : std::as_const(places)) {
        // Only where a download could have been made: where another user may rename folders,
        // a folder of this user's own may bear a download folder's name.
        const Place place = openPlace(path);
        if (!place.fd || place.shared)
            continue;
        Fd listed(::openat(place.fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        DIR* listing = listed ? ::fdopendir(listed.get()) : nullptr;
        if (!listing)
            continue;
        listed.release(); // the listing closes it
        while (const dirent* entry = ::readdir(listing)) {
            if (isDownloadFolderName(entry->d_name))
                removeIfAbandoned(place.fd.get(), entry->d_name, now);
        }
        ::closedir(listing);
    }
}

bool DownloadFolder::markHandedOver() {
    const QByteArray text = QByteArray::number(QDateTime::currentSecsSinceEpoch()) + '\n';
    const Fd mark(::openat(folderFd, HandedOverName,
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                           S_IRUSR | S_IWUSR));
    return mark && ::write(mark.get(), text.constData(), size_t(text.size())) == text.size();
}

void DownloadFolder::remove() {
    clear(placeFd, folderFd, QFile::encodeName(folderName).constData());
}
