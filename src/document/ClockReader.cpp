#include "document/ClockReader.h"

#include "document/DocumentNames.h"
#include "document/DocumentRules.h"
#include "document/RegularFile.h"
#include "document/TextForms.h"
#include "document/Uuencode.h"
#include "document/modClock.h"

#include <QDir>
#include <QFile>
#include <QVarLengthArray>
#include <QXmlStreamReader>
#include <algorithm>
#include <optional>
#include <vector>

namespace {
namespace N = DocumentNames;

// No Entry element is shorter than this: `<Entry/>` and a line break.
constexpr qint64 LeastEntryBytes = 9;

// What the document holds, gathered before anything of the clock is touched.
struct Gathered {
    std::optional<QXmlStreamAttributes> id;
    std::optional<QString> logoPath;
    // Kept as read, not as a text of our own: a copy made while the XML reader still holds
    // its own would cost once more the size of a large logo.
    std::optional<QXmlStreamAttributes> logo;
    std::optional<QXmlStreamAttributes> fonts;
    std::vector<SegmentRow> rows;
    std::vector<QString> durations; // the Duration text of each row, read once the version is known
    QString beyondLimit; // why reading stopped at a limit of the reader; empty when it did not
};

// Every text is read as valid Unicode, as the writer would store it.
QString text(const QXmlStreamAttributes& attributes, const QString& name) {
    return DocumentRules::documentText(attributes.value(name).toString());
}

qint64 wholeNumber(const QXmlStreamAttributes& attributes, const QString& name) {
    return TextForms::readInteger(attributes.value(name));
}

// Hands on the bytes of another device up to a budget; a byte past it makes the document
// too large. Reading stops there, whatever the source would still give.
class BudgetDevice : public QIODevice {
public:
    BudgetDevice(QIODevice* source, qint64 budget) : source(source), left(budget) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    bool exceeded() const { return over; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (over || maxSize <= 0)
            return 0;
        if (left == 0) {
            char probe;
            over = source->read(&probe, 1) > 0;
            return 0;
        }
        const qint64 n = source->read(data, std::min(maxSize, left));
        if (n <= 0)
            return 0;
        left -= n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice* source;
    qint64 left;
    bool over = false;
};

void gatherEntry(const QXmlStreamAttributes& attributes, Gathered& into) {
    SegmentRow row;
    row[SegmentRow::Description] = text(attributes, N::Description);
    row[SegmentRow::Color] = text(attributes, N::Color);
    row[SegmentRow::ShowAnnotation] = text(attributes, N::ShowAnnotation);
    row[SegmentRow::Annotation] = text(attributes, N::Annotation);
    row[SegmentRow::Notes] = text(attributes, N::Notes);
    row[SegmentRow::TextColor] = text(attributes, N::TextColor);
    if (row[SegmentRow::TextColor].isEmpty())
        row[SegmentRow::TextColor] = QStringLiteral("&h00000000");
    into.rows.push_back(std::move(row));
    into.durations.push_back(text(attributes, N::Duration));
}

// Walks the whole document; elements count only as children of a Quarnix element.
bool gather(QXmlStreamReader& xml, Gathered& into) {
    QVarLengthArray<bool, 16> isRoot; // per open element: is it a Quarnix element
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (!isRoot.isEmpty())
                isRoot.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (isRoot.size() == ClockReader::MaxDepth) {
            into.beyondLimit =
                QStringLiteral("Elements are nested more than %1 deep").arg(ClockReader::MaxDepth);
            break;
        }
        const bool underRoot = !isRoot.isEmpty() && isRoot.last();
        const QStringView name = xml.qualifiedName();
        isRoot.append(name == N::Root);
        if (!underRoot)
            continue;
        if (name == N::Entry) {
            if (into.rows.size() == static_cast<size_t>(ClockReader::MaxEntries)) {
                into.beyondLimit = ClockReader::tooManySegmentsReason();
                break;
            }
            gatherEntry(xml.attributes(), into);
        } else if (name == N::Id && !into.id)
            into.id = xml.attributes();
        else if (name == N::LogoPath && !into.logoPath)
            into.logoPath = text(xml.attributes(), N::Name);
        else if (name == N::Logo && !into.logo)
            into.logo = xml.attributes();
        else if (name == N::Fonts && !into.fonts)
            into.fonts = xml.attributes();
    }
    return into.beyondLimit.isEmpty() && !xml.hasError();
}

// A reason as the user is shown it: one line of a few words. What the XML reader reports may
// repeat any amount of the document (a name of millions of characters, line breaks and
// control characters in it), and laying all of that out would hold the window for minutes.
// It is shortened between characters, never between the two halves of one beyond the basic
// plane; a half that the document brought alone shows as the replacement character.
QString oneShortLine(QStringView reason) {
    constexpr qsizetype MostCharacters = 120;
    QString line;
    line.reserve(std::min(reason.size(), MostCharacters) + 1);
    qsizetype i = 0;
    while (i < reason.size()) {
        const bool pair =
            reason[i].isHighSurrogate() && i + 1 < reason.size() && reason[i + 1].isLowSurrogate();
        const qsizetype length = pair ? 2 : 1;
        if (line.size() + length > MostCharacters)
            break;
        const char32_t c =
            pair ? QChar::surrogateToUcs4(reason[i], reason[i + 1]) : reason[i].unicode();
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_Surrogate)
            line.append(QChar::ReplacementCharacter);
        else if (category == QChar::Other_Control || category == QChar::Other_Format ||
                 category == QChar::Separator_Line || category == QChar::Separator_Paragraph)
            line.append(QChar(u' '));
        else
            line.append(reason.mid(i, length));
        i += length;
    }
    if (i < reason.size())
        line.append(QChar(0x2026)); // the ellipsis: there was more
    return line;
}

