// The clock document: writer output, reader rules and the round trip between them.
#include "DocumentTestSupport.h"
#include "document/ClockReader.h"
#include "document/ClockWriter.h"
#include "document/DocumentRules.h"
#include "support/QtPrinters.h"
#include "support/SmallFileSystem.h"

#include <QDir>
#include <QTemporaryDir>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

using namespace DocumentTestSupport;

namespace {
// These are the fonts the clock holds before a document is read into it. Cases that expect a font
// to be left alone compare against them, and the sizes 12 and 10 differ so that a mix-up between
// the two fonts shows.
const cmFont DefaultClockFont(QStringLiteral("Arial"), 0, 12);
const cmFont DefaultAnnotationFont(QStringLiteral("Arial"), 0, 10);

// A clock as the main window holds it right before a document is read into it.
void resetForReading(ClockState& clock) {
    // The default fonts must be in place before the read, because a document without a usable
    // FONTS element leaves them standing and the checks compare against them.
    clock.openWithDefaults(DefaultClockFont, DefaultAnnotationFont, 0);
}

// Collects the document in memory. The check inside is an EXPECT because ASSERT can't be used in a
// function that returns a value; after a failed write the caller goes on with whatever bytes
// arrived, in a test already marked as failed.
QByteArray written(const ClockState& clock) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ClockWriter writer;
    EXPECT_TRUE(writer.write(clock, &buffer)) << writer.errorString().toStdString();
    return bytes;
}

// Pass a reader to ask it afterwards for failure() or logoTooLarge(); without one a local reader
// does the work and its state is lost. The clock changes only when the read yields a document,
// which the tests of refused input depend on.
bool readBytes(const QByteArray& bytes, ClockState& clock, ClockReader* reader = nullptr) {
    ClockReader local;
    ClockReader& used = reader ? *reader : local;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    std::optional<ClockDocument> document = used.read(&buffer);
    if (document)
        clock.takeDocument(std::move(*document));
    // Moving the document out leaves the optional engaged, so this still reports success after the
    // move above.
    return document.has_value();
}

// A clock with every kind of value the document carries.
void fillEveryKindOfValue(ClockState& clock, qint64 length) {
    // The rows differ on purpose: plain texts with markup characters, a zero-length marker, a
    // fractional duration with empty colour and flag, and a long row. RoundTrip checks start times
    // and sums against the durations 180, 0, 90.4 and 1500, so change both together.
    std::vector<SegmentRow> rows;
    SegmentRow first = editorRow(180, QStringLiteral("News & \"Weather\" <top>"),
                                 QStringLiteral("&h00FF8000"), QStringLiteral("TRUE"));
    // Holds CR LF, a lone LF and a tab. An XML reader turns raw ones in an attribute into blanks,
    // so they survive only if the writer puts them out as character references.
    first[SegmentRow::Annotation] = QStringLiteral("Line one\r\nLine 'two'\n\tindented");
    first[SegmentRow::Notes] = QStringLiteral("  keep the blanks  ");
    first[SegmentRow::TextColor] = QStringLiteral("&h00FFFFFF");
    rows.push_back(first);
    // The flag text "yes" is carried unchanged but does not count as a set flag, which RoundTrip
    // checks on this row.
    rows.push_back(editorRow(0, QStringLiteral("Marker"), QStringLiteral("&h000000FF"),
                             QStringLiteral("yes")));
    SegmentRow fraction = editorRow(0, QStringLiteral("Fraction"), QString(), QString());
    // The tag and the two texts below are set together because the row was built for zero seconds
    // and would otherwise contradict itself.
    fraction.durationTag = 90.4; // as a document row holds it
    fraction[SegmentRow::Seconds] = QStringLiteral("90.4");
    fraction[SegmentRow::Duration] = TextForms::durationText(90.4);
    // Mixes characters of two, three and four UTF-8 bytes; the last one is a surrogate pair in a
    // QString.
    fraction[SegmentRow::Notes] = QStringLiteral("Ünïcödé ✓ 😀");
    rows.push_back(fraction);
    rows.push_back(editorRow(1500, QStringLiteral("Long"), QStringLiteral("&h00123456"),
                             QStringLiteral("True")));
    // The file name inside the encoded text has markup characters too, so the logo attribute needs
    // escaping in its header line as well as in its data.
    const QString logo = Uuencode::encode(pngBytes(), QStringLiteral("A & B <1>.png"), 493);
    // Designated initialisers must follow the order in which the members are declared. Version is
    // not given here, so RoundTrip compares it with the 3 that the writer puts out.
    clock.takeDocument(
        {.name = QStringLiteral("Morning & <News> \"live\" 'now'\nsecond line"),
         .length = length,
         .orientation = 1,
         .logoPath = QStringLiteral("/home/someone/logos/A & B <1>.png"),
         .pictureData = logo,
         .logo = QImage::fromData(*Uuencode::decode(logo)),
         .clockFont =
             cmFont(QStringLiteral("DejaVu Serif"), FontStyle::Bold | FontStyle::Italic, 14),
         .annotationFont = cmFont(QStringLiteral("Liberation Mono"), FontStyle::Italic, 9),
         .rows = std::move(rows)});
}
} // namespace

// The parameter is the clock length in seconds.
class RoundTrip : public testing::TestWithParam<qint64> {};

