// Documents made to hurt the reader: bounded depth, segment count and size, and values that
// read, save and read again without any change.
#include "DocumentTestSupport.h"
#include "document/ClockReader.h"
#include "document/ClockWriter.h"

#include "support/QtPrinters.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

using namespace DocumentTestSupport;

namespace {
const QByteArray Id = "<ID Name=\"C\" Version=\"3\"/>";

// Reads into the clock as opening a document does; a refused document leaves it as it was.
bool readInto(QIODevice* device, ClockState& clock, ClockReader& reader) {
    std::optional<ClockDocument> document = reader.read(device);
    if (document)
        clock.takeDocument(std::move(*document));
    return document.has_value();
}

bool readBytes(const QByteArray& bytes, ClockState& clock, ClockReader& reader) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readInto(&buffer, clock, reader);
}

// A clock document whose ID sits `depth` elements deep, the Quarnix element counted.
QByteArray nestedDocument(int depth) {
    QByteArray bytes = "<Quarnix>" + Id;
    for (int level = 1; level < depth; ++level)
        bytes += "<a>";
    for (int level = 1; level < depth; ++level)
        bytes += "</a>";
    return bytes + "</Quarnix>";
}

QByteArray entriesDocument(int count) {
    QByteArray bytes = "<Quarnix>" + Id;
    for (int i = 0; i < count; ++i)
        bytes += "<Entry Duration=\"1\"/>";
    return bytes + "</Quarnix>";
}

// A well-formed clock document of any length that is made while it is read: a clock, then
// blanks. It counts how much was taken from it.
class BlankPaddedDocument : public QIODevice {
public:
    explicit BlankPaddedDocument(qint64 length) : length(length) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    qint64 taken = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        static const QByteArray head = "<Quarnix>" + Id;
        static const QByteArray tail = "</Quarnix>";
        const qint64 n = std::min(maxSize, length - taken);
        std::memset(data, ' ', static_cast<size_t>(n));
        for (qint64 i = 0; i < n; ++i) {
            const qint64 at = taken + i;
            if (at < head.size())
                data[i] = head[at];
            else if (at >= length - tail.size())
                data[i] = tail[at - (length - tail.size())];
        }
        taken += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 length;
};

struct Refusal {
    bool read;
    ClockReader::Failure failure;
};

Refusal readWithReader(const QByteArray& bytes) {
    ClockState clock;
    ClockReader reader;
    const bool read = readBytes(bytes, clock, reader);
    return {read, reader.failure()};
}
} // namespace

TEST(DocumentLimits, NestingBeyondTheLimitIsRefused) {
    EXPECT_TRUE(readWithReader(nestedDocument(ClockReader::MaxDepth)).read);
    const Refusal deeper = readWithReader(nestedDocument(ClockReader::MaxDepth + 1));
    EXPECT_FALSE(deeper.read);
    EXPECT_EQ(deeper.failure, ClockReader::Failure::NotAClock);
}

TEST(DocumentLimits, SegmentsBeyondTheLimitAreRefused) {
    ClockState clock;
    ClockReader reader;
    ASSERT_TRUE(readBytes(entriesDocument(ClockReader::MaxEntries), clock, reader));
    EXPECT_EQ(clock.rows().count(), ClockReader::MaxEntries);

    EXPECT_FALSE(readBytes(entriesDocument(ClockReader::MaxEntries + 1), clock, reader));
    EXPECT_EQ(reader.failure(), ClockReader::Failure::NotAClock);
    EXPECT_EQ(clock.szClockName(), QStringLiteral("C"));
    EXPECT_EQ(clock.rows().count(), ClockReader::MaxEntries);
}

TEST(DocumentLimits, ReadingStopsRightAfterTheSizeLimit) {
    ClockState clock;
    ClockReader reader;
    BlankPaddedDocument atLimit(ClockReader::MaxDocumentBytes);
    EXPECT_TRUE(readInto(&atLimit, clock, reader));

    BlankPaddedDocument beyond(ClockReader::MaxDocumentBytes + 16 * 1024 * 1024);
    EXPECT_FALSE(readInto(&beyond, clock, reader));
    EXPECT_EQ(reader.failure(), ClockReader::Failure::NotAClock);
    EXPECT_EQ(reader.errorString(), QStringLiteral("The document is larger than 64 MiB"));
    EXPECT_LE(beyond.taken, ClockReader::MaxDocumentBytes + 1);
    EXPECT_EQ(clock.szClockName(), QStringLiteral("C"));
}

