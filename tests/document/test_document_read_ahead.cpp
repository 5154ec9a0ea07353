// A document named at start-up, read on a thread of its own before the window opens it.
#include "DocumentTestSupport.h"
#include "document/ClockReader.h"
#include "document/ClockWriter.h"
#include "document/DocumentReadAhead.h"

#include <QSaveFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace DocumentTestSupport;

namespace {

// Exercises reading a document ahead: start begins it for a path, take hands over the raw contents
// at most once, and ClockReader::document turns them into a clock. The results are compared with a
// plain readFile of the same path. The fixture writes its documents into a temporary directory.
// The reading is held behind static functions and would outlive a test, so it is dropped after
// each one.
class DocumentReadAheadTest : public testing::Test {
protected:
    // This runs even when a fatal assertion ended the test early, and before the temporary
    // directory is removed with the fixture.
    void TearDown() override { DocumentReadAhead::drop(); }

    QString write(const QString& name, const QString& clockName, int rows) {
        std::vector<SegmentRow> segments;
        for (int i = 0; i < rows; ++i)
            segments.push_back(editorRow(30 + i, QStringLiteral("Row %1").arg(i)));
        ClockState clock;
        clock.takeDocument({.name = clockName, .rows = std::move(segments)});
        const QString path = dir.filePath(name);
        ClockWriter writer;
        // A fatal ASSERT cannot be used here, because it returns without a value and this function
        // returns the path.
        EXPECT_TRUE(writer.writeFile(clock, path));
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(DocumentReadAheadTest, WhatWasReadAheadIsTheDocumentReadWhenItIsOpened) {
    const QString path = write(QStringLiteral("ahead.clock"), QStringLiteral("Ahead"), 300);
    DocumentReadAhead::start(path);
    // Nothing waits for the thread here, so take must give the full contents even when called
    // straight after start.
    std::optional<ClockReader::Contents> contents = DocumentReadAhead::take(path);
    ASSERT_TRUE(contents);
    const std::optional<ClockDocument> ahead = ClockReader().document(std::move(*contents));
    ASSERT_TRUE(ahead);

    const std::optional<ClockDocument> direct = ClockReader().readFile(path);
    ASSERT_TRUE(direct);
    EXPECT_EQ(ahead->name, QStringLiteral("Ahead"));
    ASSERT_EQ(ahead->rows.size(), 300u);
    EXPECT_TRUE(ahead->rows == direct->rows);

    EXPECT_FALSE(DocumentReadAhead::take(path)) << "handed over once";
}

TEST_F(DocumentReadAheadTest, ADocumentChangedAfterItWasReadIsNotHandedOver) {
    struct Case {
        const char* what;
        std::function<void(const QString& path)> change;
    };
    const std::vector<Case> cases = {
        {"written again in place",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             const QByteArray bytes = file.readAll();
             // readAll left the position at the end; without the seek the bytes would be appended.
             // "Before" and "Behold" are equally long, so the file's size does not reveal the
             // change.
             file.seek(0);
             file.write(QByteArray(bytes).replace("Before", "Behold"));
         }},
        {"replaced by another file under its name",
         [this](const QString& path) {
             const QString other =
                 write(QStringLiteral("other.clock"), QStringLiteral("Behold"), 3);
             // QFile::rename does not overwrite an existing file, so the old one has to go first.
             ASSERT_TRUE(QFile::remove(path));
             ASSERT_TRUE(QFile::rename(other, path));
         }},
        {"removed",
         [](const QString& path) {
             ASSERT_TRUE(QFile::remove(path));
         }},
    };
    for (const Case& c : cases) {
        const QString path = write(QStringLiteral("changing.clock"), QStringLiteral("Before"), 3);
        DocumentReadAhead::start(path);
        // The change must come after the reading. Otherwise the thread could read the changed
        // file, and handing that over would be correct.
        DocumentReadAhead::waitUntilRead();
        // A fatal assertion inside a change returns only from that lambda; the loop still goes on
        // to take.
        c.change(path);
        EXPECT_FALSE(DocumentReadAhead::take(path)) << c.what;
    }
}

TEST_F(DocumentReadAheadTest, OnlyTheDocumentReadAheadIsHandedOver) {
    const QString path = write(QStringLiteral("named.clock"), QStringLiteral("Named"), 2);
    const QString other = write(QStringLiteral("other.clock"), QStringLiteral("Other"), 2);
    DocumentReadAhead::start(path);
    // Asking for another path yields nothing and also ends the reading of the first, which the
    // next line relies on.
    EXPECT_FALSE(DocumentReadAhead::take(other));
    EXPECT_FALSE(DocumentReadAhead::take(path)) << "an open of another file drops the reading";

    EXPECT_FALSE(DocumentReadAhead::take(path)) << "nothing was started";
    DocumentReadAhead::start(dir.filePath(QStringLiteral("missing.clock")));
    EXPECT_FALSE(DocumentReadAhead::take(dir.filePath(QStringLiteral("missing.clock"))));
}

TEST_F(DocumentReadAheadTest, ARefusedDocumentIsRefusedAsAReadRefusesIt) {
    const QString path = dir.filePath(QStringLiteral("broken.clock"));
    // The ID element is never closed, so the closing Quarnix tag does not match it.
    ASSERT_TRUE(writeAll(path, "<Quarnix><ID Name=\"Broken\" Version=\"3\"></Quarnix>"));
    DocumentReadAhead::start(path);
    std::optional<ClockReader::Contents> contents = DocumentReadAhead::take(path);
    // Malformed contents are still handed over; the refusal comes from document.
    ASSERT_TRUE(contents);
    ClockReader ahead;
    EXPECT_FALSE(ahead.document(std::move(*contents)));

    // A second reader keeps its own failure and reason, so the two can be compared.
    ClockReader direct;
    EXPECT_FALSE(direct.readFile(path));
    EXPECT_EQ(ahead.failure(), ClockReader::Failure::NotAClock);
    EXPECT_EQ(ahead.errorString(), direct.errorString());
}

} // namespace
