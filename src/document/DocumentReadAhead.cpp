#include "document/DocumentReadAhead.h"

#include "document/RegularFile.h"

#include <QFile>
#include <future>
#include <mutex>
#include <sys/stat.h>
#include <system_error>

namespace DocumentReadAhead {
namespace {

// Which file, in which state: a file written again, or another file moved in under its name,
// differs in one of these.
struct FileState {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    static FileState of(const struct stat& info) {
        return FileState{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
    }
    bool operator==(const FileState& other) const {
        const auto same = [](const timespec& a, const timespec& b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return device == other.device && inode == other.inode && size == other.size &&
               same(modified, other.modified) && same(changed, other.changed);
    }
};

struct Reading {
    std::optional<FileState> state; // none when the file could not be opened
    ClockReader::Contents contents;
};

struct Pending {
    QString path;
    std::future<Reading> reading;
};

std::mutex guard;
std::optional<Pending> pending;

Reading readFile(const QString& path) {
    Reading reading;
    QFile file;
    QString reason;
    if (!RegularFile::openForReading(file, path, &reason))
        return reading;
    // The state of what is open: a change after this point shows when it is handed over.
    struct stat info {};
    if (::fstat(file.handle(), &info) != 0)
        return reading;
    reading.state = FileState::of(info);
    reading.contents = ClockReader::gather(&file);
    return reading;
}

std::optional<FileState> currentState(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileState::of(info);
}

} // namespace

void start(const QString& path) {
    Pending started{path, {}};
    try {
        started.reading = std::async(std::launch::async, readFile, path);
    } catch (const std::system_error&) {
        return; // no thread to spare: the open reads the file itself
    }
    std::optional<Pending> earlier;
    {
        const std::lock_guard lock(guard);
        earlier = std::exchange(pending, std::move(started));
    }
    // An earlier reading is waited for here, outside the lock, and dropped.
}

namespace {
std::optional<Pending> takePending() {
    const std::lock_guard lock(guard);
    return std::exchange(pending, std::nullopt);
}
} // namespace

std::optional<ClockReader::Contents> take(const QString& path) {
    std::optional<Pending> taken = takePending();
    if (!taken || taken->path != path)
        return std::nullopt;
    Reading reading = taken->reading.get();
    if (!reading.state || reading.state != currentState(path))
        return std::nullopt;
    return std::move(reading.contents);
}

void waitUntilRead() {
    // The reading thread never takes the lock.
    const std::lock_guard lock(guard);
    if (pending)
        pending->reading.wait();
}

void drop() {
    takePending();
}

} // namespace DocumentReadAhead
