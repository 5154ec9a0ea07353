/*
 * Opens a path for reading only if it is a regular file, and words the reason when it is not. The
 * path is checked first, then opened without blocking, then the descriptor itself is checked, and
 * only after that does the caller's QFile take it over.
 */
#include "document/RegularFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {
namespace {
QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("It is a folder, not a file.");
    if (S_ISFIFO(mode))
        return QStringLiteral("It is a named pipe, not a file.");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("It is a device, not a file.");
    if (S_ISSOCK(mode))
        return QStringLiteral("It is a socket, not a file.");
    return QStringLiteral("It is not a regular file.");
}
} // namespace

bool openForReading(QFile& file, const QString& path, QString* reason) {
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::stat(native.constData(), &info) != 0) {
        *reason = systemError(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        *reason = kindOf(info.st_mode);
        return false;
    }
    // O_NONBLOCK lets the open return at once even on a pipe without a writer, O_NOCTTY keeps a
    // terminal from becoming the controlling one, and O_CLOEXEC keeps the descriptor out of
    // programs started later.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *reason = systemError(errno);
        return false;
    }
    // If fstat fails, info still has the regular mode from the first check, so the reason is taken
    // from errno.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        *reason = S_ISREG(info.st_mode) ? systemError(errno) : kindOf(info.st_mode);
        ::close(fd);
        return false;
    }
    // Reads from a regular file wait for the disk as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        *reason = systemError(errno);
        ::close(fd);
        return false;
    }
    // On success the QFile owns the descriptor and closes it; until then each failure path has to.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        *reason = file.errorString();
        ::close(fd);
        return false;
    }
    return true;
}

bool existsAsOtherKind(const QString& path, QString* reason) {
    struct stat info {};
    // A path that cannot be examined, such as a missing one, also gives false and leaves reason
    // untouched.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode))
        return false;
    if (reason)
        *reason = kindOf(info.st_mode);
    return true;
}

} // namespace RegularFile
