#include "update/UpdaterLog.h"

#include "preferences/KeyValueStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// Fields whose values let whoever reads the log act as the user.
constexpr QByteArrayView SecretFields[] = {
    "authorization:", "proxy-authorization:", "cookie:", "set-cookie:"};
// libcurl names the user it sends a password for.
constexpr QByteArrayView NamedUser = "with user '";
constexpr QByteArrayView Hidden = "[hidden]";

// Where a secret field's value begins in `line`, or -1. A field counts at the start of the
// line, or after a blank or "[" as libcurl writes HTTP/2 fields into its own text.
qsizetype secretValueAt(const QByteArray& line) {
    const QByteArray lower = line.toLower();
    qsizetype found = -1;
    for (const QByteArrayView field : SecretFields) {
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

bool endsToken(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\'' || c == '"' || c == '<' ||
           c == '>';
}

// An address without its user part and its query: "https://user:pass@host/a?b" becomes
// "https://host/a?[hidden]". A path alone ("/a?b", in a request line) loses its query too.
QByteArray tokenWithoutSecrets(QByteArray token) {
    const qsizetype scheme = token.indexOf("://");
    if (scheme >= 0) {
        const qsizetype start = scheme + 3;
        qsizetype end = start;
        while (end < token.size() && !QByteArrayView("/?#").contains(token[end]))
            ++end;
        const qsizetype at = token.lastIndexOf('@', end - 1);
        if (at >= start)
            token.remove(start, at + 1 - start);
    }
    const qsizetype query = token.indexOf('?');
    if (query >= 0 && query + 1 < token.size())
        token = token.first(query + 1) + Hidden.toByteArray();
    return token;
}

QByteArray lineWithoutSecrets(QByteArray line) {
    qsizetype end = line.size();
    while (end > 0 && (line[end - 1] == '\n' || line[end - 1] == '\r'))
        --end;
    const QByteArray lineEnd = line.sliced(end);
    line.truncate(end);
    const qsizetype value = secretValueAt(line);
    if (value >= 0)
        line = line.first(value) + ' ' + Hidden.toByteArray();
    const qsizetype user = line.indexOf(NamedUser);
    if (user >= 0) {
        const qsizetype name = user + NamedUser.size();
        const qsizetype close = line.indexOf('\'', name);
        line.replace(name, (close < 0 ? line.size() : close) - name, Hidden.toByteArray());
    }
    QByteArray kept;
    kept.reserve(line.size());
    qsizetype start = 0;
    while (start < line.size()) {
        qsizetype stop = start;
        while (stop < line.size() && !endsToken(line[stop]))
            ++stop;
        kept += tokenWithoutSecrets(line.sliced(start, stop - start));
        if (stop < line.size())
            kept += line[stop];
        start = stop + 1;
    }
    return kept + lineEnd;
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
        kept += lineWithoutSecrets(trace.sliced(start, next - start));
        start = next;
    }
    return kept;
}

bool write(const QString& path, const QByteArray& trace) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray text = traceText(trace).toUtf8();
    // commit() does not see a failure of the bytes it still holds: on a full disk it would put
    // an empty log in place of the earlier one. They are flushed and checked first.
    if (file.write(text) != text.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace UpdaterLog