// Reading, saving and reading again must show the same clock, and a second save must write
// the same document as the first.
TEST(DocumentLimits, ASaveNeverChangesWhatWasShown) {
    const std::pair<const char*, QByteArray> documents[] = {
        {"big integers", "<Quarnix><ID Version=\"3\" Orientation=\"-9007199254740993\"/>"
                         "<Entry Duration=\"9007199254740993\"/><Entry Duration=\"" +
                             QByteArray(30, '9') + "\"/><Entry Duration=\"-" + QByteArray(30, '9') +
                             "\"/></Quarnix>"},
        {"first version, huge", "<Quarnix><ID/><Entry Duration=\"150119987579017.08\"/>"
                                "<Entry Duration=\"153722867280912931\"/>"
                                "<Entry Duration=\"-153722867280912931\"/>"
                                "<Entry Duration=\"" +
                                    QByteArray(400, '9') + "\"/></Quarnix>"},
        {"lone surrogate, UTF-7", "<?xml version=\"1.0\" encoding=\"UTF-7\"?><Quarnix>"
                                  "<ID Version=\"3\" Name=\"+2D3-\"/>"
                                  "<Entry Notes=\"+3gA-\" Description=\"+2D3eAA-\"/></Quarnix>"},
        {"zero-width space first", "<Quarnix><ID Version=\"3\"/><FONTS ClockFontName=\"&#xFEFF;"
                                   "A\" AnnotationFontName=\"&#xFEFF;&#xFEFF;\"/></Quarnix>"},
    };
    for (const auto& [what, bytes] : documents) {
        ClockState first;
        ClockReader reader;
        ASSERT_TRUE(readBytes(bytes, first, reader)) << what;
        QByteArray saved;
        {
            QBuffer out(&saved);
            out.open(QIODevice::WriteOnly);
            ClockWriter writer;
            ASSERT_TRUE(writer.write(first, &out)) << what;
        }
        ClockState second;
        ASSERT_TRUE(readBytes(saved, second, reader)) << what;
        EXPECT_EQ(second.szClockName(), first.szClockName()) << what;
        EXPECT_EQ(second.iClockOrientation(), first.iClockOrientation()) << what;
        EXPECT_EQ(second.fntClock(), first.fntClock()) << what;
        EXPECT_EQ(second.fntAnnotation(), first.fntAnnotation()) << what;
        ASSERT_EQ(second.rows().count(), first.rows().count()) << what;
        for (int i = 0; i < first.rows().count(); ++i)
            for (auto column : {SegmentRow::Duration, SegmentRow::Seconds, SegmentRow::StartTime,
                                SegmentRow::Description, SegmentRow::Notes})
                EXPECT_EQ(second.rows().cell(i, column), first.rows().cell(i, column))
                    << what << ", row " << i << ", column " << column;

        QByteArray savedAgain;
        QBuffer out(&savedAgain);
        out.open(QIODevice::WriteOnly);
        ClockWriter writer;
        ASSERT_TRUE(writer.write(second, &out)) << what;
        EXPECT_EQ(savedAgain, saved) << what;
    }
}

namespace {
// Takes what is written and keeps only its count.
class CountingDevice : public QIODevice {
public:
    CountingDevice() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    qint64 count = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override {
        count += size;
        return size;
    }
};

// The clock named `name`, and the size of its document.
std::pair<bool, qint64> writtenSize(const QString& name, ClockWriter& writer) {
    ClockState clock;
    clock.takeDocument({.name = name});
    CountingDevice device;
    const bool written = writer.write(clock, &device);
    return {written, device.count};
}
} // namespace

// The writer writes nothing the reader would refuse: up to the reader's size a document is
// written as ever, one byte more fails with the reason. Escaping makes a value grow fourfold
// (">" is written "&gt;"), so a clock that opened can be one too large to save.
TEST(DocumentLimits, AClockWhoseDocumentWouldBeTooLargeIsNotWritten) {
    ClockWriter writer;
    const qint64 bare = writtenSize(QString(), writer).second;
    const qint64 room = ClockDocument::MaxBytes - bare;
    const QString exactly = QString(room / 4, u'>') + QString(room % 4, u'x');
    const auto [written, size] = writtenSize(exactly, writer);
    EXPECT_TRUE(written) << qPrintable(writer.errorString());
    EXPECT_EQ(size, ClockDocument::MaxBytes);

    EXPECT_FALSE(writtenSize(exactly + u'x', writer).first);
    EXPECT_EQ(writer.errorString(), ClockWriter::tooLargeReason());
    EXPECT_EQ(ClockWriter::tooLargeReason(),
              QStringLiteral("The document would be larger than 64 MiB, more than Quarnix opens, "
                             "so nothing was written. Shorten some long texts or clear the logo, "
                             "then save again."));
}