// Writes a full clock, reads it into one that already holds another document, compares value by
// value and then writes again. Durations are the one thing that changes: the fraction is rounded
// by the first write, so the second write has nothing left to round.
TEST_P(RoundTrip, EveryValueReadsBackUnchanged) {
    ClockState original;
    fillEveryKindOfValue(original, GetParam());
    const QByteArray document = written(original);
    EXPECT_TRUE(document.contains("ClockDuration=\"" + QByteArray::number(GetParam()) + "\""));

    ClockState read;
    resetForReading(read);
    // Leaves a name behind from an earlier document, so a value that the read fails to replace
    // would show up below.
    read.takeDocument({.name = QStringLiteral("previous")});
    ASSERT_TRUE(readBytes(document, read));

    EXPECT_EQ(read.szClockName(), original.szClockName());
    EXPECT_EQ(read.iClock(), GetParam());
    EXPECT_EQ(read.iClockOrientation(), 1);
    // Compared with a fixed number and not with the original, since the writer puts out 3 whatever
    // version the clock holds.
    EXPECT_EQ(read.iClockVersion(), 3);
    EXPECT_EQ(read.szLogoFilePath(), original.szLogoFilePath());
    EXPECT_EQ(read.szPictureData(), original.szPictureData());
    ASSERT_FALSE(read.imgLogo().isNull());
    // Both pictures are brought to one pixel format, so the comparison is about the pixels and not
    // about the format the decoder picked.
    EXPECT_EQ(read.imgLogo().convertToFormat(QImage::Format_ARGB32),
              QImage::fromData(pngBytes()).convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(read.fntClock(), original.fntClock());
    EXPECT_EQ(read.fntAnnotation(), original.fntAnnotation());

    ASSERT_EQ(read.rows().count(), original.rows().count());
    for (int i = 0; i < read.rows().count(); ++i) {
        const SegmentRow& in = original.rows().row(i);
        const SegmentRow& out = read.rows().row(i);
        for (auto column : {SegmentRow::Description, SegmentRow::Color, SegmentRow::ShowAnnotation,
                            SegmentRow::Annotation, SegmentRow::Notes, SegmentRow::TextColor})
            EXPECT_EQ(out[column], in[column]) << "row " << i << " column " << column;
        // Durations are stored in whole seconds and read back as integers.
        const double whole = std::round(in.durationSeconds());
        // A whole number in the document has to come back as an integer tag, even for the row that
        // went in as the double 90.4.
        EXPECT_EQ(out.durationTag.typeId(), QMetaType::LongLong);
        EXPECT_EQ(out.durationSeconds(), whole) << "row " << i;
        EXPECT_EQ(out[SegmentRow::Seconds], TextForms::decimalText(whole));
        EXPECT_EQ(out[SegmentRow::Duration], TextForms::durationText(whole));
    }
    // Start times add up the rows before: 180 + 0 = 180 seconds is 03:00, and 180 + 0 + 90 = 270
    // seconds is 04:30. The rounded 90 counts here, not 90.4.
    EXPECT_EQ(read.rows().cell(2, SegmentRow::StartTime), QStringLiteral("03:00"));
    EXPECT_EQ(read.rows().cell(3, SegmentRow::StartTime), QStringLiteral("04:30"));
    EXPECT_EQ(read.iRunningTime(), 180 + 0 + 90 + 1500);
    // The rows add up to 1770 seconds, so the shortest clock of 1800 has 30 left and the longest
    // of 7200 has 5430.
    EXPECT_EQ(read.iRemainingTime(), static_cast<double>(GetParam()) - 1770);
    // Flag texts keep their spelling in the document; what counts as set is decided by isFlagSet,
    // which accepts "TRUE" and turns down "yes".
    EXPECT_TRUE(TextForms::isFlagSet(read.rows().cell(0, SegmentRow::ShowAnnotation)));
    EXPECT_FALSE(TextForms::isFlagSet(read.rows().cell(1, SegmentRow::ShowAnnotation)));

    // Writing what was read gives the same document again.
    EXPECT_EQ(written(read), document);
}

// Only lengths that the reader keeps can make the round trip. A length of 45, for instance, reads
// back as 3600, as the length cases further down show.
INSTANTIATE_TEST_SUITE_P(ClockLengths, RoundTrip, testing::Values(1800, 3600, 7200));

// Compares byte for byte with a stored file, so a change in attribute order, white space or
// escaping fails here even if the document still reads back well.
TEST(ClockWriter, WritesTheKnownDocumentExactly) {
    SegmentRow news = editorRow(150, QStringLiteral("News & Weather"), QStringLiteral("&h00FF0000"),
                                QStringLiteral("True"));
    news[SegmentRow::Annotation] = QStringLiteral("Read \"live\"\nthen <music>");
    news[SegmentRow::Notes] = QStringLiteral("it's");
    SegmentRow song = editorRow(0, QStringLiteral("Song"), QStringLiteral("&h0000FF00"));
    // Only the tag changes; the Seconds and Duration texts stay those of a zero-second row. The
    // stored file therefore also settles which of them the writer goes by.
    song.durationTag = 90.4;
    SegmentRow marker = editorRow(0, QStringLiteral("Marker"), QStringLiteral("&h000000FF"));
    marker[SegmentRow::TextColor] = QStringLiteral("&h00FFFFFF");
    ClockState clock;
    clock.takeDocument({.name = QStringLiteral("Top of the Hour"),
                        .length = 1800,
                        .orientation = 0,
                        .version = 7, // whatever was read, the writer says 3
                        .logoPath = QStringLiteral("/logos/old.png"),
                        .clockFont = cmFont(QStringLiteral("Arial"), 1, 12),
                        .annotationFont = cmFont(QStringLiteral("Arial"), 0, 10),
                        .rows = {news, song, marker}});

    EXPECT_EQ(written(clock), readAll(dataPath(QStringLiteral("doc_known_clock.clock"))));
}

// Follows a duration from the row's tag to the attribute text. Fractions go to the nearest second,
// so 90.4 gives 90 and 90.6 gives 91, and a negative duration keeps its sign.
TEST(ClockWriter, DurationsAreWholeSeconds) {
    struct Case {
        QVariant tag;
        const char* attribute;
    };
    // The first tag is an integer, as in rows from the segment editors, and the others are
    // doubles, as a document row may hold them. Both kinds must come out without a decimal point.
    for (const Case& c : std::vector<Case>{{QVariant::fromValue<qlonglong>(150), "150"},
                                           {90.4, "90"},
                                           {90.6, "91"},
                                           {0.0, "0"},
                                           {-12.0, "-12"}}) {
        SegmentRow row;
        row.durationTag = c.tag;
        EXPECT_EQ(DocumentRules::durationAttribute(row.durationSeconds()),
                  QString::fromLatin1(c.attribute));
    }
}

TEST(ClockWriter, TextsXmlCannotCarryStillGiveAReadableDocument) {
    ClockState clock;
    // U+0007 is not allowed in XML 1.0 even as a reference, and 0xD800 alone is half of a
    // surrogate pair. Each is replaced by one U+FFFD, so the name reads back changed, but the
    // document can be read.
    clock.takeDocument(
        {.name = QStringLiteral("bell") + QChar(7) + QStringLiteral("end") + QChar(0xD800)});
    const QByteArray document = written(clock);
    ClockState read;
    ASSERT_TRUE(readBytes(document, read));
    EXPECT_EQ(read.szClockName(), QStringLiteral("bell\uFFFDend\uFFFD"));
}

// Every character a text may hold is written as Qt's XML writer writes it in an attribute, in
// a short value and in one long enough to be handed to the file in several blocks.
TEST(ClockWriter, WritesEveryCharacterAsTheXmlWriterDoes) {
    QString everyUnit;
    // The counter is wider than 16 bits because a 16-bit one would wrap at 0xFFFF and the loop
    // would never end. In counting order 0xDBFF is followed by 0xDC00, so the run holds one valid
    // pair among the lone surrogates.
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit)
        everyUnit += QChar(static_cast<char16_t>(unit)); // lone surrogates too
    // Two characters beyond 0xFFFF, so four UTF-16 units. Cutting this text after one or three
    // units leaves half a pair at the end.
    const QString pairs = QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9D\x84\x9E");
    QString longValue;
    // The cut runs through 1, 2, 3 and 4 units, giving lone halves as well as whole pairs, and the
    // run of 0 to 6 x shifts what follows. Wherever a block ends, it can thus meet an escape, a
    // multi-byte character or a pair.
    for (int i = 0; longValue.size() < 300000; ++i)
        longValue += QStringLiteral("é&\n") + pairs.left(1 + i % 4) + QString(i % 7, u'x');
    // The first value ends in half a pair, so the writer meets a high surrogate with no unit after
    // it.
    for (const QString& value : {everyUnit + pairs + pairs.left(1), longValue}) {
        QByteArray reference;
        QXmlStreamWriter xml(&reference);
        xml.writeEmptyElement(QStringLiteral("x"));
        // The reference gets the text after documentText has been applied, because
        // QXmlStreamWriter is not meant to take characters that XML forbids. The comparison is
        // then about escaping and encoding alone.
        xml.writeAttribute(QStringLiteral("a"), DocumentRules::documentText(value));
        xml.writeEndDocument();
        ASSERT_TRUE(reference.startsWith("<x a=\"") && reference.endsWith("\"/>\n"));
        // Cuts off the 6 bytes before the value and the 4 after it, which the line above has just
        // checked.
        const QByteArray expected = reference.mid(6, reference.size() - 6 - 4);

        ClockState clock;
        clock.takeDocument({.name = value});
        const QByteArray document = written(clock);
        // The searched text is 10 bytes long. If it is not found, indexOf gives -1 and from
        // becomes 9, which the check below catches. A quote within the value is escaped, so the
        // first match for the end is the real end.
        const qsizetype from = document.indexOf("<ID Name=\"") + 10;
        const qsizetype to = document.indexOf("\" ClockDuration=");
        ASSERT_GT(from, 10);
        // Compared with == inside EXPECT_TRUE, so a failure prints the length of the value and not
        // two byte arrays of several hundred thousand bytes.
        EXPECT_TRUE(document.mid(from, to - from) == expected) << value.size();
    }
}

