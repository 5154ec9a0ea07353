// The main window's clock canvas, status bar and logo area, driven as a user would.
#include "app/frmMain.h"
#include "document/TextForms.h"
#include "document/Uuencode.h"
#include "preferences/Preferences.h"
#include "rendering/LogoImport.h"
#include "settings/dlgName.h"
#include "support/FakeUiServices.h"
#include "support/ScopedPreferenceStore.h"
#include "ui-kit/Appearance.h"
#include "ui-kit/EventCanvas.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Sends mouse clicks and drag events to the widgets of the one frmMain instance and reads what
// came of them from its ClockState, from grabbed pictures and from recorded messages. A fake of
// the UI services answers file dialogs from a queue and collects the messages. Preferences live in
// memory for the length of a test. The window, the forced look and the override cursor outlast a
// test object, which is why TearDown puts each of them back.
const QString Data = QStringLiteral(QUARNIX_TEST_DATA "/rendering/");

class MainWindowRendering : public testing::Test {
protected:
    // The members below are built before SetUp runs, so the reset already works on the in-memory
    // store.
    void SetUp() override { Preferences::resetToInitial(); }
    void TearDown() override {
        // The window goes while the fixture's store and UI fake still stand, since members are
        // destroyed after TearDown. Asking exists() first avoids calling instance() when there is
        // no window to delete.
        if (frmMain::exists())
            delete &frmMain::instance();
        Appearance::force(std::nullopt);
        // Override cursors form a stack and each call takes off one, so a test that left several
        // needs the loop.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    frmMain& window() { return frmMain::instance(); }
    ClockState& clock() { return window().clock(); }

    void drop(const QStringList& paths) {
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        // Both events hold just a pointer to this object. sendEvent returns after the widget has
        // handled them, so it may live on the stack.
        QMimeData data;
        data.setUrls(urls);
        // Drops go to the widget that accepted the drag's entry, as with a real drag.
        QDragEnterEvent enter(QPoint(140, 60), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(window().cLogo(), &enter);
        QDropEvent event(QPointF(140, 60), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window().cLogo(), &event);
    }

    void addSegment(int seconds, QColor color) {
        SegmentRow row;
        row[SegmentRow::Seconds] = QString::number(seconds);
        row[SegmentRow::Duration] = TextForms::durationText(seconds);
        row[SegmentRow::Color] = TextForms::colorText(color);
        // The same number of seconds goes into the row three times, as plain digits, as a duration
        // text and as this typed tag; they must agree.
        row.durationTag = QVariant::fromValue<qlonglong>(seconds);
        // A result that tests false means the row was taken. On failure ASSERT leaves just this
        // helper, and the calling test runs on.
        ASSERT_FALSE(clock().addSegment(row, true));
    }

    MemoryStore store;
    ScopedPreferenceStore storeInUse{store};
    FakeUiServices ui;
};

TEST_F(MainWindowRendering, CanvasShowsTheClockInEitherLook) {
    addSegment(1800, QColor(0x20, 0x80, 0xE0));
    for (bool dark : {false, true}) {
        Appearance::force(dark);
        const QImage face = window().Canvas1()->grab().toImage();
        ASSERT_EQ(face.size(), QSize(948, 669));
        EXPECT_EQ(face.pixelColor(3, 3), dark ? QColor(0x42, 0x42, 0x42) : QColor(Qt::white));
        // The wedge fills the right half of the dial.
        EXPECT_EQ(face.pixelColor(474 + 200, 327), QColor(0x20, 0x80, 0xE0));
        EXPECT_EQ(face.pixelColor(474 - 200, 327),
                  dark ? QColor(0x42, 0x42, 0x42) : QColor(Qt::white));
    }
}

// The click does not return while the dialog is open, so a timer that fires in the dialog's own
// event loop has to close it; without it the test would hang. The x position decides: 199 opens
// the dialog, 200 does not.
TEST_F(MainWindowRendering, StatusBarPressLeftOf200OpensClockProperties) {
    window();
    int dialogsSeen = 0;
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (dlgName::exists() && dlgName::instance().isVisible()) {
            ++dialogsSeen;
            dlgName::instance().reject();
        }
    });
    closer.start();
    QTest::mouseClick(window().StatusBar(), Qt::LeftButton, {}, QPoint(199, 12));
    EXPECT_EQ(dialogsSeen, 1);
    QTest::mouseClick(window().StatusBar(), Qt::LeftButton, {}, QPoint(200, 12));
    QTest::mouseClick(window().StatusBar(), Qt::LeftButton, {}, QPoint(900, 12));
    // The dialog is modal: a press that opened it would have returned only once it closed.
    EXPECT_EQ(dialogsSeen, 1);
    EXPECT_FALSE(dlgName::exists());
    // Every press is taken: none goes on to the window behind the status bar.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(500, 3), QPointF(500, 3), Qt::LeftButton,
                      Qt::LeftButton, {});
    // Events are created accepted, so the flag is cleared first; otherwise the check below could
    // pass without anyone taking the press.
    press.ignore();
    QCoreApplication::sendEvent(window().StatusBar(), &press);
    EXPECT_TRUE(press.isAccepted());
}

