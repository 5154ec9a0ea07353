#include "update/UpdaterLog.h"

#include "preferences/KeyValueStore.h"
#include "update/CurlLibrary.h"

#include <QChar>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <span>

namespace {

constexpr char Hidden[] = "[hidden]";
// libcurl names the user it sends a password for, and the address it goes on to after a redirect.
constexpr QByteArrayView NamedUser = "with user '";
constexpr QByteArrayView NextAddress = "Issue another request to this URL: '";

// Header fields whose values tell how a transfer went and let nobody act as the user; the value
// of every other field is hidden. Those with a colon in front are HTTP/2's.
constexpr QByteArrayView ShownFields[] = {
    "accept",         "accept-encoding",  "cache-control", "connection", "content-encoding",
    "content-length", "content-type",     "date",          "host",       "last-modified",
    "location",       "proxy-connection", "retry-after",   "server",     "transfer-encoding",
    "user-agent",     ":authority",       ":method",       ":path",      ":scheme",
    ":status",
};

bool isShownField(QByteArrayView name) {
    for (const QByteArrayView shown : ShownFields) {
        if (name.size() == shown.size() && name.compare(shown, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool isLocation(QByteArrayView name) {
    return name.compare("location", Qt::CaseInsensitive) == 0;
}

bool isTokenCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

// Where the field name that starts at `at` ends (HTTP's token characters, after the colon of an
// HTTP/2 pseudo-field); `at` when no name starts there.
qsizetype fieldNameEnd(QByteArrayView line, qsizetype at) {
    qsizetype end = at < line.size() && line[at] == ':' ? at + 1 : at;
    const qsizetype first = end;
    while (end < line.size() && isTokenCharacter(line[end]))
        ++end;
    return end == first ? at : end;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isControl(char c) {
    return static_cast<uchar>(c) < 0x20 || c == 0x7F;
}

bool endsToken(char c) {
    return isBlank(c) || c == '\r' || c == '\'' || c == '"' || c == '<' || c == '>';
}

// A token with nothing left of an address that lets its reader act as the user: every
// authority ("//" up to the next "/") loses its user part, then the query goes, and the
// fragment of an address (`isAddress`, or a "/" before the "#") too. `cut` tells whether the
// token holds a query or fragment, shown up to its mark.
QByteArray tokenWithoutSecrets(QByteArrayView token, bool isAddress, bool* cut) {
    QByteArray kept;
    qsizetype copied = 0;
    for (qsizetype slashes = token.indexOf("//"); slashes >= 0;) {
        const qsizetype host = slashes + 2;
        const qsizetype slash = token.indexOf('/', host);
        const qsizetype end = slash < 0 ? token.size() : slash;
        const qsizetype at = token.sliced(host, end - host).lastIndexOf('@');
        if (at >= 0) {
            kept += token.sliced(copied, host - copied);
            copied = host + at + 1;
        }
        slashes = slash < 0 ? -1 : token.indexOf("//", slash);
    }
    kept += token.sliced(copied);

    qsizetype mark = kept.indexOf('?');
    const qsizetype hash = kept.indexOf('#');
    if (hash >= 0 && (mark < 0 || hash < mark) && (isAddress || kept.first(hash).contains('/')))
        mark = hash;
    *cut = mark >= 0;
    if (mark >= 0 && mark + 1 < kept.size())
        kept = kept.first(mark + 1) + Hidden;
    return kept;
}

QByteArray withoutAddressSecrets(QByteArrayView line, bool isAddress) {
    QByteArray kept;
    kept.reserve(line.size());
    qsizetype start = 0;
    while (start < line.size()) {
        qsizetype stop = start;
        while (stop < line.size() && !endsToken(line[stop]))
            ++stop;
        bool cut = false;
        QByteArray token = tokenWithoutSecrets(line.sliced(start, stop - start), isAddress, &cut);
        // A query or fragment runs on past a quote or a bracket (a request line sends them as
        // they stand) to the blank that ends its word: it is hidden up to there.
        if (cut) {
            qsizetype end = stop;
            while (end < line.size() && !isBlank(line[end]) && line[end] != '\r')
                ++end;
            if (end > stop && !token.endsWith(Hidden))
                token += Hidden;
            stop = end;
        }
        kept += token;
        if (stop < line.size())
            kept += line[stop];
        start = stop + 1;
    }
    return kept;
}

// libcurl's own reading of an address (its URL parser, curl_url).
class CurlAddress {
public:
    CurlAddress() : url(CurlLibrary::urlInit()) {}
    ~CurlAddress() { CurlLibrary::urlCleanup(url); }
    CurlAddress(const CurlAddress&) = delete;
    CurlAddress& operator=(const CurlAddress&) = delete;

    // What libcurl found reading `address`; a relative one is read against `base`.
    CURLUcode parse(const QByteArray& address, unsigned int flags, const char* base) {
        if (base) {
            if (const CURLUcode found = CurlLibrary::urlSet(url, CURLUPART_URL, base, 0);
                found != CURLUE_OK)
                return found;
        }
        return CurlLibrary::urlSet(url, CURLUPART_URL, address.constData(), flags);
    }
    // False when libcurl cannot read `address`.
    bool read(const QByteArray& address, unsigned int flags, const char* base) {
        return parse(address, flags, base) == CURLUE_OK;
    }
    bool has(CURLUPart part) {
        char* text = nullptr;
        const bool found = CurlLibrary::urlGet(url, part, &text, 0) == CURLUE_OK;
        CurlLibrary::freeText(text);
        return found;
    }
    // What libcurl would send as credentials: a user (an empty one too), a password, options.
    bool carriesCredentials() {
        return has(CURLUPART_USER) || has(CURLUPART_PASSWORD) || has(CURLUPART_OPTIONS);
    }
    // The address as libcurl writes it without its user, password, options, query and
    // fragment; empty when it cannot.
    QByteArray withoutSecrets() {
        for (const CURLUPart part : {CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_OPTIONS,
                                     CURLUPART_QUERY, CURLUPART_FRAGMENT}) {
            if (CurlLibrary::urlSet(url, part, nullptr, 0) != CURLUE_OK)
                return {};
        }
        char* text = nullptr;
        QByteArray written;
        if (CurlLibrary::urlGet(url, CURLUPART_URL, &text, 0) == CURLUE_OK && text)
            written = text;
        CurlLibrary::freeText(text);
        return written;
    }

private:
    CURLU* url;
};

// How libcurl reads an address: a redirect's target against the address it came from (whose
// user a relative target keeps: that one is never written here, so any address without a user
// stands in for it), and an address it is to fetch again as it fetches it.
struct Reading {
    unsigned int flags;
    const char* base;
};
constexpr Reading AsRedirect{CURLU_URLENCODE | CURLU_ALLOW_SPACE, "https://base.invalid/"};
constexpr Reading AsFetched{CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME, nullptr};
constexpr Reading RedirectReadings[] = {AsRedirect};
constexpr Reading FetchedReadings[] = {{AsRedirect.flags, nullptr}, AsFetched};

// Whether every reading reads `address`, and whether any of them finds credentials in it.
struct Read {
    bool readable = true;
    bool credentials = false;
};

Read readAddress(const QByteArray& address, std::span<const Reading> readings) {
    Read read;
    for (const Reading& reading : readings) {
        CurlAddress parsed;
        if (!parsed.read(address, reading.flags, reading.base))
            return {false, false};
        read.credentials = read.credentials || parsed.carriesCredentials();
    }
    return read;
}

// An address as the log may name it, read in every way libcurl reads it: hidden whole when one
// of them cannot; written anew by libcurl without what may not be shown when one finds a
// credential; else as it stands, up to its query or fragment. What looks like another address
// inside it loses its user part too.
QByteArray addressWithoutSecrets(QByteArrayView address, std::span<const Reading> readings) {
    // libcurl reads up to a zero byte, the log would go on.
    if (address.contains('\0'))
        return Hidden;
    const QByteArray text = address.toByteArray();
    const Read read = readAddress(text, readings);
    if (!read.readable)
        return Hidden;
    QByteArray kept;
    if (read.credentials) {
        CurlAddress parsed;
        parsed.read(text, readings.front().flags, readings.front().base);
        const bool query = parsed.has(CURLUPART_QUERY);
        const bool fragment = parsed.has(CURLUPART_FRAGMENT);
        kept = parsed.withoutSecrets();
        const Read again = readAddress(kept, readings);
        if (kept.isEmpty() || !again.readable || again.credentials)
            return Hidden;
        if (query)
            kept += QByteArray("?") + Hidden;
        else if (fragment)
            kept += QByteArray("#") + Hidden;
    } else {
        kept = text;
        const auto mark =
            std::find_if(kept.cbegin(), kept.cend(), [](char c) { return c == '?' || c == '#'; });
        const qsizetype cut = mark - kept.cbegin();
        if (cut + 1 < kept.size())
            kept = kept.first(cut + 1) + Hidden;
    }
    return withoutAddressSecrets(kept, true);
}

// One header line without its line end: the request or status line, a field, or a folded line
// that goes on with the value of the field above it.
QByteArray headerLine(QByteArrayView line) {
    qsizetype blanks = 0;
    while (blanks < line.size() && isBlank(line[blanks]))
        ++blanks;
    if (blanks > 0)
        return blanks < line.size() ? line.first(blanks).toByteArray() + Hidden
                                    : line.toByteArray();
    const qsizetype name = fieldNameEnd(line, 0);
    qsizetype colon = name;
    while (colon < line.size() && isBlank(line[colon]))
        ++colon;
    if (name == 0 || colon == line.size() || line[colon] != ':')
        return withoutAddressSecrets(line, false);
    const QByteArray field = line.first(colon + 1).toByteArray();
    if (!isShownField(line.first(name)))
        return field + ' ' + Hidden;
    // A control character may stand before the text of another field ("\r", a tab): the value
    // is shown up to it, and no further.
    const QByteArrayView value = line.sliced(colon + 1);
    qsizetype start = 0;
    while (start < value.size() && isBlank(value[start]))
        ++start;
    qsizetype end = start;
    while (end < value.size() && !isControl(value[end]))
        ++end;
    QByteArray kept = field;
    if (isLocation(line.first(name))) {
        // The redirect's target, as libcurl takes it from the field: without the blanks around.
        qsizetype last = end;
        while (last > start && isBlank(value[last - 1]))
            --last;
        kept += value.first(start);
        if (last > start)
            kept += addressWithoutSecrets(value.sliced(start, last - start), RedirectReadings);
        kept += value.sliced(last, end - last);
    } else {
        kept += withoutAddressSecrets(value.first(end), true);
    }
    if (end < value.size())
        kept += QByteArray(" ") + Hidden;
    return kept;
}

// Text of libcurl's own that names no user and no address it goes on to. It writes the fields
// of HTTP/2 as "[name: value]", several to a line.
QByteArray textLine(QByteArrayView line) {
    bool valueHidden = false;
    for (qsizetype open = line.indexOf('['); open >= 0; open = line.indexOf('[', open + 1)) {
        const qsizetype name = fieldNameEnd(line, open + 1);
        if (name > open + 1 && name < line.size() && line[name] == ':' &&
            !isShownField(line.sliced(open + 1, name - open - 1))) {
            line = line.first(name + 1);
            valueHidden = true;
            break;
        }
    }
    QByteArray kept = withoutAddressSecrets(line, false);
    if (valueHidden)
        kept += QByteArray(" ") + Hidden;
    return kept;
}

// One message of the transfer's own, without its line end. Everything after the user libcurl
// names is hidden, since a user name may hold a quote or a line end of its own.
QByteArray ownTextLine(QByteArrayView line) {
    const qsizetype user = line.indexOf(NamedUser);
    if (user >= 0)
        return textLine(line.first(user)) + NamedUser.toByteArray() + Hidden + '\'';
    if (line.startsWith(NextAddress)) {
        QByteArrayView address = line.sliced(NextAddress.size());
        const bool quoted = address.endsWith('\'');
        if (quoted)
            address.chop(1);
        return NextAddress.toByteArray() + addressWithoutSecrets(address, FetchedReadings) +
               (quoted ? "'" : "");
    }
    return textLine(line);
}

// The well-formed UTF-8 sequence at `at`, ASCII included: its code point and its length, or a
// length of 0.
struct Utf8Sequence {
    char32_t code = 0;
    qsizetype length = 0;
};

Utf8Sequence utf8At(QByteArrayView text, qsizetype at) {
    const auto lead = static_cast<uchar>(text[at]);
    if (lead < 0x80)
        return {lead, 1};
    const qsizetype length = lead >= 0xF5   ? 0
                             : lead >= 0xF0 ? 4
                             : lead >= 0xE0 ? 3
                             : lead >= 0xC2 ? 2
                                            : 0;
    if (length == 0 || at + length > text.size())
        return {};
    char32_t code = lead & (0x7F >> length);
    for (qsizetype i = 1; i < length; ++i) {
        const auto next = static_cast<uchar>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return {};
        code = code << 6 | (next & 0x3F);
    }
    constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < Least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {};
    return {code, length};
}

// Characters that end a line in one viewer or another (the controls, and Unicode's separators),
// and those that show nothing themselves but change what a viewer shows around them: Unicode's
// format characters, the direction overrides and isolates, the zero-width ones, the byte-order
// mark and the tags among them. Their whole class, as Qt's tables know it, so that none of its
// members is left out.
bool isEscaped(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0x2028 || code == 0x2029 ||
           QChar::category(code) == QChar::Other_Format;
}

void appendEscaped(QByteArray& text, uchar byte) {
    constexpr char Hex[] = "0123456789ABCDEF";
    switch (byte) {
    case '\r':
        text += "\\r";
        break;
    case '\n':
        text += "\\n";
        break;
    case '\t':
        text += "\\t";
        break;
    default:
        text += "\\x";
        text += Hex[byte >> 4];
        text += Hex[byte & 0xF];
    }
}

QByteArray escaped(QByteArrayView line) {
    QByteArray kept;
    kept.reserve(line.size());
    for (qsizetype at = 0; at < line.size();) {
        const Utf8Sequence sequence = utf8At(line, at);
        if (sequence.length > 0 && !isEscaped(sequence.code)) {
            kept += line.sliced(at, sequence.length);
            at += sequence.length;
        } else {
            appendEscaped(kept, static_cast<uchar>(line[at]));
            ++at;
        }
    }
    return kept;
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

QByteArray logSafe(QByteArrayView piece, TraceKind kind) {
    QByteArray kept;
    kept.reserve(piece.size() + 16);
    // Each line: its mark, its text and its own end as it came (a line end when it had none,
    // so that the next piece starts a line of its own).
    const auto appendLine = [&kept, kind](const QByteArray& text, QByteArrayView end) {
        kept += kind == TraceKind::Text ? "* " : kind == TraceKind::Received ? "< " : "> ";
        kept += escaped(text);
        kept += end.isEmpty() ? QByteArrayView("\n") : end;
    };
    const auto lineEnd = [piece](qsizetype newline) {
        return newline > 0 && piece[newline - 1] == '\r' ? newline - 1 : newline;
    };
    if (piece.isEmpty())
        return kept;
    if (kind == TraceKind::Text) {
        const qsizetype end = piece.endsWith('\n') ? lineEnd(piece.size() - 1) : piece.size();
        appendLine(ownTextLine(piece.first(end)), piece.sliced(end));
        return kept;
    }
    qsizetype start = 0;
    while (start < piece.size()) {
        const qsizetype newline = piece.indexOf('\n', start);
        const qsizetype next = newline < 0 ? piece.size() : newline + 1;
        const qsizetype end = newline < 0 ? piece.size() : std::max(start, lineEnd(newline));
        appendLine(headerLine(piece.sliced(start, end - start)), piece.sliced(end, next - end));
        start = next;
    }
    return kept;
}

QByteArray programLine(QByteArrayView line) {
    if (line.endsWith('\n'))
        line.chop(1);
    return "* " + escaped(line) + '\n';
}

QByteArray loggedAddress(QByteArrayView address) {
    return addressWithoutSecrets(address, FetchedReadings);
}

QByteArray unreadableBecause(QByteArrayView address) {
    if (!CurlLibrary::available())
        return {};
    CurlAddress parsed;
    const CURLUcode found = parsed.parse(address.toByteArray(), AsFetched.flags, AsFetched.base);
    return found == CURLUE_OK ? QByteArray() : QByteArray(CurlLibrary::urlError(found));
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
