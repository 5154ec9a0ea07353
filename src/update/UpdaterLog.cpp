#include "update/UpdaterLog.h"

#include "settings/KeyValueStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace UpdaterLog {

QString defaultPath() {
    return QFileInfo(SettingsStore::userFile()).dir().filePath(QStringLiteral("Updater.log"));
}

QString traceText(const QByteArray& trace) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(trace);
    if (utf8.hasError())
        text = QString::fromLatin1(trace);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

void write(const QString& path, const QByteArray& trace) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(traceText(trace).toUtf8());
    file.commit();
}

} // namespace UpdaterLog