TEST_F(MainWindowRendering, DroppedPngBecomesTheLogoAndMarksTheClock) {
    window();
    // The first file counts: the GIF behind the PNG raises no message, while in
    // RefusedDropsTellWhyAndChangeNothing a GIF in front has the whole drop refused.
    drop({Data + "logo_100x50.png", Data + "logo_20x20.gif"});
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(clock().imgLogo().size(), QSize(100, 50));
    EXPECT_TRUE(clock().szPictureData().startsWith("begin 755 logo_100x50.png\n"));
    EXPECT_EQ(clock().szLogoFilePath(),
              QDir::toNativeSeparators(QFileInfo(Data + "logo_100x50.png").absoluteFilePath()));
    EXPECT_TRUE(clock().isDirty());
    EXPECT_EQ(window().windowTitle(), "Quarnix:*");

    const QImage area = window().cLogo()->grab().toImage();
    // A picture of 100 by 50 in an area of 280 by 125 covers x 90 to 189 and y 37 to 86, so (140,
    // 62) lies inside it and (3, 3) on the white around it.
    EXPECT_EQ(area.pixelColor(140, 62), QColor(0xFF, 0x00, 0x00));
    EXPECT_EQ(area.pixelColor(3, 3), QColor(Qt::white));
}

TEST_F(MainWindowRendering, RefusedDropsTellWhyAndChangeNothing) {
    window();
    // A logo is set first, so that a refused drop that cleared it can be told from one that left
    // it alone.
    drop({Data + "logo_60x40.jpg"});
    ASSERT_EQ(clock().imgLogo().size(), QSize(60, 40));
    const QString data = clock().szPictureData();
    const QString path = clock().szLogoFilePath();

    QTemporaryDir dir;
    QFile large(dir.filePath("large.png"));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    // Exactly at the limit and no picture either: the answer expected is the one about the size,
    // so the size has to be judged before the content.
    large.write(QByteArray(200000, 'x'));
    large.close();

    const std::pair<QStringList, QString> cases[] = {
        {{Data + "logo_20x20.gif", Data + "logo_100x50.png"}, LogoImport::UnsupportedDropMessage},
        {{Data + "not_a_picture.png"}, LogoImport::UnreadableMessage},
        {{large.fileName()}, LogoImport::TooLargeMessage}};
    for (const auto& [files, message] : cases) {
        ui.messages.clear();
        drop(files);
        EXPECT_EQ(ui.messageTexts(), QStringList{message});
        EXPECT_EQ(clock().imgLogo().size(), QSize(60, 40));
        EXPECT_EQ(clock().szPictureData(), data);
        EXPECT_EQ(clock().szLogoFilePath(), path);
    }
}