TEST(ClockWriter, AFailedWriteLeavesTheOldFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder that cannot exist: its parent is a plain file.
    ASSERT_TRUE(writeAll(dir.filePath(QStringLiteral("blocker")), "x"));
    ClockState clock;
    ClockWriter writer;
    // This path lies beneath a plain file, so it can't be opened for writing. The writer has to
    // return false and leave an error text for the user.
    EXPECT_FALSE(writer.writeFile(clock, dir.filePath(QStringLiteral("blocker/c.clock"))));
    EXPECT_FALSE(writer.errorString().isEmpty());

    const QString path = dir.filePath(QStringLiteral("c.clock"));
    ASSERT_TRUE(writeAll(path, "old"));
    // The same writer is used after its failure, and an existing file has to be replaced when the
    // write succeeds.
    ASSERT_TRUE(writer.writeFile(clock, path));
    EXPECT_TRUE(readAll(path).startsWith("<?xml"));
}

// A real full disk: the save gets part of the way, then the disk has no more room. The
// message says so, and the document that was there is left as it was: for a document written
// in one go, and for one large enough that blocks of it reached the disk before it filled.
TEST(ClockWriter, ASaveThatFillsTheDiskSaysSoAndLeavesTheOldFile) {
    // In both cases the document is larger than the spare room, at least 24 KiB against 8 KiB and
    // at least 600 KiB against 256 KiB, so the save has to run out of space. Keep least above
    // spare when changing a row.
    const struct {
        int segments;
        qint64 least;  // bytes of the document at least
        int diskBytes; // size of the file system
        qint64 spare;  // room left on it for the save
    } cases[] = {{300, 24 * 1024, 64 * 1024, 8192}, {12000, 600 * 1024, 1024 * 1024, 256 * 1024}};
    for (const auto& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString disk = dir.filePath(QStringLiteral("disk"));
        ASSERT_TRUE(QDir().mkpath(disk));
        ClockState clock;
        std::vector<SegmentRow> rows;
        for (int i = 0; i < c.segments; ++i)
            rows.push_back(editorRow(5, QStringLiteral("Segment %1").arg(i)));
        clock.takeDocument({.rows = std::move(rows)});
        // The document is built in memory first to learn its size; the save on the small disk
        // writes the same clock again.
        const QByteArray document = written(clock);
        // Guards the test itself: a document that had shrunk below the room on the disk would be
        // saved without trouble and prove nothing.
        ASSERT_GT(document.size(), c.least);

        // The function run on the small file system makes no test assertions. It sums up what
        // happened in a text of four lines, and the test compares that text afterwards.
        const QByteArray reply = SmallFileSystem::run(disk, c.diskBytes, [&]() -> QByteArray {
            const QString path = disk + QStringLiteral("/c.clock");
            const QByteArray old = "<?xml version=\"1.0\"?><Quarnix><ID Name=\"Old\"/></Quarnix>";
            // The old file is written before the filler, while there is still room for it. The
            // filler then takes up the disk except for the spare bytes.
            if (!writeAll(path, old) ||
                !SmallFileSystem::fillUpTo(disk + QStringLiteral("/filler"), c.spare))
                return "skip: the small file system could not be prepared";
            ClockWriter writer;
            const bool saved = writer.writeFile(clock, path);
            // The old content is compared before the files are counted and while the disk is still
            // full, so the check sees the state a user would be left with.
            const bool oldIsWhole = readAll(path) == old;
            // Hidden files are counted too, so a temporary file left behind by the failed save
            // would raise the number above the expected two, the old document and the filler.
            const qsizetype files = QDir(disk).entryList(QDir::Files | QDir::Hidden).size();
            return QByteArray(saved ? "saved" : "refused") + '\n' + writer.errorString().toUtf8() +
                   '\n' + (oldIsWhole ? "old file whole" : "old file changed") + '\n' +
                   QByteArray::number(files) + " files";
        });
        // A small file system can't be set up on every machine. Skipping leaves the whole test, so
        // the remaining case is not tried either.
        if (reply.startsWith("skip: "))
            GTEST_SKIP() << reply.constData();
        // The system's own text for ENOSPC is asked for at run time, since it depends on the
        // platform and the language.
        EXPECT_EQ(QString::fromUtf8(reply), QStringLiteral("refused\n") +
                                                QString::fromLocal8Bit(std::strerror(ENOSPC)) +
                                                QStringLiteral("\nold file whole\n2 files"))
            << c.segments << " segments";
    }
}