// The logo picture from its uuencoded PNG text; none when the text does not decode to one.
QImage logoPicture(const QString& uuencoded) {
    const std::optional<QByteArray> bytes = Uuencode::decode(uuencoded);
    return bytes ? QImage::fromData(*bytes) : QImage();
}

// The LOGO text and its picture. Line breaks written raw into the attribute (by hand or by
// another program) reach us as blanks: a text without any gets them back, in place, since a
// second copy of a large logo would cost once more its size, so that the picture decodes and
// survives the next save too. Text that does not decode is kept, so that saving the clock
// does not lose it: as it was read, or with its line breaks back.
void readLogo(QString text, ClockDocument& into) {
    into.pictureData = std::move(text);
    if (into.pictureData.isEmpty())
        return;
    into.logo = logoPicture(into.pictureData);
    if (into.logo.isNull() && !into.pictureData.contains(u'\n') &&
        Uuencode::restoreLineBreaksInPlace(into.pictureData))
        into.logo = logoPicture(into.pictureData);
}

// A font of FONTS: a name that is not empty replaces the whole record.
std::optional<cmFont> readFont(const QXmlStreamAttributes& fonts, const QString& name,
                               const QString& weight, const QString& size) {
    const QString family = text(fonts, name);
    if (family.isEmpty())
        return std::nullopt;
    return cmFont(family, wholeNumber(fonts, weight), wholeNumber(fonts, size));
}

// Gives each row its duration from its Duration text, read as the document's version reads
// it; the version is known once the whole document is read.
void settleDurations(Gathered& document) {
    const bool firstVersion = DocumentRules::documentVersion(document.id->value(N::Version)) == 1;
    for (size_t i = 0; i < document.rows.size(); ++i) {
        const QString& duration = document.durations[i];
        SegmentRow& row = document.rows[i];
        if (firstVersion)
            row.setDuration(DocumentRules::ConvertVersion1(duration));
        else if (TextForms::isWholeNumber(duration)) // no digit of a whole number is lost
            row.setDuration(TextForms::readInteger(duration));
        else
            row.setDocumentDuration(TextForms::readDecimal(duration));
        modClock::SendToLog(QStringLiteral("iDur Duration is ") + row[SegmentRow::Seconds]);
    }
    document.durations = {};
}

