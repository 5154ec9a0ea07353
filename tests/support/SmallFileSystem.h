#pragma once

// A real full disk for tests: a small tmpfs that only one child process sees.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <csignal>
#include <functional>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace SmallFileSystem {

namespace detail {
inline bool writeAll(const char* path, const QByteArray& bytes) {
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
} // namespace detail

// Runs `body` in a child process that sees a small, empty file system at `mountPoint`: a tmpfs
// of `bytes` mounted in a mount namespace of the child's own, so that nothing outside it ever
// sees the mount. What `body` returns comes back; "skip: ..." when the system does not let
// the child make such a file system.
inline QByteArray run(const QString& mountPoint, int bytes,
                      const std::function<QByteArray()>& body) {
    int channel[2];
    if (pipe(channel) != 0)
        return "skip: no pipe";
    const QByteArray target = QFile::encodeName(mountPoint);
    const QByteArray options = "size=" + QByteArray::number(bytes);
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const auto answer = [&](const QByteArray& text) {
            [[maybe_unused]] const auto sent = write(channel[1], text.constData(), text.size());
            _exit(0);
        };
        if (unshare(CLONE_NEWNS) != 0) {
            // Without the right to mount here, a user namespace of our own gives it.
            if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                answer("skip: no mount namespace of our own");
            detail::writeAll("/proc/self/setgroups", "deny");
            detail::writeAll("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1");
            detail::writeAll("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1");
        }
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", target.constData(), "tmpfs", 0, options.constData()) != 0)
            answer("skip: no tmpfs of our own");
        answer(body());
    }
    close(channel[1]);
    if (child < 0) {
        close(channel[0]);
        return "skip: no child process";
    }
    QByteArray reply;
    char chunk[4096];
    pollfd readable{channel[0], POLLIN, 0};
    while (poll(&readable, 1, 30000) > 0) {
        const ssize_t n = read(channel[0], chunk, sizeof chunk);
        if (n <= 0)
            break;
        reply.append(chunk, n);
    }
    close(channel[0]);
    kill(child, SIGKILL); // ended already, unless it hung
    waitpid(child, nullptr, 0);
    return reply;
}

// Fills the file system that `path` is on up to all but `spare` bytes.
inline bool fillUpTo(const QString& path, qint64 spare) {
    QFile filler(path);
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    return filler.resize(std::max<qint64>(0, filler.size() - spare));
}

} // namespace SmallFileSystem