// ---- Reading ----

struct ReadCase {
    const char* name;
    // The raw bytes handed to the reader, so that a case can choose its own encoding or leave out
    // the XML declaration.
    QByteArray document;
    // Runs after the document has been taken into the clock. An ASSERT in it ends only this
    // function, so nothing that depends on it may follow the call.
    std::function<void(const ClockState&)> check;
};

// GoogleTest finds this by the namespace of ReadCase, so it has to stay beside the type and
// outside the unnamed namespace. Without it a failing case would be printed as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

namespace {
// Puts the children straight under the root, the place where the reader looks for them.
QByteArray doc(const QByteArray& children) {
    return "<?xml version=\"1.0\"?>\n<Quarnix>" + children + "</Quarnix>";
}
// The smallest ID for cases about something else: a document without an ID is refused, and version
// 3 makes entry durations plain seconds. The case table uses it while being built, so it must be
// defined above that table.
const QByteArray Id = "<ID Name=\"C\" ClockDuration=\"3600\" Version=\"3\" Orientation=\"0\"/>";

// A document in UTF-16 (little-endian, with its byte order mark), code unit by code unit, so
// that it can carry what no valid text holds: a lone surrogate.
QByteArray utf16Document(const QString& text) {
    // The length is given because the two bytes of the mark are data and not text.
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        // The low byte goes first, so the letter a, 0x0061, becomes 61 00. No conversion class is
        // used, since one might replace a lone surrogate before the reader sees it.
        bytes += static_cast<char>(c.unicode() & 0xFF);
        bytes += static_cast<char>(c.unicode() >> 8);
    }
    return bytes;
}
// High followed by low would form the valid character U+1F600. Cases must keep other text between
// them or put the low one first.
const QChar LoneHigh(0xD83D);
const QChar LoneLow(0xDE00);
} // namespace

class Reading : public testing::TestWithParam<ReadCase> {};

// Runs one case: a clock with default fonts and a length of 7200 takes the document, then the case
// looks at the result.
TEST_P(Reading, AppliesTheDocumentRules) {
    ClockState clock;
    resetForReading(clock);
    // Starts from 7200 so that a case expecting 3600 shows the reader setting that length and not
    // a value left from before.
    clock.takeDocument({.length = 7200});
    ASSERT_TRUE(readBytes(GetParam().document, clock));
    GetParam().check(clock);
}

