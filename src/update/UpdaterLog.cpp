#include "update/UpdaterLog.h"

#include "preferences/KeyValueStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// Fields whose values let whoever reads the log act as the user.
constexpr QByteArrayView CredentialFields[] = {"authorization:", "proxy-authorization:", "cookie:"};

// Where a credential field's value begins in `line`, or -1. A field counts at the start of the
// line, or after a blank or "[" as libcurl writes HTTP/2 fields into its own text.
qsizetype credentialValueAt(QByteArrayView line) {
    const QByteArray lower = line.toByteArray().toLower();
    qsizetype found = -1;
    for (const QByteArrayView field : CredentialFields) {
        for (qsizetype at = lower.indexOf(field); at >= 0; at = lower.indexOf(field, at + 1)) {
            if (at == 0 || lower[at - 1] == ' ' || lower[at - 1] == '[') {
                if (found < 0 || at + field.size() < found)
                    found = at + field.size();
                break;
            }
        }
    }
    return found;
}

QByteArray lineWithoutCredentials(QByteArrayView line) {
    const qsizetype value = credentialValueAt(line);
    if (value < 0)
        return line.toByteArray();
    qsizetype end = line.size();
    while (end > value && (line[end - 1] == '\n' || line[end - 1] == '\r'))
        --end;
    return line.first(value).toByteArray() + " [hidden]" + line.sliced(end).toByteArray();
}

} // namespace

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

QByteArray hideCredentials(const QByteArray& trace) {
    QByteArray kept;
    kept.reserve(trace.size());
    qsizetype start = 0;
    while (start < trace.size()) {
        const qsizetype newline = trace.indexOf('\n', start);
        const qsizetype next = newline < 0 ? trace.size() : newline + 1;
        kept += lineWithoutCredentials(QByteArrayView(trace).sliced(start, next - start));
        start = next;
    }
    return kept;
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
