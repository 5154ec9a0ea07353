#include "document/Uuencode.h"

#include <QRegularExpression>
#include <cstring>
#include <utility>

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

// Hands `put` the encoded lines from `at` to the end line, each followed by a line break;
// false when the text does not run that way to "end". Each piece is handed over before
// anything after it is read, and none ends past where its line did (a blank follows every
// line), but for the final line break after "end".
template <typename Put> bool eachEncodedLine(const QString& text, qsizetype at, const Put& put) {
    while (at < text.size()) {
        if (isEndLine(text, at)) {
            put(u"end\n");
            return true;
        }
        const qsizetype end = lineEnd(text, at);
        if (end < 0)
            return false;
        put(QStringView(text).mid(at, end - at));
        put(u"\n");
        at = skipBlanks(text, end);
    }
    return false;
}

// Where the first encoded line of text whose line breaks became blanks begins, and the header
// line that goes before it; nothing when there is no such line. The name may hold blanks
// itself: the first line begins at the first word after them that is a whole encoded line.
std::optional<std::pair<qsizetype, QString>> firstEncodedLine(const QString& text) {
    static const QRegularExpression beginLine(QStringLiteral("^\\s*begin +[0-7]+ "));
    const QRegularExpressionMatch begin = beginLine.match(text);
    if (!begin.hasMatch())
        return std::nullopt;
    const qsizetype nameStart = begin.capturedEnd();
    const qsizetype last = std::min(text.size(), nameStart + MaxNameLength + 1);
    qsizetype at = nameStart + 1;
    while (at < last && !(isBlank(text[at - 1]) && !isBlank(text[at]) &&
                          (lineEnd(text, at) >= 0 || isEndLine(text, at))))
        ++at;
    if (at == last)
        return std::nullopt;
    const QString header = text.left(nameStart).trimmed();
    const QString name = text.mid(nameStart, at - nameStart).trimmed();
    return std::pair{at, header + u' ' + name + u'\n'};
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
    // Line by line in place: a logo's text may be megabytes, and copies of it would cost
    // several times its size.
    const QStringView all(text);
    qsizetype at = 0;
    const auto nextLine = [&all, &at]() {
        qsizetype end = at;
        while (end < all.size() && all[end] != u'\n' && all[end] != u'\r')
            ++end;
        const QStringView line = all.mid(at, end - at);
        if (end < all.size() && all[end] == u'\r' && end + 1 < all.size() && all[end + 1] == u'\n')
            ++end;
        at = end + 1;
        return line;
    };
    bool begun = false;
    while (!begun && at <= all.size())
        begun = nextLine().startsWith(QLatin1String("begin "));
    if (!begun)
        return std::nullopt;
    QByteArray data;
    while (at <= all.size()) {
        const QStringView line = nextLine();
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
        auto charAt = [&line](qsizetype k) {
            return k < line.size() ? decodeChar(line[k]) : 0;
        };
        if (line.size() - 1 < groups * 4 - 3)
            return std::nullopt;
        int written = 0;
        for (qsizetype g = 0; g < groups; ++g) {
            const int c0 = charAt(1 + g * 4), c1 = charAt(2 + g * 4), c2 = charAt(3 + g * 4),
                      c3 = charAt(4 + g * 4);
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
    const auto first = firstEncodedLine(text);
    if (!first)
        return std::nullopt;
    const auto& [at, head] = *first;
    // Written straight into one text: a logo's text may be megabytes, and a list of its lines
    // would cost more than twice that.
    QString lines;
    lines.reserve(head.size() + text.size() - at + 4);
    lines += head;
    if (!eachEncodedLine(text, at, [&lines](QStringView piece) { lines += piece; }))
        return std::nullopt;
    return lines;
}

bool restoreLineBreaksInPlace(QString& text) {
    const auto first = firstEncodedLine(text);
    if (!first || !eachEncodedLine(text, first->first, [](QStringView) {}))
        return false;
    // Every piece lands at or before where it was read from, so the text is rewritten as it
    // is read; only the line break after "end" may reach one past its end.
    qsizetype written = 0;
    const auto put = [&text, &written](QStringView piece) {
        if (written + piece.size() > text.size())
            text.resize(written + piece.size());
        std::memmove(text.data() + written, piece.data(), size_t(piece.size()) * sizeof(QChar));
        written += piece.size();
    };
    put(first->second);
    eachEncodedLine(text, first->first, put);
    text.truncate(written);
    return true;
}

} // namespace Uuencode