namespace {
// The expected length is captured by value because the check runs long after this function has
// returned. The cases show 30 and 120 read as minutes, 1800 and 7200 as seconds, and lengths such
// as 45 or 0 replaced by 3600.
ReadCase lengthCase(const char* name, const QByteArray& attribute, qint64 expected) {
    return {name, doc("<ID Name=\"C\" Version=\"3\" " + attribute + "/>"),
            [expected](const ClockState& c) {
                EXPECT_EQ(c.iClock(), expected);
            }};
}
// The same text "1.30" is used for each version: it means 60 seconds in version 1, which is also
// assumed when the version is missing, empty or 0, and 1.3 seconds from version 2 on.
ReadCase versionCase(const char* name, const QByteArray& attribute, qint64 version,
                     double seconds) {
    return {name, doc("<ID Name=\"C\" " + attribute + "/><Entry Duration=\"1.30\"/>"),
            [version, seconds](const ClockState& c) {
                EXPECT_EQ(c.iClockVersion(), version);
                ASSERT_EQ(c.rows().count(), 1);
                EXPECT_EQ(c.rows().row(0).durationSeconds(), seconds);
            }};
}

const std::vector<ReadCase> readCases = {
    lengthCase("length_30_minutes", "ClockDuration=\"30\"", 1800),
    lengthCase("length_1800", "ClockDuration=\"1800\"", 1800),
    lengthCase("length_120_minutes", "ClockDuration=\"120\"", 7200),
    lengthCase("length_7200", "ClockDuration=\"7200\"", 7200),
    lengthCase("length_fraction_cut", "ClockDuration=\"1800.9\"", 1800),
    lengthCase("length_45", "ClockDuration=\"45\"", 3600),
    lengthCase("length_0", "ClockDuration=\"0\"", 3600),
    lengthCase("length_missing", "", 3600),
    lengthCase("length_not_a_number", "ClockDuration=\"abc\"", 3600),
    versionCase("version_missing", "", 1, 60),
    versionCase("version_empty", "Version=\"\"", 1, 60),
    versionCase("version_0", "Version=\"0\"", 1, 60),
    versionCase("version_1", "Version=\"1\"", 1, 60),
    versionCase("version_2", "Version=\"2\"", 2, 1.3),
    versionCase("version_3", "Version=\"3\"", 3, 1.3),
    versionCase("version_7", "Version=\"7\"", 7, 1.3),
    {"id_without_attributes", doc("<ID/>"),
     [](const ClockState& c) {
         EXPECT_EQ(c.szClockName(), QString());
         EXPECT_EQ(c.iClock(), 3600);
         EXPECT_EQ(c.iClockOrientation(), 0);
         EXPECT_EQ(c.iClockVersion(), 1);
     }},
    {"orientation_whole_part_taken_as_read", doc("<ID Version=\"3\" Orientation=\"-3.7\"/>"),
     [](const ClockState& c) {
         // The fraction is cut off toward zero, so -3.7 gives -3 and not -4, and a value outside
         // the usual range is not corrected.
         EXPECT_EQ(c.iClockOrientation(), -3);
     }},
    {"id_only_is_an_empty_clock", doc(Id),
     [](const ClockState& c) {
         EXPECT_EQ(c.szClockName(), QStringLiteral("C"));
         EXPECT_EQ(c.rows().count(), 0);
         EXPECT_EQ(c.iRunningTime(), 0.0);
         EXPECT_EQ(c.iRemainingTime(), 3600.0);
         EXPECT_EQ(c.szLogoFilePath(), QString());
         EXPECT_EQ(c.szPictureData(), QString());
         // With no FONTS element both fonts stay as resetForReading set them.
         EXPECT_EQ(c.fntClock(), DefaultClockFont);
         EXPECT_EQ(c.fntAnnotation(), DefaultAnnotationFont);
     }},
    {"entry_defaults", doc(Id + "<Entry/>"),
     [](const ClockState& c) {
         ASSERT_EQ(c.rows().count(), 1);
         const SegmentRow& row = c.rows().row(0);
         EXPECT_EQ(row.durationSeconds(), 0.0);
         EXPECT_EQ(row[SegmentRow::Duration], QStringLiteral("00:00"));
         EXPECT_EQ(row[SegmentRow::Seconds], QStringLiteral("0"));
         // A missing Color stays empty, whereas a missing TextColor is filled in with black.
         EXPECT_EQ(row[SegmentRow::Color], QString());
         EXPECT_EQ(row[SegmentRow::TextColor], QStringLiteral("&h00000000"));
         EXPECT_EQ(row[SegmentRow::ShowAnnotation], QString());
         EXPECT_EQ(row[SegmentRow::StartTime], QStringLiteral("00:00"));
     }},
    {"entry_empty_text_colour_is_black", doc(Id + "<Entry TextColor=\"\"/>"),
     [](const ClockState& c) {
         EXPECT_EQ(c.rows().cell(0, SegmentRow::TextColor), QStringLiteral("&h00000000"));
     }},
    {"entry_values_kept_as_read",
     doc(Id + "<Entry Duration=\"90.5\" Color=\"&amp;hzz\" ShowAnnotation=\"TRUE\" "
              "TextColor=\"&amp;h00ABCDEF\"/><Entry Duration=\"10\"/>"),
     [](const ClockState& c) {
         ASSERT_EQ(c.rows().count(), 2);
         // The fraction is kept in the tag, the Seconds text and the running time, 90.5 + 10 =
         // 100.5. Only the clock-style texts drop it, so 90.5 shows as 01:30.
         EXPECT_EQ(c.rows().row(0).durationSeconds(), 90.5);
         EXPECT_EQ(c.rows().cell(0, SegmentRow::Seconds), QStringLiteral("90.5"));
         EXPECT_EQ(c.rows().cell(0, SegmentRow::Duration), QStringLiteral("01:30"));
         EXPECT_EQ(c.rows().cell(0, SegmentRow::Color), QStringLiteral("&hzz"));
         EXPECT_EQ(c.rows().cell(0, SegmentRow::ShowAnnotation), QStringLiteral("TRUE"));
         EXPECT_EQ(c.rows().cell(0, SegmentRow::TextColor), QStringLiteral("&h00ABCDEF"));
         EXPECT_EQ(c.rows().cell(1, SegmentRow::StartTime), QStringLiteral("01:30"));
         EXPECT_EQ(c.iRunningTime(), 100.5);
     }},
    {"entry_negative_and_huge_durations",
     doc(Id + "<Entry Duration=\"-30\"/><Entry Duration=\"1" + QByteArray(400, '0') + "\"/>"),
     [](const ClockState& c) {
         ASSERT_EQ(c.rows().count(), 2);
         // A negative duration is taken as it stands. The second one, 1 with 400 zeros, is beyond
         // the largest double, about 1.8e308, and must still give a finite number, or sums over
         // the rows would become infinite.
         EXPECT_EQ(c.rows().row(0).durationSeconds(), -30.0);
         EXPECT_TRUE(std::isfinite(c.rows().row(1).durationSeconds()));
     }},
    {"length_after_64_leading_zeros",
     doc("<ID Version=\"3\" ClockDuration=\"" + QByteArray(64, '0') + "7200\"/>"),
     [](const ClockState& c) {
         // The leading zeros must not use up a limit on digits: read as 0, the length would come
         // out as 3600.
         EXPECT_EQ(c.iClock(), 7200);
     }},
    {"duration_after_64_leading_zeros",
     doc(Id + "<Entry Duration=\"" + QByteArray(64, '0') + "90\"/>"),
     [](const ClockState& c) {
         ASSERT_EQ(c.rows().count(), 1);
         EXPECT_EQ(c.rows().row(0).durationSeconds(), 90.0);
         EXPECT_EQ(c.iRunningTime(), 90.0);
     }},
    {"integers_beyond_two_to_the_53",
     doc("<ID Version=\"3\" Orientation=\"9007199254740993\"/>"
         "<FONTS ClockFontName=\"Tahoma\" ClockFontWeight=\"-9007199254740993\" "
         "ClockFontSize=\"99999999999999999999\"/><Entry Duration=\"9007199254740993\"/>"),
     [](const ClockState& c) {
         // 9007199254740993 is 2 to the 53rd plus 1, the first whole number a double can't hold.
         // Going through a double would give a number ending in 992, so these values must be read
         // as integers.
         EXPECT_EQ(c.iClockOrientation(), 9007199254740993);
         EXPECT_EQ(c.fntClock().FontWeight, -9007199254740993);
         // Twenty nines do not fit in 64 bits, so the size stops at the largest value and does not
         // wrap around.
         EXPECT_EQ(c.fntClock().FontSize, std::numeric_limits<qint64>::max());
         ASSERT_EQ(c.rows().count(), 1);
         EXPECT_EQ(c.rows().cellTag(0).toLongLong(), 9007199254740993);
         EXPECT_EQ(c.rows().cell(0, SegmentRow::Seconds), QStringLiteral("9007199254740993"));
         // 150119987579016 minutes are 9007199254740960 seconds, which leaves 33.
         EXPECT_EQ(c.rows().cell(0, SegmentRow::Duration), QStringLiteral("150119987579016:33"));
     }},
    {"font_name_beginning_with_a_zero_width_space",
     doc(Id + "<FONTS ClockFontName=\"&#xFEFF;Tahoma\" AnnotationFontName=\"\xEF\xBB\xBF"
              "Serif\"/>"),
     [](const ClockState& c) {
         // One name has the character as a reference and the other as raw UTF-8 bytes. Those bytes
         // are a byte order mark only at the start of a file; inside a value they belong to the
         // name.
         EXPECT_EQ(c.fntClock().FontName(), QChar(0xFEFF) + QStringLiteral("Tahoma"));
         EXPECT_EQ(c.fntAnnotation().FontName(), QChar(0xFEFF) + QStringLiteral("Serif"));
     }},
    {"font_name_with_its_foundry_reads_as_its_family",
     doc(Id + "<FONTS ClockFontName=\"C059 [urw]\" AnnotationFontName=\"URW Bookman [UKWN]\"/>"),
     [](const ClockState& c) {
         // The bracketed part goes together with the blank before it, whatever the case of its
         // letters; blanks within the family name stay.
         EXPECT_EQ(c.fntClock().FontName(), "C059");
         EXPECT_EQ(c.fntAnnotation().FontName(), "URW Bookman");
     }},
    {"lone_surrogates_in_utf16",
     utf16Document(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><Quarnix>"
                                  "<ID Version=\"3\" Name=\"a") +
                   LoneHigh + QStringLiteral("b") + LoneLow +
                   QStringLiteral("\"/><Entry Notes=\"") + LoneLow + LoneHigh +
                   QStringLiteral("\" Description=\"\U0001F600\"/></Quarnix>")),
     [](const ClockState& c) {
         // Each lone half becomes one U+FFFD, also where two stand side by side in the wrong
         // order, while the proper pair in Description comes through whole.
         EXPECT_EQ(c.szClockName(), QStringLiteral("a\uFFFDb\uFFFD"));
         ASSERT_EQ(c.rows().count(), 1);
         EXPECT_EQ(c.rows().cell(0, SegmentRow::Notes), QStringLiteral("\uFFFD\uFFFD"));
         EXPECT_EQ(c.rows().cell(0, SegmentRow::Description), QStringLiteral("\U0001F600"));
     }},
    {"lone_surrogate_in_utf7",
     "<?xml version=\"1.0\" encoding=\"UTF-7\"?><Quarnix><ID Version=\"3\" Name=\"+2D3-x\"/>"
     "</Quarnix>",
     [](const ClockState& c) {
         // How many replacement characters the decoder makes of the broken run is its own.
         EXPECT_TRUE(c.szClockName().startsWith(QChar::ReplacementCharacter));
         EXPECT_TRUE(c.szClockName().endsWith(u'x'));
         // Whatever the number of replacement characters, no surrogate may be left in the name,
         // and the x after the broken run must not be swallowed.
         for (const QChar ch : c.szClockName())
             EXPECT_FALSE(ch.isSurrogate());
     }},
    {"font_name_empty_keeps_default_size_too",
     doc(Id + "<FONTS ClockFontName=\"\" ClockFontSize=\"30\" AnnotationFontName=\"Courier\" "
              "AnnotationFontSize=\"9\"/>"),
     [](const ClockState& c) {
         // An empty name drops the whole font, so the size 30 beside it has no effect. The
         // annotation font is judged on its own and is taken.
         EXPECT_EQ(c.fntClock(), DefaultClockFont);
         EXPECT_EQ(c.fntAnnotation(), cmFont(QStringLiteral("Courier"), 0, 9));
     }},
    {"font_weight_and_size_whole_parts",
     doc(Id + "<FONTS ClockFontName=\"Tahoma\" ClockFontWeight=\"3.9\" ClockFontSize=\"11.5x\"/>"),
     [](const ClockState& c) {
         // Numbers are read as far as they go and cut to whole parts: 3.9 gives 3, and 11.5x gives
         // 11 despite the letter.
         EXPECT_EQ(c.fntClock(), cmFont(QStringLiteral("Tahoma"), 3, 11));
         EXPECT_EQ(c.fntAnnotation(), DefaultAnnotationFont);
     }},
    {"font_name_longer_than_the_field",
     doc(Id + "<FONTS ClockFontName=\"" + QByteArray(60, 'F') + "\" ClockFontSize=\"8\"/>"),
     [](const ClockState& c) {
         // The name is cut to 50 characters instead of being refused.
         EXPECT_EQ(c.fntClock().FontName(), QString(50, u'F'));
     }},
    {"elements_in_another_order",
     "<Quarnix><FONTS ClockFontName=\"Verdana\" ClockFontSize=\"9\"/><Entry Duration=\"60\"/>"
     "<LOGO Name=\"\"/><ID Name=\"Late\" ClockDuration=\"120\" Version=\"3\"/>"
     "<Entry Duration=\"30\"/><LOGOPATH Name=\"/p.png\"/></Quarnix>",
     [](const ClockState& c) {
         // The first Entry comes before the ID and is still read as 60 seconds, as the version in
         // the later ID asks. Rows keep the order of the document, whatever stands between them.
         EXPECT_EQ(c.szClockName(), QStringLiteral("Late"));
         EXPECT_EQ(c.iClock(), 7200);
         ASSERT_EQ(c.rows().count(), 2);
         EXPECT_EQ(c.rows().row(0).durationSeconds(), 60.0);
         EXPECT_EQ(c.rows().row(1).durationSeconds(), 30.0);
         EXPECT_EQ(c.szLogoFilePath(), QStringLiteral("/p.png"));
         EXPECT_EQ(c.fntClock(), cmFont(QStringLiteral("Verdana"), 0, 9));
     }},
    {"only_the_first_of_each_single_element_counts",
     doc("<ID Name=\"First\" Version=\"3\"/><ID Name=\"Second\" Version=\"1\"/>"
         "<LOGOPATH Name=\"a\"/><LOGOPATH Name=\"b\"/>"
         "<FONTS ClockFontName=\"One\"/><FONTS ClockFontName=\"Two\"/>"),
     [](const ClockState& c) {
         EXPECT_EQ(c.szClockName(), QStringLiteral("First"));
         // The second ID is ignored as a whole, so its version 1 does not replace the 3 either.
         EXPECT_EQ(c.iClockVersion(), 3);
         EXPECT_EQ(c.szLogoFilePath(), QStringLiteral("a"));
         EXPECT_EQ(c.fntClock().FontName(), QStringLiteral("One"));
     }},
    {"elements_elsewhere_are_ignored",
     "<Archive><Entry Duration=\"5\"/><Quarnix><ID Name=\"Inner\" Version=\"3\"/>"
     "<Entry Duration=\"7\"><Entry Duration=\"9\"/></Entry><Other Name=\"x\"/></Quarnix>"
     "<ID Name=\"Outside\"/></Archive>",
     [](const ClockState& c) {
         // Quarnix need not be the root, but only its direct children count. The Entry before it,
         // the one nested in another Entry and the ID after it are all passed over.
         EXPECT_EQ(c.szClockName(), QStringLiteral("Inner"));
         ASSERT_EQ(c.rows().count(), 1);
         EXPECT_EQ(c.rows().row(0).durationSeconds(), 7.0);
     }},
    {"line_breaks_in_values",
     doc(Id + "<Entry Notes=\"a&#10;b&#13;&#10;c&#9;d\" "
              "Annotation=\"literal\nbreak\"/>"),
     [](const ClockState& c) {
         // Characters written as references come through exactly, including the CR before the LF.
         EXPECT_EQ(c.rows().cell(0, SegmentRow::Notes), QStringLiteral("a\nb\r\nc\td"));
         // A raw line break inside an attribute is a blank to any XML reader.
         EXPECT_EQ(c.rows().cell(0, SegmentRow::Annotation), QStringLiteral("literal break"));
     }},
    {"logo_that_does_not_decode", doc(Id + "<LOGO Name=\"not uuencoded at all\"/>"),
     [](const ClockState& c) {
         // The text is kept although no picture comes of it, so a later save can write it back.
         EXPECT_EQ(c.szPictureData(), QStringLiteral("not uuencoded at all"));
         EXPECT_TRUE(c.imgLogo().isNull());
     }},
    {"logo_that_is_no_picture",
     doc(Id + "<LOGO Name=\"" +
         Uuencode::encode("plain text, not a PNG", QStringLiteral("x.png"))
             .toUtf8()
             .replace("&", "&amp;")
             .replace("<", "&lt;")
             .replace("\"", "&quot;")
             .replace("\n", "&#10;") +
         "\"/>"),
     [](const ClockState& c) {
         // Here the decoding itself works, but the bytes are no image, so the text is kept and the
         // picture stays empty.
         EXPECT_FALSE(c.szPictureData().isEmpty());
         EXPECT_TRUE(c.imgLogo().isNull());
     }},
};
} // namespace

