#include "update/InstallerFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace InstallerFile {
namespace {
// More earlier installers than this in one folder means something else is wrong.
constexpr int MaximumNameTries = 10000;
} // namespace

Verdict verify(const QByteArray& body, qint64 expectedLength, const QString& expectedChecksum) {
    if (body.size() != expectedLength)
        return Verdict::WrongLength;
    const QByteArray digest = QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex();
    if (expectedChecksum.isEmpty() ||
        QString::fromLatin1(digest).compare(expectedChecksum, Qt::CaseInsensitive) != 0)
        return Verdict::WrongChecksum;
    return Verdict::Sound;
}

QString makePrivateFolder() {
    // A temporary folder that does not exist reads as empty: never fall back on the current one.
    const QString temporary = QDir::tempPath();
    if (temporary.isEmpty() || QDir::isRelativePath(temporary))
        return {};
    QTemporaryDir folder(QDir(temporary).filePath(QStringLiteral("quarnix-update-XXXXXX")));
    if (!folder.isValid())
        return {};
    folder.setAutoRemove(false);
    return folder.path();
}

QString FindTempFile(const QString& folder) {
    const QDir dir(folder);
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

bool write(const QString& path, const QByteArray& body) {
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    const bool whole = file.write(body) == body.size() && file.flush();
    file.close();
    if (!whole || file.error() != QFileDevice::NoError) {
        file.remove();
        return false;
    }
    return true;
}

} // namespace InstallerFile
