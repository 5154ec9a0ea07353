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