INSTANTIATE_TEST_SUITE_P(Cases, Reading, testing::ValuesIn(readCases),
                         [](const testing::TestParamInfo<ReadCase>& info) {
                             // The name becomes the last part of the test's name, where GoogleTest
                             // accepts only letters, digits and underscores and wants each name
                             // once.
                             return std::string(info.param.name);
                         });

// An empty LOGO clears the picture text but leaves the picture already in the clock. This differs
// from a text too long to decode, which removes the picture, as
// LogoTextBeyondTheLimitIsKeptButNotDecoded shows.
TEST(ClockReader, LogoIsKeptWhenTheDocumentHasNone) {
    ClockState clock;
    clock.setLogo(QImage(4, 4, QImage::Format_RGB32), QStringLiteral("old"), QString());
    ASSERT_TRUE(readBytes(doc(Id + "<LOGO Name=\"\"/>"), clock));
    EXPECT_FALSE(clock.imgLogo().isNull());
    EXPECT_EQ(clock.szPictureData(), QString());
}

TEST(ClockReader, RefusesWhatIsNoClockDocumentAndTouchesNothing) {
    // Both broken XML and well-formed XML without an ID inside Quarnix belong here. In "two roots"
    // the first document is complete and valid, so the reader has to go on to the end of the input
    // before it accepts anything. "cut short" ends inside the ClockDuration value.
    const std::vector<std::pair<const char*, QByteArray>> refused = {
        {"empty file", QByteArray()},
        {"not XML", readAll(dataPath(QStringLiteral("doc_not_xml.clock")))},
        {"XML without Quarnix", readAll(dataPath(QStringLiteral("doc_no_quarnix.clock")))},
        {"Quarnix without ID", doc("<Entry Duration=\"5\"/>")},
        {"ID outside Quarnix", "<Clock><ID Name=\"x\"/></Clock>"},
        {"cut short", doc(Id).left(60)},
        {"two roots", doc(Id) + doc(Id)},
        {"undeclared entity", doc("<ID Name=\"&nothing;\"/>")},
    };
    for (const auto& [what, bytes] : refused) {
        ClockState clock;
        // Gives the clock a name and a row that a partly applied document would overwrite.
        clock.takeDocument(
            {.name = QStringLiteral("Kept"), .rows = {editorRow(60, QStringLiteral("kept row"))}});
        ClockReader reader;
        EXPECT_FALSE(readBytes(bytes, clock, &reader)) << what;
        EXPECT_EQ(reader.failure(), ClockReader::Failure::NotAClock) << what;
        EXPECT_EQ(clock.szClockName(), QStringLiteral("Kept")) << what;
        EXPECT_EQ(clock.rows().count(), 1) << what;
    }
    // Pins the exact wording of the message.
    EXPECT_EQ(
        ClockReader::notAClockMessage(),
        QStringLiteral("The file you tried to open was either not a Quarnix file or corrupt"));
}

