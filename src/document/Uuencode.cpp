#include "document/Uuencode.h"

#include <QRegularExpression>
#include <QStringList>

namespace Uuencode {
namespace {
constexpr int BytesPerLine = 45;

char encodeSixBits(unsigned value) {
    value &= 0x3F;
    return value == 0 ? '`' : static_cast<char>(value + 32);
}

// The longest file name a header is looked through for; no file system allows longer names.
constexpr qsizetype MaxNameLength = 255;

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Spaces and backquotes both stand for zero.
int decodeChar(QChar c) {
    const char16_t u = c.unicode();
    if (u < 32 || u > 96)
        return -1;
    return (u - 32) & 0x3F;
}

qsizetype skipBlanks(const QString& text, qsizetype at) {
    while (at < text.size() && isBlank(text[at]))
        ++at;
    return at;
}

// Where the encoded line that begins at `at` ends, by its length character: at a blank or
// the end of the text. -1 when no whole line begins there.
qsizetype lineEnd(const QString& text, qsizetype at) {
    const int n = decodeChar(text[at]);
    if (n < 0)
        return -1;
    const qsizetype end = at + (n == 0 ? 1 : 1 + (n + 2) / 3 * 4);
    if (end > text.size() || (end < text.size() && !isBlank(text[end])))
        return -1;
    for (qsizetype i = at + 1; i < end; ++i) {
        if (decodeChar(text[i]) < 0)
            return -1;
    }
    return end;
}

bool isEndLine(const QString& text, qsizetype at) {
    return QStringView(text).mid(at, 3) == QLatin1String("end") &&
           skipBlanks(text, at + 3) == text.size();
}

// The encoded lines from `at` to the end line; nothing when the text does not run that way
// to "end".
std::optional<QStringList> encodedLines(const QString& text, qsizetype at) {
    QStringList lines;
    while (at < text.size()) {
        if (isEndLine(text, at)) {
            lines.append(QStringLiteral("end"));
            return lines;
        }
        const qsizetype end = lineEnd(text, at);
        if (end < 0)
            return std::nullopt;
        lines.append(text.mid(at, end - at));
        at = skipBlanks(text, end);
    }
    return std::nullopt;
}
} // namespace

QString encode(const QByteArray& data, const QString& name, int mode) {
    QString safeName;
    for (const QChar c : name)
        safeName += (c.unicode() < 32 || c.unicode() == 127) ? QChar(u'_') : c;
    QByteArray out = "begin " + QByteArray::number(mode, 8) + ' ' + safeName.toUtf8() + '\n';
    out.reserve(out.size() + data.size() * 4 / 3 + data.size() / BytesPerLine * 2 + 16);
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    for (qsizetype start = 0; start < data.size(); start += BytesPerLine) {
        const qsizetype n = std::min<qsizetype>(BytesPerLine, data.size() - start);
        out += encodeSixBits(static_cast<unsigned>(n));
        for (qsizetype i = 0; i < n; i += 3) {
            const unsigned b0 = bytes[start + i];
            const unsigned b1 = i + 1 < n ? bytes[start + i + 1] : 0;
            const unsigned b2 = i + 2 < n ? bytes[start + i + 2] : 0;
            out += encodeSixBits(b0 >> 2);
            out += encodeSixBits((b0 << 4) | (b1 >> 4));
            out += encodeSixBits((b1 << 2) | (b2 >> 6));
            out += encodeSixBits(b2);
        }
        out += '\n';
    }
    out += "`\nend\n";
    return QString::fromUtf8(out);
}

std::optional<QByteArray> decode(const QString& text) {
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(u'\r', u'\n');
    const QStringList lines = normalized.split(u'\n');
    qsizetype i = 0;
    while (i < lines.size() && !lines[i].startsWith(QLatin1String("begin ")))
        ++i;
    if (i == lines.size())
        return std::nullopt;
    QByteArray data;
    for (++i; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line == QLatin1String("end"))
            return data;
        if (line.isEmpty())
            continue;
        const int n = decodeChar(line[0]);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            continue; // the empty line before "end"
        const qsizetype groups = (n + 2) / 3;
        // Some encoders trim trailing blanks, which stand for zero bits.
        auto at = [&line](qsizetype k) {
            return k < line.size() ? decodeChar(line[k]) : 0;
        };
        if (line.size() - 1 < groups * 4 - 3)
            return std::nullopt;
        int written = 0;
        for (qsizetype g = 0; g < groups; ++g) {
            const int c0 = at(1 + g * 4), c1 = at(2 + g * 4), c2 = at(3 + g * 4),
                      c3 = at(4 + g * 4);
            if (c0 < 0 || c1 < 0 || c2 < 0 || c3 < 0)
                return std::nullopt;
            const char out[3] = {static_cast<char>((c0 << 2) | (c1 >> 4)),
                                 static_cast<char>((c1 << 4) | (c2 >> 2)),
                                 static_cast<char>((c2 << 6) | c3)};
            for (int k = 0; k < 3 && written < n; ++k, ++written)
                data += out[k];
        }
    }
    // No end line: accept what was read only when something was.
    if (data.isEmpty())
        return std::nullopt;
    return data;
}

std::optional<QString> restoreLineBreaks(const QString& text) {
    static const QRegularExpression beginLine(QStringLiteral("^\\s*begin +[0-7]+ "));
    const QRegularExpressionMatch begin = beginLine.match(text);
    if (!begin.hasMatch())
        return std::nullopt;
    // The name may hold blanks itself: the first line begins at the first word after them
    // that is a whole encoded line.
    const qsizetype nameStart = begin.capturedEnd();
    const qsizetype last = std::min(text.size(), nameStart + MaxNameLength + 1);
    qsizetype at = nameStart + 1;
    while (at < last && !(isBlank(text[at - 1]) && !isBlank(text[at]) &&
                          (lineEnd(text, at) >= 0 || isEndLine(text, at))))
        ++at;
    if (at == last)
        return std::nullopt;
    const std::optional<QStringList> lines = encodedLines(text, at);
    if (!lines)
        return std::nullopt;
    const QString header = text.left(nameStart).trimmed();
    const QString name = text.mid(nameStart, at - nameStart).trimmed();
    return header + u' ' + name + u'\n' + lines->join(u'\n') + u'\n';
}

} // namespace Uuencode
