#pragma once

// What this process holds, as the kernel counts it.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace ProcessMemory {

// A field of /proc/self/status in KiB: "VmRSS:" what the process holds now, "VmHWM:" its
// largest resident size since it started or since its peak was last restarted.
inline long statusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLong();
    return 0;
}

} // namespace ProcessMemory
