#include "document/ClockWriter.h"

#include "document/ClockState.h"
#include "document/DocumentNames.h"
#include "document/DocumentRules.h"
#include "document/modClock.h"

#include <QSaveFile>
#include <vector>

namespace {
namespace N = DocumentNames;

// The bytes of a document, handed to a device one block at a time: however large the clock,
// no more of its document is held in memory than one block, and no value is copied whole.
// Attribute values are escaped as XML attribute text (line breaks and tabs as references, so
// that they read back unchanged); what XML cannot carry at all becomes U+FFFD, as the reader
// reads it. Every write is checked; after the first failure nothing more is written. A
// document past ClockDocument::MaxBytes would be refused when opened: it fails as it grows
// past that, so the save is cancelled before it replaces anything.
class DocumentStream {
public:
    explicit DocumentStream(QIODevice* device) : device(device) {}

    // Markup of the writer's own: names, brackets, blanks, quotes and numbers, all ASCII.
    void markup(const char* text) {
        while (*text)
            put(*text++);
    }
    void markup(const QString& text) {
        for (const QChar c : text)
            put(static_cast<char>(c.unicode()));
    }

    void attributeValue(QStringView text) {
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t unit = text[i].unicode();
            switch (unit) {
            case u'<':
                markup("&lt;");
                continue;
            case u'>':
                markup("&gt;");
                continue;
            case u'&':
                markup("&amp;");
                continue;
            case u'"':
                markup("&quot;");
                continue;
            case u'\t':
                markup("&#9;");
                continue;
            case u'\n':
                markup("&#10;");
                continue;
            case u'\r':
                markup("&#13;");
                continue;
            default:
                break;
            }
            char32_t c = unit;
            if (QChar::isHighSurrogate(unit) && i + 1 < n && text[i + 1].isLowSurrogate())
                c = QChar::surrogateToUcs4(unit, text[++i].unicode());
            if (!DocumentRules::isDocumentCharacter(c))
                c = QChar::ReplacementCharacter;
            putUtf8(c);
        }
    }

    // Hands over what is left; false when any write failed (errorString() tells why).
    bool finish() {
        handOver();
        return !failed;
    }
    QString errorString() const { return error; }

private:
    static constexpr qsizetype BlockBytes = 64 * 1024;

    void put(char byte) {
        block[filled++] = byte;
        if (filled == BlockBytes)
            handOver();
    }

    void putUtf8(char32_t c) {
        if (c < 0x80) {
            put(static_cast<char>(c));
        } else if (c < 0x800) {
            put(static_cast<char>(0xC0 | (c >> 6)));
            put(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            put(static_cast<char>(0xE0 | (c >> 12)));
            put(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            put(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            put(static_cast<char>(0xF0 | (c >> 18)));
            put(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            put(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            put(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }

    // A write cut short by a full disk reports no error; writing the rest again tells why.
    void handOver() {
        if (!failed && handedOver + filled > ClockDocument::MaxBytes) {
            failed = true;
            error = ClockWriter::tooLargeReason();
        }
        handedOver += filled;
        qint64 written = 0;
        while (!failed && written < filled) {
            const qint64 n = device->write(block.data() + written, filled - written);
            if (n <= 0) {
                failed = true;
                error = device->errorString();
                if (error.isEmpty() || error == QLatin1String("Unknown error"))
                    error = QStringLiteral("The document could not be written");
            }
            written += std::max<qint64>(n, 0);
        }
        filled = 0;
    }

    QIODevice* device;
    std::vector<char> block = std::vector<char>(BlockBytes);
    qsizetype filled = 0;
    qint64 handedOver = 0; // the bytes of the document so far, before this block
    bool failed = false;
    QString error;
};

// Writes the clock document as a sequence of empty elements under the root, one to a line,
// each indented by four blanks, every attribute in its fixed order.
class DocumentBuilder {
public:
    explicit DocumentBuilder(DocumentStream& out) : out(out) {}

    void write(const ClockState& clock) {
        out.markup("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<");
        out.markup(N::Root);
        out.markup(">");

        element(N::Id);
        attribute(N::Name, clock.szClockName());
        attribute(N::ClockDuration, clock.iClock());
        attribute(N::Version, N::CurrentVersion);
        attribute(N::Orientation, clock.iClockOrientation());

        const bool firstVersion = clock.iClockVersion() == 1;
        for (const SegmentRow& row : clock.rows().allRows()) {
            // A clock read from a first-version document keeps its converted durations in
            // the duration text; every other clock in the cell tag.
            const QString duration = firstVersion
                                         ? QString::number(DocumentRules::secondsFromDurationText(
                                               row[SegmentRow::Duration]))
                                         : DocumentRules::durationAttribute(row.durationTag);
            modClock::SendToLog(QStringLiteral("Saved Tag Duration is ") + duration);
            element(N::Entry);
            attribute(N::Duration, duration);
            attribute(N::Description, row[SegmentRow::Description]);
            attribute(N::Color, row[SegmentRow::Color]);
            attribute(N::ShowAnnotation, row[SegmentRow::ShowAnnotation]);
            attribute(N::Annotation, row[SegmentRow::Annotation]);
            attribute(N::Notes, row[SegmentRow::Notes]);
            attribute(N::TextColor, row[SegmentRow::TextColor]);
        }

        element(N::LogoPath);
        attribute(N::Name, clock.szLogoFilePath());
        element(N::Logo);
        attribute(N::Name, clock.szPictureData());

        element(N::Fonts);
        attribute(N::ClockFontName, clock.fntClock().FontName());
        attribute(N::ClockFontWeight, clock.fntClock().FontWeight);
        attribute(N::ClockFontSize, clock.fntClock().FontSize);
        attribute(N::AnnotationFontName, clock.fntAnnotation().FontName());
        attribute(N::AnnotationFontWeight, clock.fntAnnotation().FontWeight);
        attribute(N::AnnotationFontSize, clock.fntAnnotation().FontSize);

        closeElement();
        out.markup("\n</");
        out.markup(N::Root);
        out.markup(">\n");
    }

private:
    void element(const QString& name) {
        closeElement();
        out.markup("\n    <");
        out.markup(name);
        open = true;
    }
    void closeElement() {
        if (open)
            out.markup("/>");
        open = false;
    }
    void attribute(const QString& name, const QString& value) {
        out.markup(" ");
        out.markup(name);
        out.markup("=\"");
        out.attributeValue(value);
        out.markup("\"");
    }
    void attribute(const QString& name, qint64 value) { attribute(name, QString::number(value)); }

    DocumentStream& out;
    bool open = false; // an element whose attributes are being written
};
} // namespace

QString ClockWriter::tooLargeReason() {
    return QStringLiteral("The document would be larger than %1 MiB, more than Quarnix opens, so "
                          "nothing was written. Shorten some long texts or clear the logo, then "
                          "save again.")
        .arg(ClockDocument::MaxBytes / (1024 * 1024));
}

bool ClockWriter::write(const ClockState& clock, QIODevice* device) {
    error.clear();
    if (!device || !device->isWritable()) {
        error = QStringLiteral("The document is not open for writing");
        return false;
    }
    DocumentStream stream(device);
    DocumentBuilder(stream).write(clock);
    if (!stream.finish()) {
        error = stream.errorString();
        return false;
    }
    return true;
}

bool ClockWriter::writeFile(const ClockState& clock, const QString& path) {
    // Unbuffered, so that every block reaches the disk at once and a failure carries its
    // cause. The document goes to the file as it is made; a failure anywhere cancels the save
    // and leaves what the file held before.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        error = file.errorString();
        return false;
    }
    if (!write(clock, &file)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}