// What the clock takes from what was gathered; `logoTooLarge` tells whether the logo text
// was too long to be decoded.
ClockDocument settled(Gathered& gathered, bool& logoTooLarge) {
    ClockDocument document;
    const QXmlStreamAttributes& id = *gathered.id;
    document.name = text(id, N::Name);
    document.length = DocumentRules::clockLength(id.value(N::ClockDuration));
    document.orientation = wholeNumber(id, N::Orientation);
    document.version = DocumentRules::documentVersion(id.value(N::Version));

    document.logoPath = gathered.logoPath.value_or(QString());
    // A text far beyond any logo import is kept for saving, as text that does not decode is.
    QString logo = gathered.logo ? text(*gathered.logo, N::Name) : QString();
    gathered.logo.reset();
    logoTooLarge = logo.size() > ClockReader::MaxLogoTextLength;
    if (logoTooLarge)
        document.pictureData = std::move(logo);
    else
        readLogo(std::move(logo), document);

    if (gathered.fonts) {
        document.clockFont =
            readFont(*gathered.fonts, N::ClockFontName, N::ClockFontWeight, N::ClockFontSize);
        document.annotationFont = readFont(*gathered.fonts, N::AnnotationFontName,
                                           N::AnnotationFontWeight, N::AnnotationFontSize);
    }
    document.rows = std::move(gathered.rows);
    return document;
}
} // namespace

QString ClockReader::notAClockMessage() {
    return QStringLiteral("The file you tried to open was either not a Quarnix file or corrupt");
}

QString ClockReader::cannotOpenMessage(const QString& path) {
    return QStringLiteral("The file \"%1\" could not be opened.")
        .arg(QDir::toNativeSeparators(path));
}

QString ClockReader::tooLargeReason() {
    return QStringLiteral("The document is larger than %1 MiB")
        .arg(MaxDocumentBytes / (1024 * 1024));
}

QString ClockReader::tooManySegmentsReason() {
    static_assert(MaxEntries == 10000, "the reason names the limit");
    return QStringLiteral("The document has more than 10,000 segments");
}

QString ClockReader::logoTooLargeMessage() {
    return QStringLiteral("The logo of this clock is too large to be shown, so the clock is "
                          "shown without it. Saving the clock keeps the logo as it is.");
}

bool ClockReader::fail(Failure kind, const QString& reason) {
    failed = kind;
    error = oneShortLine(reason);
    return false;
}

std::optional<ClockDocument> ClockReader::read(QIODevice* device) {
    failed = Failure::None;
    error.clear();
    tooLargeLogo = false;
    if (!device || !device->isReadable()) {
        fail(Failure::CannotOpen, QStringLiteral("The document is not open for reading"));
        return std::nullopt;
    }
    Gathered gathered;
    BudgetDevice bounded(device, MaxDocumentBytes);
    QXmlStreamReader xml(&bounded);
    // Room for as many rows as a file of this size can hold, taken at once: grown a row at a
    // time, a large clock's rows are copied again and again into new memory. What is not used
    // is never touched.
    if (!device->isSequential() && device->size() > 0) {
        const qint64 mostRows =
            std::min<qint64>(ClockReader::MaxEntries, device->size() / LeastEntryBytes + 1);
        gathered.rows.reserve(static_cast<size_t>(mostRows));
        gathered.durations.reserve(static_cast<size_t>(mostRows));
    }
    const bool wellFormed = gather(xml, gathered);
    if (bounded.exceeded()) {
        fail(Failure::NotAClock, tooLargeReason());
        return std::nullopt;
    }
    if (!gathered.beyondLimit.isEmpty()) {
        fail(Failure::NotAClock, gathered.beyondLimit);
        return std::nullopt;
    }
    if (!wellFormed) {
        fail(Failure::NotAClock, QStringLiteral("Line %1, column %2: %3")
                                     .arg(xml.lineNumber())
                                     .arg(xml.columnNumber())
                                     .arg(xml.errorString()));
        return std::nullopt;
    }
    if (!gathered.id) {
        fail(Failure::NotAClock, QStringLiteral("No ID element under a Quarnix element"));
        return std::nullopt;
    }
    settleDurations(gathered);
    return settled(gathered, tooLargeLogo);
}

std::optional<ClockDocument> ClockReader::readFile(const QString& path) {
    tooLargeLogo = false;
    QFile file;
    QString reason;
    if (!RegularFile::openForReading(file, path, &reason)) {
        fail(Failure::CannotOpen, reason);
        return std::nullopt;
    }
    // Its size is known before a byte is read.
    if (file.size() > MaxDocumentBytes) {
        fail(Failure::NotAClock, tooLargeReason());
        return std::nullopt;
    }
    return read(&file);
}