TEST_F(MainWindowRendering, PressOnTheLogoAreaImportsThroughTheDialog) {
    window();
    ui.openAnswers.enqueue(Data + "logo_60x40.jpg");
    QTest::mouseClick(window().cLogo(), Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_EQ(ui.openRequests.size(), 1);
    EXPECT_EQ(ui.openRequests[0].filter, "Images (*.jpg *.jpeg *.png)");
    EXPECT_TRUE(ui.openRequests[0].title.isEmpty());
    EXPECT_TRUE(ui.openRequests[0].prompt.isEmpty());
    EXPECT_EQ(clock().imgLogo().size(), QSize(60, 40));
    const auto png = Uuencode::decode(clock().szPictureData());
    ASSERT_TRUE(png.has_value());
    EXPECT_TRUE(png->startsWith("\x89PNG"));
    EXPECT_TRUE(clock().isDirty());

    // Also while a logo is shown; cancelling changes nothing.
    const QString data = clock().szPictureData();
    // No answer is queued this time, which stands for a cancelled dialog.
    QTest::mouseClick(window().cLogo(), Qt::LeftButton, {}, QPoint(200, 100));
    EXPECT_EQ(ui.openRequests.size(), 2);
    EXPECT_EQ(clock().szPictureData(), data);
    EXPECT_TRUE(ui.messages.isEmpty());

    // The dialog's import has the same checks as a drop.
    ui.openAnswers.enqueue(Data + "not_a_picture.png");
    window().LoadPicture();
    EXPECT_EQ(ui.messageTexts(), QStringList{LogoImport::UnreadableMessage});
    EXPECT_EQ(clock().szPictureData(), data);
}

TEST_F(MainWindowRendering, JpegLogoComesBackFromItsPngBytesAfterSavingAndReopening) {
    window();
    addSegment(600, QColor(0x20, 0x80, 0xE0));
    drop({Data + "logo_60x40.jpg"});
    ASSERT_EQ(clock().imgLogo().size(), QSize(60, 40));
    // Both sides are brought to one format, so that the comparison below rests on the pixels and
    // not on how each image stores them.
    const QImage imported = clock().imgLogo().convertToFormat(QImage::Format_ARGB32);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("with_logo.clock"));
    window().SaveClock(file);
    window().LoadClock(file, frmMain::DocumentSource::OpenCommand);
    ASSERT_FALSE(clock().imgLogo().isNull());
    // PNG keeps every pixel the JPEG decoded to.
    EXPECT_EQ(clock().imgLogo().convertToFormat(QImage::Format_ARGB32), imported);
    EXPECT_TRUE(Uuencode::decode(clock().szPictureData())->startsWith("\x89PNG"));
}

TEST_F(MainWindowRendering, CursorIsAClosedHandOnlyWhileDraggingOver) {
    window();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(Data + "logo_100x50.png")});
    const auto enter = [&] {
        QDragEnterEvent event(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(window().cLogo(), &event);
        EXPECT_TRUE(event.isAccepted());
    };
    enter();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ClosedHandCursor);
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(window().cLogo(), &leave);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // With the one inside drop() the widget gets three enters and a single drop. Each override
    // pushed needs its own restore, so a repeated enter must not leave another cursor on the
    // stack.
    enter();
    enter();
    drop({Data + "logo_100x50.png"});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // A drag that carries no file is not taken.
    QMimeData text;
    text.setText(QStringLiteral("logo"));
    QDragEnterEvent textEnter(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton,
                              Qt::NoModifier);
    textEnter.setAccepted(false);
    QCoreApplication::sendEvent(window().cLogo(), &textEnter);
    EXPECT_FALSE(textEnter.isAccepted());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowRendering, ClearLogoKeepsThePath) {
    window();
    drop({Data + "logo_100x50.png"});
    // The drop has marked the clock as changed; this takes the mark off, so the one checked below
    // comes from ClearLogo.
    clock().markSaved(QStringLiteral("/nowhere/logo.clock"));
    window().runCommand(Command::ClearLogo);
    EXPECT_TRUE(clock().imgLogo().isNull());
    EXPECT_TRUE(clock().szPictureData().isEmpty());
    EXPECT_FALSE(clock().szLogoFilePath().isEmpty());
    EXPECT_TRUE(clock().isDirty());

    // Clearing when there is nothing to clear is no change.
    clock().markSaved(QStringLiteral("/nowhere/logo.clock"));
    window().runCommand(Command::ClearLogo);
    EXPECT_FALSE(clock().isDirty());
}

// A document's logo text that gave no picture is still the clock's until it is cleared.
TEST_F(MainWindowRendering, ClearLogoRemovesTextThatGaveNoPicture) {
    window();
    // The text has a uuencode header and end but no picture inside. ClearLogo therefore has to
    // look at the text as well: going by the null picture alone, it would find nothing to clear.
    clock().takeDocument(
        {.pictureData = QStringLiteral("begin 755 logo.png\nnot a picture\nend\n")});
    ASSERT_FALSE(clock().isDirty());
    window().runCommand(Command::ClearLogo);
    EXPECT_TRUE(clock().szPictureData().isEmpty());
    EXPECT_TRUE(clock().isDirty());
}

} // namespace