// What the reader says of a refused document is one short line, however much of the document
// the XML reader repeats in its own words (an encoding name is repeated whole).
TEST(DocumentLimits, TheReasonForARefusalIsOneShortLine) {
    const QByteArray documents[] = {
        "<?xml version=\"1.0\" encoding=\"" + QByteArray(8 * 1024 * 1024, 'x') + "\"?><Quarnix/>",
        "<?xml version=\"1.0\" encoding=\"x\ny\r\tz\"?><Quarnix/>",
        "<?xml version=\"1.0\" encoding=\"\xe2\x80\xae\xe2\x80\xa8y\"?><Quarnix/>",
        "<Quarnix><ID Name=\"&" + QByteArray(100000, 'a') + ";\"/></Quarnix>",
        // A format character beyond the basic plane (a tag letter) in an entity's name.
        "<Quarnix><ID Name=\"&a\xf3\xa0\x81\x81;\"/></Quarnix>",
    };
    for (const QByteArray& bytes : documents) {
        SCOPED_TRACE(bytes.left(60).toStdString());
        ClockState clock;
        ClockReader reader;
        EXPECT_FALSE(readBytes(bytes, clock, reader));
        const QString reason = reader.errorString();
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_LE(reason.size(), 121);
        for (const QChar c : reason)
            EXPECT_TRUE(c.isPrint() || c == u' ')
                << "U+" << std::hex << static_cast<int>(c.unicode());
    }
    // A short reason stays whole.
    ClockReader reader;
    ClockState clock;
    EXPECT_FALSE(readBytes("<Quarnix><ID/></Other>", clock, reader));
    EXPECT_EQ(reader.errorString(), QStringLiteral("Line 1, column 22: Opening and ending tag "
                                                   "mismatch."));
}

// A reason is shortened between characters, never between the two halves of one beyond the
// basic plane, wherever the cut falls: one half alone shows as a question mark or a box. A half
// that the document itself brings alone shows as the replacement character.
TEST(DocumentLimits, AReasonKeepsEveryCharacterWhole) {
    const QString beyondThePlane = QString::fromUtf8("\xf0\x9f\x95\x90"); // a clock face
    // Undeclared entities: the reason repeats their names.
    const struct {
        QByteArray document;
        QString shownName; // what the reason shows of the entity's name, up to the cut
    } cases[] = {
        {"<Quarnix><ID Name=\"&" + beyondThePlane.repeated(200).toUtf8() + ";\"/></Quarnix>",
         beyondThePlane.repeated(45)},
        {"<Quarnix><ID Name=\"&a" + beyondThePlane.repeated(200).toUtf8() + ";\"/></Quarnix>",
         u'a' + beyondThePlane.repeated(45)},
        {"<?xml version=\"1.0\" encoding=\"UTF-7\"?><Quarnix><ID Name=\"&a+2D3-b;\"/></Quarnix>",
         QStringLiteral("a\uFFFD\uFFFDb")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document.left(60).toStdString());
        ClockState clock;
        ClockReader reader;
        EXPECT_FALSE(readBytes(c.document, clock, reader));
        const QString reason = reader.errorString();
        EXPECT_TRUE(QStringView(reason).isValidUtf16()) << qPrintable(reason);
        EXPECT_EQ(QString::fromUtf8(reason.toUtf8()), reason);
        EXPECT_FALSE(reason.contains(u'?'));
        EXPECT_LE(reason.size(), 121);
        const qsizetype from = reason.indexOf(u'\'') + 1;
        EXPECT_EQ(reason.mid(from, c.shownName.size()), c.shownName) << qPrintable(reason);
    }
}

// The one door from a path: a file larger than the reader takes is refused for its size before
// a byte is read, whatever its first bytes hold; one within it is read.
TEST(DocumentLimits, AFileIsRefusedForItsSizeBeforeItIsRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("large.clock"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<Quarnix>" + Id + "</Quarnix>\n");
    ASSERT_TRUE(file.resize(ClockReader::MaxDocumentBytes + 1)); // zero bytes, taking no room
    file.close();
    ClockReader reader;
    EXPECT_FALSE(reader.readFile(path));
    EXPECT_EQ(reader.failure(), ClockReader::Failure::NotAClock);
    EXPECT_EQ(reader.errorString(), ClockReader::tooLargeReason());

    ASSERT_TRUE(file.resize(64)); // within the limit: read as what it is
    EXPECT_FALSE(reader.readFile(path));
    EXPECT_TRUE(reader.errorString().startsWith(QStringLiteral("Line ")));
}

// What the writer saves, the reader opens from its file: a clock saved at the largest size a
// document may have opens again, and the same file one byte longer is refused for its size.
TEST(DocumentLimits, AFileSavedAtTheLimitOpensAgain) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("largest.clock"));
    ClockWriter writer;
    const qint64 bare = writtenSize(QString(), writer).second;
    const QString name = QString(ClockDocument::MaxBytes - bare, u'x');
    {
        ClockState clock;
        clock.takeDocument({.name = name});
        ASSERT_TRUE(writer.writeFile(clock, path)) << qPrintable(writer.errorString());
    }
    QFile file(path);
    ASSERT_EQ(file.size(), ClockDocument::MaxBytes);

    ClockReader reader;
    std::optional<ClockDocument> read = reader.readFile(path);
    ASSERT_TRUE(read) << qPrintable(reader.errorString());
    EXPECT_EQ(read->name, name);
    read.reset();

    ASSERT_TRUE(file.open(QIODevice::Append));
    ASSERT_EQ(file.write("\n"), 1); // still a well-formed document
    file.close();
    EXPECT_FALSE(reader.readFile(path));
    EXPECT_EQ(reader.failure(), ClockReader::Failure::NotAClock);
    EXPECT_EQ(reader.errorString(), ClockReader::tooLargeReason());
}