// Failing to open the file is reported as a different failure from a file with the wrong content,
// and it comes with an error text.
TEST(ClockReader, AMissingFileCannotBeOpened) {
    ClockReader reader;
    EXPECT_FALSE(reader.readFile(QStringLiteral("/nonexistent/folder/x.clock")));
    EXPECT_EQ(reader.failure(), ClockReader::Failure::CannotOpen);
    EXPECT_FALSE(reader.errorString().isEmpty());
}

// A LOGO written with raw line breaks, by hand or by another program: any XML reader
// hands them over as blanks.
TEST(ClockReader, LogoWithRawLineBreaksKeepsItsPictureThroughASave) {
    const QString text = Uuencode::encode(pngBytes(30, 20), QStringLiteral("logo.png"), 493);
    QByteArray raw = text.toUtf8();
    // The ampersand has to be replaced first, or the ampersands of the other references would be
    // escaped a second time. The line breaks are left raw, which is the point of this test.
    raw.replace("&", "&amp;").replace("<", "&lt;").replace("\"", "&quot;");
    ClockState clock;
    ASSERT_TRUE(readBytes(doc(Id + "<LOGO Name=\"" + raw + "\"/>"), clock));
    EXPECT_EQ(clock.imgLogo().size(), QSize(30, 20));
    // The text must equal the original with its line breaks, not the version with blanks that the
    // XML reader delivers. The reader has to restore the lines for that.
    EXPECT_EQ(clock.szPictureData(), text);

    // Saving and reading once more shows that the restored line breaks are written in a form that
    // lasts.
    ClockState again;
    ASSERT_TRUE(readBytes(written(clock), again));
    EXPECT_EQ(again.imgLogo().size(), QSize(30, 20));
    EXPECT_EQ(again.szPictureData(), text);
}

