// What a clock may hold, as the main window keeps to it: a document beyond the reader's limits
// is refused with the reason beneath the message, and no edit grows a clock past what opens.
#include "app/frmMain.h"
#include "app/tbNew.h"
#include "document/ClockReader.h"
#include "editing/SegmentListView.h"
#include "support/FakeUiServices.h"
#include "support/MainWindowFixture.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QByteArray Head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Quarnix>\n"
                        "<ID Name=\"Large\" ClockDuration=\"3600\" Version=\"3\"/>\n";

class ClockLimits : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
    }

    // A document of `entries` Entry elements, padded with zero bytes to `bytes` when larger.
    QString document(const char* name, int entries, qint64 bytes = 0) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Head);
        for (int i = 0; i < entries; ++i)
            file.write("<Entry Duration=\"0\" Description=\"m\"/>\n");
        file.write("</Quarnix>\n");
        if (bytes > file.size()) {
            EXPECT_TRUE(file.resize(bytes)); // the rest reads as zero bytes, taking no room
        }
        return path;
    }

    QAction* button(tbNew::Item item) { return frmMain::instance().tbMain1()->item(item); }

    QTemporaryDir dir;
};

// Chosen in the Open dialog or handed over by the desktop, a refused document gets the one
// message, and beneath it what the reader found.
TEST_F(ClockLimits, ARefusedDocumentSaysWhyBeneathTheMessage) {
    const struct {
        const char* what;
        QString path;
        QString reason;
    } cases[] = {
        {"over 64 MiB", document("large.clock", 1, ClockReader::MaxDocumentBytes + 1),
         QStringLiteral("The document is larger than 64 MiB")},
        {"10,001 segments", document("many.clock", ClockReader::MaxEntries + 1),
         QStringLiteral("The document has more than 10,000 segments")},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        ui.openAnswers.enqueue(c.path);
        button(tbNew::tbOpen)->trigger();
        ASSERT_EQ(ui.messages.size(), 1) << c.what;
        EXPECT_EQ(ui.messages[0].message, ClockReader::notAClockMessage()) << c.what;
        EXPECT_EQ(ui.messages[0].explanation, c.reason) << c.what;

        ui.messages.clear();
        App::instance().Event_OpenDocument(c.path);
        ASSERT_EQ(ui.messages.size(), 1) << c.what;
        EXPECT_EQ(ui.messages[0].message, ClockReader::notAClockMessage()) << c.what;
        EXPECT_EQ(ui.messages[0].explanation, c.reason) << c.what;
    }
    // Ten thousand segments still open.
    ui.messages.clear();
    App::instance().Event_OpenDocument(document("full.clock", ClockReader::MaxEntries));
    EXPECT_EQ(ui.messageTexts(), QStringList());
    EXPECT_EQ(frmMain::instance().clock().rows().count(), ClockReader::MaxEntries);
}

// Copy on a clock that holds as many segments as a document may is refused, and the clock stays
// as it was, so it can still be saved and opened again.
TEST_F(ClockLimits, CopyOnAFullClockIsRefusedAndChangesNothing) {
    App::instance().Event_OpenDocument(document("full.clock", ClockReader::MaxEntries));
    ClockState& clock = frmMain::instance().clock();
    ASSERT_EQ(clock.rows().count(), ClockReader::MaxEntries);
    ASSERT_TRUE(ui.messages.isEmpty());
    frmMain::instance().lbClock()->selectRow(0);
    ASSERT_TRUE(button(tbNew::tbCopy)->isEnabled());

    button(tbNew::tbCopy)->trigger();
    EXPECT_EQ(ui.messageTexts(), QStringList{ClockState::TooManySegmentsMessage});
    EXPECT_EQ(clock.rows().count(), ClockReader::MaxEntries);
    EXPECT_FALSE(clock.isDirty());
}

} // namespace
