/*
 * Compares a received installer with its announced length and MD5, and finds and creates the file
 * for one. FindTempFile() only proposes a name; create() claims it, and fails if something took
 * that name in between.
 */
#include "update/InstallerFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace InstallerFile {
namespace {
// More earlier installers than this in one folder means something else is wrong.
constexpr int MaximumNameTries = 10000;
} // namespace

Verdict verify(QIODevice& received, qint64 expectedLength, const QString& expectedChecksum) {
    if (received.size() != expectedLength)
        return Verdict::WrongLength;
    QCryptographicHash md5(QCryptographicHash::Md5);
    // The device may stand at its end after being written, hence the seek. A failed seek or read
    // also counts as WrongChecksum.
    if (!received.seek(0) || !md5.addData(&received))
        return Verdict::WrongChecksum;
    const QByteArray digest = md5.result().toHex();
    if (expectedChecksum.isEmpty() ||
        QString::fromLatin1(digest).compare(expectedChecksum, Qt::CaseInsensitive) != 0)
        return Verdict::WrongChecksum;
    return Verdict::Sound;
}

QString FindTempFile(const QString& folder) {
    const QDir dir(folder);
    // Tries install.exe for 0, then install1.exe up to install9999.exe.
    for (int n = 0; n < MaximumNameTries; ++n) {
        const QString name =
            n == 0 ? QStringLiteral("install.exe") : QStringLiteral("install%1.exe").arg(n);
        const QString candidate = dir.filePath(name);
        // A dangling link counts as taken too.
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
    return {};
}

bool create(QFile& file) {
    if (file.fileName().isEmpty())
        return false;
    // NewOnly makes the existence check and the creation one step.
    return file.open(QIODevice::ReadWrite | QIODevice::NewOnly,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace InstallerFile