TEST(ClockReader, LogoTextThatDoesNotDecodeIsSavedAsItWasRead) {
    const QString broken = QStringLiteral("begin 755 logo.png\nM~~~ not a line\nend\n");
    ClockState clock;
    // The line breaks are references here, so they arrive intact. What fails is the data line, and
    // then the text must be left exactly as it came, with no attempt at repair.
    ASSERT_TRUE(readBytes(doc(Id + "<LOGO Name=\"begin 755 logo.png&#10;M~~~ not a "
                                   "line&#10;end&#10;\"/>"),
                          clock));
    EXPECT_TRUE(clock.imgLogo().isNull());
    EXPECT_EQ(clock.szPictureData(), broken);

    ClockState again;
    ASSERT_TRUE(readBytes(written(clock), again));
    EXPECT_EQ(again.szPictureData(), broken);
}

// A logo text longer than any logo import writes is kept for saving but not decoded, even
// when it would decode to a picture; up to that length it is decoded as before.
TEST(ClockReader, LogoTextBeyondTheLimitIsKeptButNotDecoded) {
    const QString picture = Uuencode::encode(pngBytes(), QStringLiteral("logo.png"), 493);
    // Pads the encoded picture with blanks at the end, which do not stop it from decoding, so
    // length alone makes the difference between the cases. The length must not be less than that
    // of the picture text.
    const auto logoOfLength = [&picture](qsizetype length) {
        return picture + QString(length - picture.size(), u' ');
    };
    const struct {
        const char* what;
        qsizetype length;
        bool decoded;
    } cases[] = {
        {"at the limit", ClockReader::MaxLogoTextLength, true},
        {"one character beyond", ClockReader::MaxLogoTextLength + 1, false},
    };
    ClockReader reader;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClockState source;
        source.takeDocument({.name = QStringLiteral("Large"),
                             .pictureData = logoOfLength(c.length),
                             .rows = {editorRow(60, QStringLiteral("News"))}});
        ClockState clock;
        // The clock starts with a picture of 4 by 4, so the empty size expected beyond the limit
        // shows that the old picture was removed and not just never set.
        clock.setLogo(QImage(4, 4, QImage::Format_RGB32), QString(), QString());
        ASSERT_TRUE(readBytes(written(source), clock, &reader));
        // The flag tells the caller that a logo was left undecoded; the read itself still
        // succeeds, with the name and rows in place.
        EXPECT_EQ(reader.logoTooLarge(), !c.decoded);
        EXPECT_EQ(clock.imgLogo().size(), c.decoded ? QSize(24, 16) : QSize(0, 0));
        EXPECT_EQ(clock.szPictureData().size(), c.length);
        EXPECT_EQ(clock.szPictureData(), source.szPictureData());
        EXPECT_EQ(clock.szClockName(), QStringLiteral("Large"));
        EXPECT_EQ(clock.rows().count(), 1);
    }
}

TEST(ClockReader, ReadsTheLogoThatSystemUuencodeWrote) {
    // With a single name uuencode reads its standard input and puts the name in the header line.
    // The tool has to be installed: without it runTool gives nothing and the test fails rather
    // than being skipped.
    const auto encoded =
        runTool(QStringLiteral("uuencode"), {QStringLiteral("logo.png")}, pngBytes(40, 30));
    ASSERT_TRUE(encoded);
    ClockState clock;
    QByteArray logo = *encoded;
    // Line breaks are turned into references as well, so this checks the decoding of another
    // encoder's output and not the repair of lost lines.
    logo.replace("&", "&amp;").replace("<", "&lt;").replace("\"", "&quot;").replace("\n", "&#10;");
    ASSERT_TRUE(readBytes(doc(Id + "<LOGO Name=\"" + logo + "\"/>"), clock));
    EXPECT_EQ(clock.imgLogo().size(), QSize(40, 30));
}

// The opposite direction of the test above: a logo encoded here and stored in a document must
// decode with the system's tool to the same bytes.
TEST(ClockWriter, SystemUudecodeRestoresTheStoredLogo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ClockState clock;
    clock.takeDocument(
        {.pictureData = Uuencode::encode(pngBytes(), QStringLiteral("logo.png"), 493)});
    const QString path = dir.filePath(QStringLiteral("c.clock"));
    ClockWriter writer;
    ASSERT_TRUE(writer.writeFile(clock, path));

    // What the document stores is handed to uudecode exactly as any XML reader returns it.
    const std::optional<ClockDocument> read = ClockReader().readFile(path);
    ASSERT_TRUE(read);
    const QString encodedPath = dir.filePath(QStringLiteral("logo.uu"));
    ASSERT_TRUE(writeAll(encodedPath, read->pictureData.toUtf8()));
    const QString decodedPath = dir.filePath(QStringLiteral("logo.png"));
    // The option -o sets the output file, so the name in the header line is not used and the
    // result lands in the temporary folder.
    ASSERT_TRUE(
        runTool(QStringLiteral("uudecode"), {QStringLiteral("-o"), decodedPath, encodedPath}));
    EXPECT_EQ(readAll(decodedPath), pngBytes());
}

TEST(ClockWriter, XmllintFindsTheDocumentWellFormed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ClockState clock;
    fillEveryKindOfValue(clock, 3600);
    const QString path = dir.filePath(QStringLiteral("c.clock"));
    ClockWriter writer;
    ASSERT_TRUE(writer.writeFile(clock, path));
    // The verdict is the exit code: runTool gives nothing when xmllint ends with anything but 0,
    // as it does for a document that is not well formed.
    EXPECT_TRUE(runTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path}));
    // Asks a second XML parser for the name, which has markup characters, quotes and a line break
    // in it, so the escaping is checked independently of the project's own reader.
    const auto names =
        runTool(QStringLiteral("xmllint"),
                {QStringLiteral("--xpath"), QStringLiteral("string(//Quarnix/ID/@Name)"), path});
    ASSERT_TRUE(names);
    EXPECT_EQ(QString::fromUtf8(*names).chopped(1), clock.szClockName()); // xmllint adds a line end
}
