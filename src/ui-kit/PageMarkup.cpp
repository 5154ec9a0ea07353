#include "ui-kit/PageMarkup.h"

#include <QHash>
#include <QList>
#include <QStringView>
#include <algorithm>

namespace PageMarkup {
namespace {

// What becomes of a tag of the page.
enum class Kind {
    Kept,      // written on, as its own plain tag
    LineBreak, // <br>
    Hidden,    // dropped with everything up to its end tag (scripts, styles, the title)
    NewLine,   // dropped; its text starts on a line of its own
    SameWord,  // dropped; its text runs on, as in <b>bold</b>face
    Separate,  // dropped; its text stays apart from what stands beside it (the rest)
};

const QHash<QString, Kind>& kinds() {
    static const QHash<QString, Kind> table = [] {
        QHash<QString, Kind> t;
        for (const char* name : {"p", "h1", "h2", "h3", "h4", "h5", "h6", "ul", "ol", "li", "em",
                                 "strong", "b", "i", "a"})
            t.insert(QString::fromLatin1(name), Kind::Kept);
        t.insert(QStringLiteral("br"), Kind::LineBreak);
        for (const char* name : {"script", "style", "title", "textarea", "xmp", "iframe", "noembed",
                                 "noframes", "noscript", "template", "svg", "math"})
            t.insert(QString::fromLatin1(name), Kind::Hidden);
        for (const char* name :
             {"div",        "table",   "tr",      "caption", "dl",         "dt",      "dd",
              "blockquote", "pre",     "hr",      "section", "article",    "header",  "footer",
              "aside",      "nav",     "main",    "figure",  "figcaption", "address", "form",
              "fieldset",   "details", "summary", "center"})
            t.insert(QString::fromLatin1(name), Kind::NewLine);
        for (const char* name :
             {"span", "font", "u",    "s",    "strike", "small", "big",  "sub",  "sup",
              "code", "tt",   "kbd",  "samp", "var",    "abbr",  "cite", "q",    "mark",
              "del",  "ins",  "time", "bdi",  "bdo",    "wbr",   "nobr", "label"})
            t.insert(QString::fromLatin1(name), Kind::SameWord);
        return t;
    }();
    return table;
}

// Names longer than any in the table are not looked up.
constexpr qsizetype LongestKnownName = 10;

Kind kindOf(QStringView name) {
    if (name.size() > LongestKnownName)
        return Kind::Separate;
    return kinds().value(name.toString().toLower(), Kind::Separate);
}

bool isList(QStringView tag) {
    return tag == u"ul" || tag == u"ol";
}
bool isParagraphOrHeading(QStringView tag) {
    return tag == u"p" || (tag.size() == 2 && tag[0] == u'h' && tag[1] >= u'1' && tag[1] <= u'6');
}

const QHash<QString, char16_t>& namedEntities() {
    static const QHash<QString, char16_t> table{
        {QStringLiteral("amp"), u'&'},        {QStringLiteral("lt"), u'<'},
        {QStringLiteral("gt"), u'>'},         {QStringLiteral("quot"), u'"'},
        {QStringLiteral("apos"), u'\''},      {QStringLiteral("nbsp"), u'\u00a0'},
        {QStringLiteral("copy"), u'\u00a9'},  {QStringLiteral("reg"), u'\u00ae'},
        {QStringLiteral("trade"), u'\u2122'}, {QStringLiteral("hellip"), u'\u2026'},
        {QStringLiteral("mdash"), u'\u2014'}, {QStringLiteral("ndash"), u'\u2013'},
        {QStringLiteral("lsquo"), u'\u2018'}, {QStringLiteral("rsquo"), u'\u2019'},
        {QStringLiteral("ldquo"), u'\u201c'}, {QStringLiteral("rdquo"), u'\u201d'},
        {QStringLiteral("bull"), u'\u2022'},  {QStringLiteral("middot"), u'\u00b7'},
        {QStringLiteral("euro"), u'\u20ac'},  {QStringLiteral("laquo"), u'\u00ab'},
        {QStringLiteral("raquo"), u'\u00bb'}, {QStringLiteral("times"), u'\u00d7'},
        {QStringLiteral("deg"), u'\u00b0'},
    };
    return table;
}

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool isAsciiAlphanumeric(QChar c) {
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9');
}
bool isHtmlSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

int digitValue(QChar c, int base) {
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (base == 16 && c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (base == 16 && c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

void appendCodePoint(QString& text, char32_t code) {
    if (QChar::requiresSurrogates(code)) {
        text.append(QChar(QChar::highSurrogate(code)));
        text.append(QChar(QChar::lowSurrogate(code)));
    } else {
        text.append(QChar(static_cast<char16_t>(code)));
    }
}

// The character reference at `at` (which holds '&'): its character, and how many characters
// it takes; 0 when none starts there and the '&' stands for itself.
qsizetype readReference(QStringView text, qsizetype at, char32_t& code) {
    qsizetype next = at + 1;
    if (next < text.size() && text[next] == u'#') {
        ++next;
        int base = 10;
        if (next < text.size() && (text[next] == u'x' || text[next] == u'X')) {
            base = 16;
            ++next;
        }
        const qsizetype digitsStart = next;
        // Any number of digits is read; the value stops growing once it is no character.
        char32_t value = 0;
        for (int digit; next < text.size() && (digit = digitValue(text[next], base)) >= 0; ++next)
            value = std::min<char32_t>(value * base + digit, 0x110000);
        if (next == digitsStart)
            return 0;
        if (next < text.size() && text[next] == u';')
            ++next;
        const bool valid = value != 0 && value <= 0x10ffff && !(value >= 0xd800 && value <= 0xdfff);
        code = valid ? value : char32_t(QChar::ReplacementCharacter);
        return next - at;
    }
    constexpr qsizetype LongestName = 8;
    while (next < text.size() && next - at <= LongestName && isAsciiAlphanumeric(text[next]))
        ++next;
    if (next >= text.size() || text[next] != u';')
        return 0;
    const auto found = namedEntities().constFind(text.sliced(at + 1, next - at - 1).toString());
    if (found == namedEntities().cend())
        return 0;
    code = found.value();
    return next + 1 - at;
}

QString decodeReferences(QStringView text) {
    QString decoded;
    decoded.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        char32_t code = 0;
        const qsizetype used = text[at] == u'&' ? readReference(text, at, code) : 0;
        if (used == 0) {
            decoded.append(text[at++]);
            continue;
        }
        appendCodePoint(decoded, code);
        at += used;
    }
    return decoded;
}

// Writes the kept markup. Text stands only in paragraphs, headings and list items (a paragraph is
// opened for text that stands outside them), so that the bounds on a block's length and a
// list's items hold for all of it. The markup is well nested, never deeper than MaximumDepth and
// never longer than MaximumMarkupChars.
class MarkupWriter {
public:
    bool full() const { return cut; }

    void text(QStringView decoded) {
        qsizetype length = 1;
        for (qsizetype at = 0; at < decoded.size(); at += length) {
            const QChar c = decoded[at];
            // A pair of surrogates is one character: a block takes it, or the cut drops it, whole.
            length =
                c.isHighSurrogate() && at + 1 < decoded.size() && decoded[at + 1].isLowSurrogate()
                    ? 2
                    : 1;
            // Control characters mean nothing on a page; line ends and tabs are spaces, which
            // outside a block mean nothing either.
            if (isHtmlSpace(c)) {
                if (innermostBlock() >= 0)
                    writeInBlock(QStringView(&c, 1));
                continue;
            }
            if (c.unicode() < 0x20 || !enterBlock())
                continue;
            writeDueLineBreak();
            if (!writeInBlock(length == 2 ? decoded.sliced(at, 2) : escaped(c), length))
                return;
            atLineStart = false;
        }
    }

    // Opens a kept tag; false when it would nest too deep.
    bool open(const QString& tag, QStringView href, QStringView anchor) {
        if (openTags.size() >= MaximumDepth)
            return false;
        if (!isBlock(tag)) {
            if (!enterBlock() || openTags.size() >= MaximumDepth)
                return false;
        } else {
            closeOpenParagraph();
        }
        if (tag == u"li") {
            openItem();
            return true;
        }
        QString markup;
        markup += u'<';
        markup += tag;
        if (!href.isNull())
            markup += QStringLiteral(" href=\"") + escapedText(href) + u'"';
        if (!anchor.isNull())
            markup += QStringLiteral(" name=\"") + escapedText(anchor) + u'"';
        markup += u'>';
        push(tag, markup);
        return true;
    }

    // Closes the innermost open tag of that name with all opened inside it; an item is only
    // looked for in the innermost list.
    void close(QStringView tag) {
        for (qsizetype at = openTags.size() - 1; at >= 0; --at) {
            if (openTags[at].tag == tag) {
                closeDownTo(at);
                return;
            }
            if (tag == u"li" && isList(openTags[at].tag))
                return;
        }
    }

    void lineBreak() {
        if (!enterBlock())
            return;
        writeDueLineBreak();
        if (writeInBlock(u"<br>"))
            atLineStart = true;
    }

    // What a dropped block such as <div> leaves: its text starts a paragraph, or a line in an
    // item or heading, of its own (the line break waits for that text).
    void newLine() {
        const qsizetype block = innermostBlock();
        if (block < 0)
            return;
        if (openTags[block].tag == u"p")
            closeDownTo(block);
        else if (!atLineStart)
            lineBreakDue = true;
    }

    // What a dropped tag such as <td> leaves: its text stays apart from the text before.
    void separate() {
        if (innermostBlock() >= 0 && !atLineStart && !isHtmlSpace(out.back()))
            writeInBlock(u" ");
    }

    QString finish() {
        closeDownTo(0);
        if (cut)
            out += CutMark;
        return out;
    }

private:
    struct OpenTag {
        QString tag;
        int items = 0; // of a list
    };

    static constexpr QStringView CutMark = u"<p>\u2026</p>";
    // Room kept for closing every open tag and for the mark of a cut page.
    static constexpr qsizetype Reserve = MaximumDepth * qsizetype(sizeof "</strong>") + 16;

    static bool isBlock(QStringView tag) {
        return isParagraphOrHeading(tag) || isList(tag) || tag == u"li";
    }
    static bool holdsText(QStringView tag) { return isParagraphOrHeading(tag) || tag == u"li"; }

    static QStringView escaped(const QChar& c) {
        switch (c.unicode()) {
        case u'&':
            return u"&amp;";
        case u'<':
            return u"&lt;";
        case u'>':
            return u"&gt;";
        case u'"':
            return u"&quot;";
        default:
            return QStringView(&c, 1);
        }
    }
    static QString escapedText(QStringView text) {
        QString result;
        for (const QChar c : text)
            if (c.unicode() >= 0x20)
                result += escaped(c);
        return result;
    }

    bool write(QStringView markup) {
        if (cut)
            return false;
        if (out.size() + markup.size() > MaximumMarkupChars - Reserve) {
            cut = true;
            return false;
        }
        out += markup;
        return true;
    }

    void push(const QString& tag, QStringView markup) {
        if (!write(markup))
            return;
        openTags.append({tag});
        if (isBlock(tag))
            startBlock();
    }

    void startBlock() {
        blockChars = 0;
        atLineStart = true;
        lineBreakDue = false;
    }

    void writeDueLineBreak() {
        if (lineBreakDue && writeInBlock(u"<br>"))
            atLineStart = true;
        lineBreakDue = false;
    }

    // The paragraph, heading or item that text now goes into; -1 when there is none.
    qsizetype innermostBlock() const {
        for (qsizetype at = openTags.size() - 1; at >= 0; --at) {
            if (holdsText(openTags[at].tag))
                return at;
            if (isList(openTags[at].tag))
                return -1;
        }
        return -1;
    }

    // Opens a paragraph for text that stands in no block; false when there is no room for one.
    bool enterBlock() {
        if (innermostBlock() >= 0)
            return true;
        if (openTags.size() >= MaximumDepth)
            return false;
        push(QStringLiteral("p"), u"<p>");
        return innermostBlock() >= 0;
    }

    // One character of text (a pair of surrogates counts two) or a line break in the innermost
    // block; a block without room for it goes on in a new one.
    bool writeInBlock(QStringView markup, qsizetype characters = 1) {
        if (blockChars + characters > MaximumBlockChars) {
            const qsizetype block = innermostBlock();
            const bool item = openTags[block].tag == u"li";
            closeDownTo(block);
            if (item)
                openItem();
            else
                push(QStringLiteral("p"), u"<p>");
        }
        if (!write(markup))
            return false;
        blockChars += characters;
        return true;
    }

    // A new item ends the item open in the same list; a list that is full goes on in a new one.
    void openItem() {
        for (qsizetype at = openTags.size() - 1; at >= 0; --at) {
            if (openTags[at].tag == u"li") {
                closeDownTo(at);
                break;
            }
            if (isList(openTags[at].tag))
                break;
        }
        if (!openTags.isEmpty() && isList(openTags.back().tag)) {
            if (openTags.back().items >= MaximumListItems) {
                const QString list = openTags.back().tag;
                closeDownTo(openTags.size() - 1);
                push(list, u'<' + list + u'>');
            }
            if (!cut)
                ++openTags.back().items;
        }
        push(QStringLiteral("li"), u"<li>");
    }

    // A new paragraph, heading, list or item ends the paragraph or heading it stands in, unless
    // a list item lies between.
    void closeOpenParagraph() {
        for (qsizetype at = openTags.size() - 1; at >= 0; --at) {
            if (openTags[at].tag == u"li" || isList(openTags[at].tag))
                return;
            if (isParagraphOrHeading(openTags[at].tag)) {
                closeDownTo(at);
                return;
            }
        }
    }

    void closeDownTo(qsizetype depth) {
        while (openTags.size() > depth) {
            const QString tag = openTags.takeLast().tag;
            out += QStringLiteral("</") + tag + u'>';
            if (isBlock(tag))
                startBlock();
        }
    }

    QString out;
    QList<OpenTag> openTags;
    qsizetype blockChars = 0;
    bool atLineStart = true;
    bool lineBreakDue = false;
    bool cut = false;
};

// Reads the page once from start to end; every step moves on by at least one character.
class PageReader {
public:
    explicit PageReader(QStringView page) : page(page) {}

    QString read() {
        while (at < page.size() && !out.full()) {
            if (page[at] != u'<' || !readMarkup())
                readText();
        }
        return out.finish();
    }

private:
    // Text up to the next '<' (a '<' that starts no markup is text too).
    void readText() {
        qsizetype end = page.indexOf(u'<', at + 1);
        if (end < 0)
            end = page.size();
        out.text(decodeReferences(page.sliced(at, end - at)));
        at = end;
    }

    void skipPast(QStringView marker) {
        const qsizetype end = page.indexOf(marker, at, Qt::CaseInsensitive);
        at = end < 0 ? page.size() : end + marker.size();
    }

    QStringView readName() {
        const qsizetype start = at;
        while (at < page.size() && !isHtmlSpace(page[at]) && page[at] != u'/' && page[at] != u'>')
            ++at;
        return page.sliced(start, at - start);
    }

    bool readMarkup() {
        const QStringView rest = page.sliced(at);
        if (rest.startsWith(u"<!--")) {
            at += 4;
            skipPast(u"-->");
            return true;
        }
        if (rest.size() < 2)
            return false;
        if (rest[1] == u'!' || rest[1] == u'?' ||
            (rest[1] == u'/' && (rest.size() < 3 || !isAsciiLetter(rest[2])))) {
            skipPast(u">");
            return true;
        }
        if (rest[1] == u'/') {
            at += 2;
            const QStringView name = readName();
            skipPast(u">");
            closeTag(name);
            return true;
        }
        if (!isAsciiLetter(rest[1]))
            return false;
        at += 1;
        openTag(readName());
        return true;
    }

    void closeTag(QStringView name) {
        switch (kindOf(name)) {
        case Kind::Kept:
            out.close(name.toString().toLower());
            break;
        case Kind::NewLine:
            out.newLine();
            break;
        case Kind::Separate:
            out.separate();
            break;
        case Kind::LineBreak: // </br> is read as <br>, as browsers do
            out.lineBreak();
            break;
        case Kind::Hidden:
        case Kind::SameWord:
            break;
        }
    }

    // What of a start tag's attributes is kept: a link's address and name.
    struct Attributes {
        QString href;
        QString anchor;
        bool selfClosing = false;
        bool complete = false; // the page went on to the tag's '>'
    };

    void openTag(QStringView name) {
        Attributes attributes = readAttributes();
        // A tag the page never ends is dropped with what follows it, as browsers do.
        if (!attributes.complete)
            return;
        const QString tag = name.toString().toLower();
        switch (kindOf(name)) {
        case Kind::Kept:
            if (tag != u"a")
                attributes = {};
            if (!out.open(tag, attributes.href, attributes.anchor))
                out.separate();
            break;
        case Kind::LineBreak:
            out.lineBreak();
            break;
        case Kind::Hidden:
            // A picture or formula written as <svg/> holds nothing; a script's "/>" means
            // nothing.
            if (attributes.selfClosing && (tag == u"svg" || tag == u"math"))
                break;
            skipPast(QStringLiteral("</") + tag);
            skipPast(u">");
            break;
        case Kind::NewLine:
            out.newLine();
            break;
        case Kind::Separate:
            out.separate();
            break;
        case Kind::SameWord:
            break;
        }
    }

    // Reads up to the end of the tag.
    Attributes readAttributes() {
        Attributes attributes;
        while (at < page.size()) {
            while (at < page.size() && (isHtmlSpace(page[at]) || page[at] == u'/'))
                ++at;
            if (at >= page.size())
                break;
            if (page[at] == u'>') {
                attributes.selfClosing = page[at - 1] == u'/';
                attributes.complete = true;
                ++at;
                break;
            }
            const qsizetype nameStart = at++;
            while (at < page.size() && !isHtmlSpace(page[at]) && page[at] != u'/' &&
                   page[at] != u'>' && page[at] != u'=')
                ++at;
            const QStringView attribute = page.sliced(nameStart, at - nameStart);
            while (at < page.size() && isHtmlSpace(page[at]))
                ++at;
            if (at >= page.size() || page[at] != u'=')
                continue;
            ++at;
            while (at < page.size() && isHtmlSpace(page[at]))
                ++at;
            const QStringView value = readValue();
            if (attribute.compare(u"href", Qt::CaseInsensitive) == 0)
                attributes.href = decodeReferences(value);
            else if (attribute.compare(u"name", Qt::CaseInsensitive) == 0)
                attributes.anchor = decodeReferences(value);
        }
        return attributes;
    }

    QStringView readValue() {
        if (at < page.size() && (page[at] == u'"' || page[at] == u'\'')) {
            const QChar quote = page[at++];
            const qsizetype start = at;
            qsizetype end = page.indexOf(quote, at);
            if (end < 0)
                end = page.size();
            at = std::min(end + 1, page.size());
            return page.sliced(start, end - start);
        }
        const qsizetype start = at;
        while (at < page.size() && !isHtmlSpace(page[at]) && page[at] != u'>')
            ++at;
        return page.sliced(start, at - start);
    }

    QStringView page;
    qsizetype at = 0;
    MarkupWriter out;
};

} // namespace

QString simplified(QByteArrayView page) {
    const QString text = QString::fromUtf8(page);
    return PageReader(text).read();
}

} // namespace PageMarkup
