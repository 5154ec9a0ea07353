// New, Open, Save, Save As and documents handed over by the desktop, through the main window.
#include "app/App.h"
#include "app/frmMain.h"
#include "app/tbNew.h"
#include "document/ClockLengthCheck.h"
#include "document/ClockReader.h"
#include "document/ClockWriter.h"
#include "document/DocumentTestSupport.h"
#include "editing/SegmentListView.h"
#include "preferences/Preferences.h"
#include "rendering/StatusLine.h"
#include "settings/dlgName.h"
#include "support/FakeUiServices.h"
#include "support/HangGuard.h"
#include "support/QtPrinters.h"
#include "ui-kit/SegmentedControl.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace DocumentTestSupport;

namespace {
// The messages are spelled out here and compared in full, so a change of wording in the program
// has to be made here as well.
const QString NewQuestion =
    QStringLiteral("Are you sure you want to start a new clock before saving the current one?");
const QString OpenQuestion =
    QStringLiteral("Are you sure you want to open a clock before saving the current one?");
const QString EmptyListMessage = QStringLiteral("Requires at least one entry to save");
const QString VersionOneWarning = QStringLiteral(
    "This file was created or last saved in an older version of Quarnix.\n\nWe recommend that "
    "you save this again or do a Save As. Version 2.5 and higher files cannot be opened in older "
    "versions of Quarnix. (Version 1.0 or 2.0)");
const QString FontWarning = QStringLiteral(
    "One or more fonts used by this clock are not on your computer. Arial will be used instead");
const QString ClockFilter = QStringLiteral("Quarnix Clocks (*.clock)");

// Tests work on the one main window, which window() creates when it is first asked for, and talk
// to it through fake services that record messages and file dialogs and hand out queued answers. A
// dialog without a queued answer counts as cancelled. Documents live in a temporary folder of the
// test's own.
class DocumentCommands : public testing::Test {
protected:
    void SetUp() override {
        Preferences::resetToInitial();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        // A test that fails early may leave the dialog behind. It is asked for only if it exists,
        // since instance() would otherwise create one.
        if (dlgName::exists())
            delete &dlgName::instance();
        Preferences::resetToInitial();
    }

    frmMain& window() { return frmMain::instance(); }
    ClockState& clock() { return window().clock(); }
    QString path(const QString& name) const { return dir.filePath(name); }

    // A document on disk with the given rows, written by the writer.
    QString document(const QString& name, std::vector<SegmentRow> rows,
                     const std::function<void(ClockDocument&)>& more = {}) {
        // `name` serves twice: "Morning" becomes both the clock's name and the file Morning.clock.
        // Both fonts are Arial, so a document made here raises no font warning unless `more`
        // changes them.
        ClockDocument content{.name = name,
                              .clockFont = cmFont(QStringLiteral("Arial"), 0, 12),
                              .annotationFont = cmFont(QStringLiteral("Arial"), 0, 10),
                              .rows = std::move(rows)};
        // Runs after the defaults are set, so it can override any of them. An empty function would
        // throw when called, hence the check.
        if (more)
            more(content);
        // A clock of its own does the writing, so the one in the window is not touched by
        // preparing a file.
        ClockState source;
        source.takeDocument(std::move(content));
        const QString file = path(name + QStringLiteral(".clock"));
        ClockWriter writer;
        // An expectation, because GoogleTest's fatal assertions cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(writer.writeFile(source, file));
        return file;
    }

    // A clock with unsaved changes, a logo and a document file, as a user leaves it.
    void makeDirtyClockWithLogo() {
        // The order counts: loading leaves the clock clean and with a file, the logo is set on
        // top, and the added segment then leaves unsaved changes. The messages are cleared last,
        // so a test sees only its own.
        const QString file =
            document(QStringLiteral("current"), {editorRow(300, QStringLiteral("Intro"))});
        window().LoadClock(file, frmMain::DocumentSource::Desktop);
        clock().setLogo(QImage(8, 8, QImage::Format_RGB32),
                        Uuencode::encode(pngBytes(), QStringLiteral("logo.png"), 493),
                        clock().szLogoFilePath());
        // addSegment gives back something that tests true when it refuses, so false means the row
        // was added.
        ASSERT_FALSE(clock().addSegment(editorRow(60, QStringLiteral("Added")), false));
        ui.messages.clear();
    }

    // What a refused or cancelled command must leave alone, gathered for one comparison. The
    // clock's length is not among the fields, and of the logo only its text and whether a picture
    // is present, so a test that cares about more has to check it separately.
    struct Snapshot {
        std::vector<SegmentRow> rows;
        QString name, file, title, pictureData;
        bool dirty;
        bool hasLogo;
        double running;
        cmFont clockFont, annotationFont;
        int listedRows;
        std::vector<bool> toolbar; // the clock-dependent buttons enabled
        // Compares member by member, so a field added to the struct is covered as soon as
        // snapshot() fills it.
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() {
        ClockState& c = clock();
        std::vector<bool> toolbar;
        for (int item : tbNew::ClockDependentItems)
            toolbar.push_back(enabled(item));
        // The values are matched to the fields by position and must stay in the order of the
        // struct. listedRows is taken from the list's model and not from the clock, so a list that
        // fell out of step with its clock shows up.
        return {c.rows().allRows(),
                c.szClockName(),
                c.fClockFile(),
                window().windowTitle(),
                c.szPictureData(),
                c.isDirty(),
                !c.imgLogo().isNull(),
                c.iRunningTime(),
                c.fntClock(),
                c.fntAnnotation(),
                window().lbClock()->model()->rowCount(),
                toolbar};
    }

    bool enabled(int item) { return window().tbMain1()->item(item)->isEnabled(); }

    // The clock's own values, changed as Clock Properties changes them.
    void setClockFont(const cmFont& font) {
        // setProperties takes the values together, so the others are passed back as they were
        // read. As with addSegment, a result that tests true is a refusal.
        ClockState& c = clock();
        ASSERT_FALSE(c.setProperties(
            {c.szClockName(), c.iClock(), c.iClockOrientation(), font, c.fntAnnotation()}, false));
    }
    void setClockName(const QString& name) {
        ClockState& c = clock();
        ASSERT_FALSE(c.setProperties(
            {name, c.iClock(), c.iClockOrientation(), c.fntClock(), c.fntAnnotation()}, false));
    }

    // Runs New; `act` gets the Clock Properties dialog once it is the active modal window.
    // Returns whether the dialog was shown at all.
    bool runNew(const std::function<void(QWidget*)>& act) {
        // NewClock does not return until its dialog closes, so the work on the dialog is scheduled
        // beforehand and runs inside the dialog's event loop. The result tells a command that
        // stopped at the question from one that went on to the dialog.
        bool shown = false;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            shown = true;
            // The dialog is filled when it becomes active, so values entered before that could be
            // overwritten.
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            act(dialog);
        });
        window().NewClock();
        // The scheduled function holds references to `shown` and `act`. Left pending, it would run
        // after this function had returned and use variables that no longer exist.
        QCoreApplication::processEvents(); // the timer fires here when no dialog was shown
        return shown;
    }

    static void click(QWidget* dialog, const char* button) {
        // Buttons are found by object name. The assertion leaves only this function, so the caller
        // carries on after a missing button.
        auto* b = dialog->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    QTemporaryDir dir;
    FakeUiServices ui;
};
} // namespace

// ---- Open ----

TEST_F(DocumentCommands, OpenReadsTheChosenDocument) {
    // The row without a duration lies between two others on purpose: it must be kept and counted
    // as a row, yet add nothing to the times checked below.
    QString file =
        document(QStringLiteral("Morning"),
                 {editorRow(180, QStringLiteral("News")), editorRow(0, QStringLiteral("Marker")),
                  editorRow(120, QStringLiteral("Song"))},
                 [](ClockDocument& c) {
                     c.length = 1800;
                     c.orientation = 1;
                 });
    ui.openAnswers.enqueue(file);
    window().OpenClock();

    ASSERT_EQ(ui.openRequests.size(), 1);
    EXPECT_EQ(ui.openRequests[0].title, QStringLiteral("Open Clock"));
    EXPECT_EQ(ui.openRequests[0].filter, ClockFilter);
    EXPECT_EQ(ui.openRequests[0].directory, QString());
    EXPECT_TRUE(ui.messages.isEmpty()) << "a clean clock is not asked about; Arial is at hand";

    ClockState& c = clock();
    // The clock keeps the absolute path, whatever form the dialog returned.
    EXPECT_EQ(c.fClockFile(), QFileInfo(file).absoluteFilePath());
    EXPECT_EQ(c.szClockName(), QStringLiteral("Morning"));
    EXPECT_EQ(c.iClock(), 1800);
    EXPECT_EQ(c.iClockOrientation(), 1);
    ASSERT_EQ(c.rows().count(), 3);
    // The third row starts after 180 + 0 seconds, hence 03:00. The running time is 180 + 0 + 120 =
    // 300, and 1800 - 300 leaves 1500.
    EXPECT_EQ(c.rows().cell(2, SegmentRow::StartTime), QStringLiteral("03:00"));
    EXPECT_EQ(c.iRunningTime(), 300.0);
    EXPECT_EQ(c.iRemainingTime(), 1500.0);
    EXPECT_FALSE(c.isDirty());
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Quarnix - Morning.clock"));
    for (int item : tbNew::ClockDependentItems)
        EXPECT_TRUE(enabled(item)) << item;
}

TEST_F(DocumentCommands, OpenWithUnsavedChangesAnsweredNoChangesNothing) {
    makeDirtyClockWithLogo();
    // Taken after the clock was made dirty, so the comparison also proves that the unsaved changes
    // are still marked as such.
    const Snapshot before = snapshot();
    ui.buttonAnswers.enqueue(QStringLiteral("No"));
    window().OpenClock();

    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Open Clock"));
    EXPECT_EQ(ui.messages[0].message, OpenQuestion);
    EXPECT_EQ(ui.messages[0].icon, UiServices::Icon::Question);
    // The button listed first is the default one, so pressing Enter by habit does not throw the
    // changes away.
    EXPECT_EQ(ui.messages[0].buttons.value(0), QStringLiteral("No")) << "No is the default";
    EXPECT_TRUE(ui.messages[0].buttons.contains(QStringLiteral("Yes")));
    EXPECT_TRUE(ui.openRequests.isEmpty());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(DocumentCommands, OpenAnsweredYesThenCancelledChangesNothing) {
    makeDirtyClockWithLogo();
    const Snapshot before = snapshot();
    ui.buttonAnswers.enqueue(QStringLiteral("Yes"));
    window().OpenClock(); // no open answer: the dialog is cancelled

    EXPECT_EQ(ui.openRequests.size(), 1);
    EXPECT_EQ(snapshot(), before);
    // The title of a clock with unsaved changes ends in this mark, which a cancelled dialog must
    // not remove.
    EXPECT_TRUE(window().windowTitle().endsWith(QStringLiteral(":*")));
}

TEST_F(DocumentCommands, OpenAnsweredYesReplacesTheClockAndClearsTheLogo) {
    makeDirtyClockWithLogo();
    // The new document has a logo path but no picture text. The old picture and its text must
    // therefore go while the new path is taken over.
    const QString file = document(QStringLiteral("Other"), {editorRow(60, QStringLiteral("A"))},
                                  [](ClockDocument& c) { c.logoPath = QStringLiteral("/l.png"); });
    ui.buttonAnswers.enqueue(QStringLiteral("Yes"));
    ui.openAnswers.enqueue(file);
    window().OpenClock();

    EXPECT_EQ(ui.messageTexts(), QStringList{OpenQuestion});
    EXPECT_EQ(clock().szClockName(), QStringLiteral("Other"));
    EXPECT_EQ(clock().rows().count(), 1);
    EXPECT_TRUE(clock().imgLogo().isNull());
    EXPECT_EQ(clock().szPictureData(), QString());
    EXPECT_EQ(clock().szLogoFilePath(), QStringLiteral("/l.png"));
    EXPECT_FALSE(clock().isDirty());
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Quarnix - Other.clock"));
}

TEST_F(DocumentCommands, OpenReadsTheLogoPicture) {
    const QString file = document(
        QStringLiteral("WithLogo"), {editorRow(60, QStringLiteral("A"))}, [](ClockDocument& c) {
            c.pictureData = Uuencode::encode(pngBytes(), QStringLiteral("logo.png"), 493);
        });
    ui.openAnswers.enqueue(file);
    window().OpenClock();
    // The size is that of the picture in pngBytes(), so the text was really decoded and not just
    // stored.
    EXPECT_EQ(clock().imgLogo().size(), QSize(24, 16));
}

// A logo text far beyond any logo import would take seconds and many times its size to
// decode: the clock opens without the picture, the rest of it intact, after one message, and
// a save writes the logo back as it was.
TEST_F(DocumentCommands, AnOversizedLogoOpensWithoutThePictureAfterOneMessage) {
    // A real picture's text made longer than any import writes: decoded, it would show.
    const QString logo = Uuencode::encode(pngBytes(), QStringLiteral("logo.png"), 493) +
                         QString(ClockReader::MaxLogoTextLength, u' ');
    // The padding alone is as long as the limit, so together with the picture's own text the logo
    // is certain to exceed it.
    const QString file =
        document(QStringLiteral("Large"),
                 {editorRow(180, QStringLiteral("News")), editorRow(120, QStringLiteral("Song"))},
                 [&logo](ClockDocument& c) {
                     c.length = 1800;
                     c.logoPath = QStringLiteral("/logos/large.png");
                     c.pictureData = logo;
                 });
    // Read before the clock is opened, to be compared byte for byte with what Save writes at the
    // end.
    const QByteArray onDisk = readAll(file);
    // The window starts out with another logo on show, so an empty picture afterwards also proves
    // that the old one was not left standing in for the new.
    makeDirtyClockWithLogo();
    ui.buttonAnswers.enqueue(QStringLiteral("Yes"));
    ui.openAnswers.enqueue(file);
    window().OpenClock();

    EXPECT_EQ(ui.messageTexts(),
              (QStringList{OpenQuestion,
                           QStringLiteral("The logo of this clock is too large to be shown, so "
                                          "the clock is shown without it. Saving the clock keeps "
                                          "the logo as it is.")}));
    ClockState& c = clock();
    EXPECT_TRUE(c.imgLogo().isNull());
    EXPECT_EQ(c.szClockName(), QStringLiteral("Large"));
    EXPECT_EQ(c.iClock(), 1800);
    ASSERT_EQ(c.rows().count(), 2);
    EXPECT_EQ(c.rows().cell(1, SegmentRow::StartTime), QStringLiteral("03:00"));
    EXPECT_EQ(c.szLogoFilePath(), QStringLiteral("/logos/large.png"));
    EXPECT_FALSE(c.isDirty());
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Quarnix - Large.clock"));
    for (int item : tbNew::ClockDependentItems)
        EXPECT_TRUE(enabled(item)) << item;

    window().SaveCommand();
    // Equal bytes show that the whole logo text was kept in memory although it was never decoded,
    // and that nothing else in the document was altered on the way.
    EXPECT_EQ(readAll(file), onDisk);
}

// A document that is refused changes nothing: the clock, its title, its list and its file stay,
// so a later Save writes the clock to its own file and never over the refused one.
TEST_F(DocumentCommands, ARefusedDocumentLeavesTheClockAndItsFileAsTheyWere) {
    makeDirtyClockWithLogo();
    const QString refused = path(QStringLiteral("notes.clock"));
    ASSERT_TRUE(QFile::copy(dataPath(QStringLiteral("doc_not_xml.clock")), refused));
    const QByteArray refusedBytes = readAll(refused);
    // A font unlike the usual Arial, so that a load which reset the fonts before it failed would
    // be noticed in the snapshot.
    setClockFont(cmFont(QStringLiteral("DejaVu Serif"), 1, 20));
    const Snapshot before = snapshot();
    ui.buttonAnswers.enqueue(QStringLiteral("Yes"));
    ui.openAnswers.enqueue(refused);
    window().OpenClock();

    // The question comes first because the clock has unsaved changes; the refusal follows only
    // once a file was chosen.
    EXPECT_EQ(ui.messageTexts(), (QStringList{OpenQuestion, ClockReader::notAClockMessage()}));
    EXPECT_EQ(snapshot(), before);

    ui.messages.clear();
    window().SaveCommand();
    EXPECT_TRUE(ui.messages.isEmpty());
    // Had the refused path been taken over as the clock's file, Save would have replaced these
    // bytes.
    EXPECT_EQ(readAll(refused), refusedBytes);
    EXPECT_TRUE(readAll(before.file).contains("Name=\"current\""));
    EXPECT_FALSE(clock().isDirty());
}

TEST_F(DocumentCommands, XmlWithoutAClockIsRefusedToo) {
    // The file is well-formed XML, so it is turned away for its content. The clock is still the
    // untitled one a new window starts with.
    ui.openAnswers.enqueue(dataPath(QStringLiteral("doc_no_quarnix.clock")));
    window().OpenClock();
    EXPECT_EQ(ui.messageTexts(), QStringList{ClockReader::notAClockMessage()});
    EXPECT_EQ(clock().szClockName(), QStringLiteral("Untitled"));
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Quarnix"));
}

TEST_F(DocumentCommands, AFileThatCannotBeOpenedChangesNothing) {
    makeDirtyClockWithLogo();
    const Snapshot before = snapshot();
    // A folder exists and can be named in a dialog, but cannot be read as a file, which gives a
    // failure to open that does not depend on the permissions of the user running the test.
    const QString folder = path(QStringLiteral("folder.clock"));
    ASSERT_TRUE(QDir().mkdir(folder));
    ui.buttonAnswers.enqueue(QStringLiteral("Yes"));
    ui.openAnswers.enqueue(folder);
    window().OpenClock();

    // The first message is the question about unsaved changes, the second the failure with its
    // path and the system's reason beneath.
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_TRUE(ui.messages[1].message.contains(QDir::toNativeSeparators(folder)));
    EXPECT_FALSE(ui.messages[1].explanation.isEmpty());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(DocumentCommands, ADocumentWithIdOnlyIsAnEmptyClock) {
    const QString file = path(QStringLiteral("bare.clock"));
    // Here the clock's name and the file name differ in case, Bare and bare.clock: the title takes
    // the file's name, the clock the one in ID. With no entries the remaining time is the full
    // 7200 seconds.
    ASSERT_TRUE(writeAll(file, "<Quarnix><ID Name=\"Bare\" ClockDuration=\"7200\" Version=\"3\"/>"
                               "</Quarnix>"));
    ui.openAnswers.enqueue(file);
    window().OpenClock();
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(clock().szClockName(), QStringLiteral("Bare"));
    EXPECT_EQ(clock().rows().count(), 0);
    EXPECT_EQ(clock().iRemainingTime(), 7200.0);
    // Saving is possible although the list is empty, since the clock has a document file.
    EXPECT_TRUE(enabled(tbNew::tbSave));
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Quarnix - bare.clock"));
}

TEST_F(DocumentCommands, MissingFontsFallBackToArialAfterOneMessage) {
    struct Case {
        const char* clockFont;
        const char* annotationFont;
        bool warned;
    };
    // The second name is in lower case to show that fonts are matched regardless of case. The last
    // two cases miss one font each, as either alone is enough for the warning.
    const Case cases[] = {{"Arial", "arial", false},
                          {"Liberation Sans", "DejaVu Sans", false},
                          {"NoSuchFont", "Arial", true},
                          {"Arial", "NoSuchFont", true}};
    for (const Case& fonts : cases) {
        const QString file = document(
            QStringLiteral("fonts"), {editorRow(60, QStringLiteral("A"))}, [&](ClockDocument& c) {
                c.clockFont = cmFont(QString::fromLatin1(fonts.clockFont), 1, 20);
                c.annotationFont = cmFont(QString::fromLatin1(fonts.annotationFont), 2, 9);
            });
        ui.messages.clear();
        // Made anew for each case, so the count covers one load. A second signal would mean that
        // the clock was first announced with the missing font and then corrected.
        QSignalSpy changed(&clock(), &ClockState::changed);
        window().LoadClock(file, frmMain::DocumentSource::Desktop);
        EXPECT_EQ(changed.count(), 1) << "the fonts stand in before the clock takes them";
        if (fonts.warned) {
            EXPECT_EQ(ui.messageTexts(), QStringList{FontWarning}) << fonts.clockFont;
            // One missing font replaces both, size and style included: in the case Arial with
            // NoSuchFont the clock font was saved at size 20 and still comes back as plain Arial
            // 12.
            EXPECT_EQ(clock().fntClock(), cmFont(QStringLiteral("Arial"), 0, 12));
            EXPECT_EQ(clock().fntAnnotation(), cmFont(QStringLiteral("Arial"), 0, 12));
        } else {
            EXPECT_TRUE(ui.messages.isEmpty()) << fonts.clockFont << " " << fonts.annotationFont;
            EXPECT_EQ(clock().fntClock().FontName(), QString::fromLatin1(fonts.clockFont));
            // The size from the document survives when its fonts are at hand; the fallback would
            // have made it 12.
            EXPECT_EQ(clock().fntAnnotation().FontSize, 9);
        }
    }
}

TEST_F(DocumentCommands, AFirstVersionDocumentWarnsOnceAndSavesAsTheCurrentVersion) {
    const QString file = path(QStringLiteral("old.clock"));
    // A copy is opened because the test saves over it, and the test data must stay as it is.
    ASSERT_TRUE(QFile::copy(dataPath(QStringLiteral("doc_version1.clock")), file));
    ui.openAnswers.enqueue(file);
    window().OpenClock();

    EXPECT_EQ(ui.messageTexts(), QStringList{VersionOneWarning});
    ClockState& c = clock();
    EXPECT_EQ(c.iClockVersion(), 1);
    EXPECT_EQ(c.iClock(), 3600);
    ASSERT_EQ(c.rows().count(), 4);
    // Durations in seconds, once converted from the first version's form. The same values are
    // expected after saving and reopening.
    const double expected[] = {180, 150, 65, 15};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(c.rows().row(i).durationSeconds(), expected[i]) << i;
    EXPECT_EQ(c.rows().cell(1, SegmentRow::TextColor), QStringLiteral("&h00000000"));

    window().SaveCommand(); // the clock has its file: written at once
    const QByteArray saved = readAll(file);
    // The version has to change together with the durations. They are now written in seconds, and
    // a file still marked as version 1 would have them converted a second time on the next
    // opening.
    EXPECT_TRUE(saved.contains("Version=\"3\""));
    for (const char* duration :
         {"Duration=\"180\"", "Duration=\"150\"", "Duration=\"65\"", "Duration=\"15\""})
        EXPECT_TRUE(saved.contains(duration)) << duration;

    ui.messages.clear();
    // Opened again from disk, this time without a warning, which shows that the file itself is now
    // a current one.
    window().LoadClock(file, frmMain::DocumentSource::OpenCommand);
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(clock().iClockVersion(), 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(clock().rows().row(i).durationSeconds(), expected[i]) << i;
}

// The document is taken whole, announced once, and then the user is told it is an old one.
TEST_F(DocumentCommands, TheFirstVersionWarningComesOnceTheDocumentIsIn) {
    // An ID without attributes is a first-version document with an empty name.
    const QString file = path(QStringLiteral("bare-id.clock"));
    ASSERT_TRUE(writeAll(file, "<Quarnix><ID/><Entry Duration=\"1.5\" Description=\"A\"/>"
                               "<FONTS ClockFontName=\"Liberation Serif\" ClockFontSize=\"9\"/>"
                               "</Quarnix>"));
    // Gives the clock a name and a row that must both be gone when the warning appears. The spy is
    // created after it, so it counts only what the load announces.
    clock().takeDocument(
        {.name = QStringLiteral("Before"), .rows = {editorRow(60, QStringLiteral("Old row"))}});
    QSignalSpy changed(&clock(), &ClockState::changed);
    // Values the load cannot produce, so that a callback that never ran is noticed. The name needs
    // one too, as the expected name is empty, just like a fresh QString.
    int changesWhileWarned = -1;
    int rowsWhileWarned = -1;
    QString nameWhileWarned = QStringLiteral("unset"), titleWhileWarned;
    // Called while the message is being shown, so it records what the user would see behind it.
    ui.onMessage = [&](const UiServices::Message&) {
        changesWhileWarned = static_cast<int>(changed.count());
        rowsWhileWarned = clock().rows().count();
        nameWhileWarned = clock().szClockName();
        titleWhileWarned = window().windowTitle();
    };
    window().LoadClock(file, frmMain::DocumentSource::Desktop);

    EXPECT_EQ(ui.messageTexts(), QStringList{VersionOneWarning});
    EXPECT_EQ(changesWhileWarned, 1);
    EXPECT_EQ(rowsWhileWarned, 1);
    EXPECT_EQ(nameWhileWarned, QString());
    EXPECT_EQ(titleWhileWarned, QStringLiteral("Quarnix - bare-id.clock"));
    // Still one after the message was answered, so the warning itself does not announce the clock
    // again.
    EXPECT_EQ(changed.count(), 1);

    EXPECT_EQ(clock().iClockVersion(), 1);
    // ID gives no length or orientation, so these are the defaults: one hour and 0. The duration
    // of 1.5 is in minutes in a first-version document, hence 90 seconds.
    EXPECT_EQ(clock().iClock(), 3600);
    EXPECT_EQ(clock().iClockOrientation(), 0);
    ASSERT_EQ(clock().rows().count(), 1);
    EXPECT_EQ(clock().rows().row(0).durationSeconds(), 90.0);
    EXPECT_EQ(clock().fntClock(), cmFont(QStringLiteral("Liberation Serif"), 0, 9));
}

TEST_F(DocumentCommands, OpeningAMissingFileSaysSoAndChangesNothing) {
    makeDirtyClockWithLogo();
    setClockFont(cmFont(QStringLiteral("DejaVu Serif"), 1, 20));
    const Snapshot before = snapshot();
    const QString gone = path(QStringLiteral("gone.clock"));
    ui.buttonAnswers.enqueue(QStringLiteral("Yes"));
    ui.openAnswers.enqueue(gone);
    window().OpenClock();

    // A missing file chosen in the dialog is reported, whereas one handed over by the desktop is
    // passed over in silence.
    EXPECT_EQ(ui.messageTexts(), (QStringList{OpenQuestion, ClockReader::cannotOpenMessage(gone)}));
    EXPECT_EQ(snapshot(), before);
}

// ---- Save and Save As ----

TEST_F(DocumentCommands, SaveAsAsksForTheFileAndSaves) {
    // Taking a document without a path leaves the clock without a file, and that is what sends the
    // Save command on to Save As.
    clock().takeDocument({.name = QStringLiteral("Fresh")});
    ASSERT_FALSE(clock().addSegment(editorRow(90, QStringLiteral("Talk")), false));
    const QString file = path(QStringLiteral("fresh.clock"));
    ui.saveAnswers.enqueue(file);
    window().SaveCommand(); // no file yet: Save As

    ASSERT_EQ(ui.saveRequests.size(), 1);
    const UiServices::FileRequest& request = ui.saveRequests[0];
    EXPECT_EQ(request.title, QStringLiteral("Clock Type"));
    EXPECT_EQ(request.prompt, QStringLiteral("Save Clock"));
    EXPECT_EQ(request.suggestedName, QStringLiteral("mainclock.clock"));
    EXPECT_EQ(request.filter, ClockFilter);
    EXPECT_EQ(request.directory,
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));

    EXPECT_EQ(clock().fClockFile(), file);
    EXPECT_FALSE(clock().isDirty());
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Quarnix - fresh.clock"));
    // Read back with a reader of its own, so the check rests on the file and not on what the
    // window remembers.
    const std::optional<ClockDocument> read = ClockReader().readFile(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, QStringLiteral("Fresh"));
    EXPECT_EQ(read->rows.size(), 1u);
}

TEST_F(DocumentCommands, SaveAsOnAnEmptyListRefusesEvenWithAFile) {
    const QString file = document(QStringLiteral("empty"), {});
    window().LoadClock(file, frmMain::DocumentSource::OpenCommand);
    // The empty list is refused before the save dialog opens, although the clock has a file. Save
    // alone, further down, has no such check once a file is known.
    window().SaveAsClock();
    EXPECT_EQ(ui.messageTexts(), QStringList{EmptyListMessage});
    EXPECT_TRUE(ui.saveRequests.isEmpty());

    // Save with a document file writes the empty clock without a question.
    ui.messages.clear();
    // Changes the clock in a way that can be found in the file, to prove that the empty clock was
    // really written.
    setClockName(QStringLiteral("Renamed"));
    window().SaveCommand();
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(readAll(file).contains("Name=\"Renamed\""));
}

TEST_F(DocumentCommands, ACancelledSaveAsChangesNothing) {
    makeDirtyClockWithLogo();
    const QString file = clock().fClockFile();
    const QByteArray onDisk = readAll(file);
    const Snapshot before = snapshot();
    window().SaveAsClock(); // no answer: cancelled
    // One request proves that the dialog was reached, so nothing changed because of the cancel and
    // not because the command stopped earlier.
    EXPECT_EQ(ui.saveRequests.size(), 1);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(readAll(file), onDisk);
}

TEST_F(DocumentCommands, ASaveThatCannotBeWrittenKeepsTheClockDirty) {
    makeDirtyClockWithLogo();
    const Snapshot before = snapshot();
    // A plain file takes the place of the folder in the target path. Nothing can be created
    // beneath it, whatever rights the test runs with.
    ASSERT_TRUE(writeAll(path(QStringLiteral("blocker")), "not a folder"));
    const QString target = path(QStringLiteral("blocker/clock.clock"));
    ui.saveAnswers.enqueue(target);
    window().SaveAsClock();

    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].message.contains(QDir::toNativeSeparators(target)));
    EXPECT_FALSE(ui.messages[0].explanation.isEmpty());
    // The snapshot holds the document file too: a failed Save As must not leave the clock pointing
    // at the path it could not write.
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(window().windowTitle().endsWith(QStringLiteral(":*")));
}

// A write that stops part of the way names its cause, whether the document goes to the disk in
// one piece or in several, and leaves what the file held before.
TEST_F(DocumentCommands, AWriteThatFailsHalfwayNamesTheCauseAndLeavesTheOldFileWhole) {
    const struct {
        // The two cases cover a document small enough to go out in one write and one that needs
        // several, with 300 more rows and a limit of 8192 bytes. In both the limit lies below the
        // size of the document.
        const char* what;
        int extraRows;
        rlim_t limit;
    } cases[] = {
        {"a small clock, cut after 64 bytes", 0, 64},
        {"a large clock, cut after 8192 bytes", 300, 8192},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeDirtyClockWithLogo();
        for (int i = 0; i < c.extraRows; ++i)
            ASSERT_FALSE(clock().addSegment(editorRow(5, QStringLiteral("Row %1").arg(i)), false));
        const QString file = clock().fClockFile();
        const QByteArray onDisk = readAll(file);
        const Snapshot before = snapshot();

        // Files may not grow beyond the limit: the write fails part of the way through.
        rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        // A write beyond the limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored the write fails with EFBIG instead, the reason expected in the message.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = old;
        // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
        // without special rights.
        limited.rlim_cur = c.limit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        window().SaveCommand();
        // Restored before anything is checked: the limit holds for the whole process, and an
        // assertion that returned early would leave later writes failing as well.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previousHandler);

        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_TRUE(ui.messages[0].message.contains(QDir::toNativeSeparators(file)));
        EXPECT_EQ(ui.messages[0].explanation, QString::fromLocal8Bit(std::strerror(EFBIG)));
        EXPECT_EQ(readAll(file), onDisk);
        EXPECT_EQ(snapshot(), before);
        // The clock's own document is the one file expected, so whatever the failed write had put
        // beside it must be gone.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "no temporary file is left";
        // The next case needs a new window with a clean clock, and an empty folder for the count
        // above.
        delete &frmMain::instance();
        QFile::remove(file);
    }
}

// A document whose notes hold a raw ">" opens; written back, each becomes "&gt;", four times
// the bytes. A save that would pass what the reader opens stops: the message says why, the old
// file stays whole and opens again, and the clock keeps its state.
TEST_F(DocumentCommands, ASaveBeyondWhatOpensIsRefusedAndKeepsTheOldFile) {
    const QString file = path(QStringLiteral("raw.clock"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("<Quarnix><ID Name=\"Raw\" Version=\"3\"/><Entry Duration=\"60\" Notes=\"");
        // The size is chosen to fit when read and not when written: 17,000,000 bytes lie below the
        // limit of 64 MiB, which is 67,108,864, but at four bytes for each sign they grow to
        // 68,000,000.
        out.write(QByteArray(17 * 1000 * 1000, '>'));
        out.write("\"/></Quarnix>");
    }
    const QByteArray onDisk = readAll(file);
    ui.openAnswers.enqueue(file);
    window().OpenClock();
    ASSERT_TRUE(ui.messages.isEmpty());
    ASSERT_EQ(clock().rows().count(), 1);
    // The extra row gives the clock unsaved changes, so the snapshot can show that the refused
    // save leaves them marked.
    ASSERT_FALSE(clock().addSegment(editorRow(60, QStringLiteral("More")), false));
    const Snapshot before = snapshot();

    window().SaveCommand();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].message.contains(QDir::toNativeSeparators(file)));
    // The explanation is the writer's own reason and not a system error, since the disk would have
    // taken the file.
    EXPECT_EQ(ui.messages[0].explanation, ClockWriter::tooLargeReason());
    EXPECT_EQ(readAll(file), onDisk);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("raw.clock")})
        << "no temporary file is left";
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(ClockReader().readFile(file));
}

TEST_F(DocumentCommands, SavingReplacesTheWholeFile) {
    const QString file = path(QStringLiteral("big.clock"));
    // The old content is far longer than the new document and is not XML. If any of it were left
    // behind the new text, the file would fail to read or stay too large.
    ASSERT_TRUE(writeAll(file, QByteArray(100000, 'x')));
    ASSERT_FALSE(clock().addSegment(editorRow(60, QStringLiteral("A")), false));
    // Called with the path directly, so neither the save dialog nor the clock's current file plays
    // a part.
    window().SaveClock(file);
    EXPECT_TRUE(ClockReader().readFile(file));
    EXPECT_LT(QFileInfo(file).size(), 2000);
}

// ---- New ----

TEST_F(DocumentCommands, NewOnACleanClockGoesStraightToThePropertiesDialog) {
    // The window is created first because that reads the preferences and would undo the value set
    // next. Portrait is preferred here, so that choosing Landscape in the dialog is a real change.
    window();
    Preferences::iOrientation = 0;
    const QString file = document(
        QStringLiteral("Old"), {editorRow(600, QStringLiteral("A"))}, [](ClockDocument& c) {
            c.pictureData = Uuencode::encode(pngBytes(), QStringLiteral("logo.png"), 493);
            c.logoPath = QStringLiteral("/old/logo.png");
        });
    window().LoadClock(file, frmMain::DocumentSource::Desktop);
    ASSERT_FALSE(clock().imgLogo().isNull());
    // Set after the load, so the defaults differ from the Arial 12 of the open document. The
    // dialog can then be seen to start from the defaults and not from the clock it replaces.
    clock().setDefaultFonts(cmFont(QStringLiteral("DejaVu Sans"), 0, 11),
                            clock().fntDefaultAnnotation());

    const cmFont defaultClock(QStringLiteral("DejaVu Sans"), 0, 11);
    const bool shown = runNew([&](QWidget* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("edClockName"));
        auto* length = dialog->findChild<QComboBox*>(QStringLiteral("cboClock"));
        ASSERT_TRUE(name && length);
        // The dialog offers what a new clock starts from: the defaults, an hour, the preferred
        // orientation.
        EXPECT_EQ(static_cast<dlgName*>(dialog)->tmpFontClock, defaultClock);
        EXPECT_EQ(length->currentText(), QStringLiteral("60 Minutes"));
        name->setText(QStringLiteral("Evening"));
        length->setCurrentText(QStringLiteral("120 Minutes (2 Hours)"));
        // Set on the dialog directly, in place of a choice in the font window. It must reach the
        // new clock on OK and leave the default font alone.
        static_cast<dlgName*>(dialog)->tmpFontClock = cmFont(QStringLiteral("Courier"), 1, 30);
        auto* orientation =
            dialog->findChild<SegmentedControl*>(QStringLiteral("btnClockOrientation"));
        ASSERT_NE(orientation, nullptr);
        QTest::mouseClick(orientation->segment(1), Qt::LeftButton); // Landscape
        click(dialog, "btnOK");
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ui.messages.isEmpty());

    ClockState& c = clock();
    EXPECT_EQ(c.szClockName(), QStringLiteral("Evening"));
    EXPECT_EQ(c.rows().count(), 0);
    // 120 minutes are 7200 seconds, and with no rows all of them remain.
    EXPECT_EQ(c.iClock(), 7200);
    EXPECT_EQ(c.iRunningTime(), 0.0);
    EXPECT_EQ(c.iRemainingTime(), 7200.0);
    EXPECT_EQ(c.fntClock(), cmFont(QStringLiteral("Courier"), 1, 30));
    EXPECT_EQ(c.fntAnnotation(), c.fntDefaultAnnotation());
    EXPECT_EQ(c.fntDefaultClock(), defaultClock) << "the defaults stay as they were";
    EXPECT_EQ(c.iClockOrientation(), 1);
    EXPECT_EQ(c.fClockFile(), QString());
    EXPECT_TRUE(c.imgLogo().isNull());
    EXPECT_EQ(c.szPictureData(), QString());
    // The picture and its text are cleared, but the path of the last logo stays with the new clock
    // and is written by the save at the end of this test.
    EXPECT_EQ(c.szLogoFilePath(), QStringLiteral("/old/logo.png"));
    EXPECT_FALSE(c.isDirty());
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Quarnix"));
    EXPECT_TRUE(enabled(tbNew::tbPictureAdd));
    // A new clock has no rows and no file, so there is nothing for these buttons to work on.
    // Adding a logo needs neither.
    for (int item : {tbNew::tbSave, tbNew::tbEdit, tbNew::tbDelete, tbNew::tbInsert, tbNew::tbCopy,
                     tbNew::tbPDF})
        EXPECT_FALSE(enabled(item)) << item;
    const auto status = StatusLine::texts(c, 1000);
    EXPECT_EQ(status[1].text, QStringLiteral("Duration: 00:00"));
    // Minutes are not carried over into hours, so 7200 seconds read 120:00.
    EXPECT_EQ(status[2].text, QStringLiteral("Remaining: 120:00"));

    // Once a segment is added, Save As writes no logo, but still the last logo's path.
    ASSERT_FALSE(c.addSegment(editorRow(60, QStringLiteral("First")), false));
    const QString saved = path(QStringLiteral("evening.clock"));
    ui.saveAnswers.enqueue(saved);
    window().SaveAsClock();
    const QByteArray written = readAll(saved);
    EXPECT_TRUE(written.contains("<LOGO Name=\"\"/>")) << written.toStdString();
    EXPECT_TRUE(written.contains("<LOGOPATH Name=\"/old/logo.png\"/>")) << written.toStdString();
}

TEST_F(DocumentCommands, NewTakesThePreferredOrientation) {
    window(); // opening the window reads the preferences; the preference is set after it
    Preferences::iOrientation = 1;
    runNew([](QWidget* dialog) { click(dialog, "btnOK"); });
    EXPECT_EQ(clock().iClockOrientation(), 1);
}

TEST_F(DocumentCommands, NewWithUnsavedChangesAnsweredNoChangesNothing) {
    makeDirtyClockWithLogo();
    const Snapshot before = snapshot();
    ui.buttonAnswers.enqueue(QStringLiteral("No"));
    // No dialog should open here. The Cancel is there in case one does, so that the test fails on
    // `shown` and does not wait for ever.
    const bool shown = runNew([](QWidget* dialog) { click(dialog, "btnCancel"); });

    EXPECT_FALSE(shown);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("New Clock"));
    EXPECT_EQ(ui.messages[0].message, NewQuestion);
    EXPECT_EQ(ui.messages[0].buttons.value(0), QStringLiteral("No"));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(DocumentCommands, NewAnsweredYesThenCancelledChangesNothing) {
    makeDirtyClockWithLogo();
    const Snapshot before = snapshot();
    ui.buttonAnswers.enqueue(QStringLiteral("Yes"));
    const bool shown = runNew([](QWidget* dialog) { click(dialog, "btnCancel"); });

    // The dialog did open, so it is its Cancel that kept the clock, and not the answer to the
    // question.
    EXPECT_TRUE(shown);
    EXPECT_EQ(ui.messageTexts(), QStringList{NewQuestion});
    EXPECT_EQ(snapshot(), before);
}

TEST_F(DocumentCommands, NewAnsweredYesThenOkGivesAFreshClock) {
    makeDirtyClockWithLogo();
    // Unlike the tests that stop half way, this one gives both consents, and only then do the
    // rows, the file and the logo go.
    ui.buttonAnswers.enqueue(QStringLiteral("Yes"));
    const bool shown = runNew([](QWidget* dialog) { click(dialog, "btnOK"); });

    EXPECT_TRUE(shown);
    EXPECT_EQ(clock().rows().count(), 0);
    EXPECT_FALSE(clock().isDirty());
    EXPECT_EQ(clock().fClockFile(), QString());
    EXPECT_TRUE(clock().imgLogo().isNull());
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Quarnix"));
}

// The length chosen is the new clock's, and it is checked against that clock, which is empty:
// the segments of the clock being replaced play no part.
TEST_F(DocumentCommands, NewGivesTheNewClockTheLengthChosen) {
    struct Case {
        qlonglong openSeconds;
        const char* chosen;
        qint64 length;
    };
    // In the first and third cases the open clock holds more than the length chosen, 2700 seconds
    // against 1800 and 5000 against 3600. A check against the old rows would refuse these. The
    // other two fit either way.
    const Case cases[] = {
        {2700, "30 Minutes", 1800},
        {300, "30 Minutes", 1800},
        {5000, "60 Minutes", 3600},
        {300, "120 Minutes (2 Hours)", 7200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.openSeconds << " s open, " << c.chosen);
        ui.messages.clear();
        // Taken as a document and so without unsaved changes, which is why New asks no question
        // and any message here is a refusal.
        clock().takeDocument({.name = QStringLiteral("Long"),
                              .length = 7200,
                              .rows = {editorRow(c.openSeconds, QStringLiteral("Long"))}});
        runNew([&](QWidget* dialog) {
            dialog->findChild<QComboBox*>(QStringLiteral("cboClock"))
                ->setCurrentText(QString::fromLatin1(c.chosen));
            click(dialog, "btnOK");
            // Still visible means that OK was refused. Cancelling ends the dialog's loop, so the
            // failure is reported by the checks below and the test does not hang.
            if (dialog->isVisible())
                click(dialog, "btnCancel");
        });
        EXPECT_TRUE(ui.messages.isEmpty()) << ui.messageTexts().join('|').toStdString();
        EXPECT_FALSE(dlgName::exists());
        EXPECT_EQ(clock().rows().count(), 0);
        EXPECT_EQ(clock().iClock(), c.length);
        EXPECT_EQ(clock().iRemainingTime(), static_cast<double>(c.length));
    }
}

// Until its OK the dialog of New leaves the open clock alone: a refusal and a Cancel after it
// change nothing.
TEST_F(DocumentCommands, NewRefusedThenCancelledLeavesTheOpenClockAsItWas) {
    makeDirtyClockWithLogo();
    const Snapshot before = snapshot();
    // Kept on its own because the snapshot does not contain the length, which is one of the values
    // changed in the dialog.
    const qint64 length = clock().iClock();
    ui.buttonAnswers.enqueue(QStringLiteral("Yes"));
    runNew([&](QWidget* dialog) {
        // The blank name is what gets the dialog refused. The length and the font are changed
        // along with it, to show that a refusal does not let part of the input through.
        dialog->findChild<QLineEdit*>(QStringLiteral("edClockName"))->clear();
        dialog->findChild<QComboBox*>(QStringLiteral("cboClock"))
            ->setCurrentText(QStringLiteral("30 Minutes"));
        static_cast<dlgName*>(dialog)->tmpFontClock = cmFont(QStringLiteral("Courier"), 1, 30);
        click(dialog, "btnOK");
        EXPECT_TRUE(dialog->isVisible());
        // Compared while the dialog is still open, since the Cancel that follows might otherwise
        // hide a change made by the refused OK.
        EXPECT_EQ(snapshot(), before);
        click(dialog, "btnCancel");
    });
    EXPECT_EQ(ui.messageTexts(), (QStringList{NewQuestion, ClockState::BlankNameMessage}));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(clock().iClock(), length);
}

// ---- Documents from the desktop ----

TEST_F(DocumentCommands, ADesktopDocumentReplacesTheClockWithoutAQuestion) {
    makeDirtyClockWithLogo();
    const QString file = document(QStringLiteral("Handed"), {editorRow(45, QStringLiteral("A"))});
    // Goes through the application, as a document from the desktop does. The unsaved changes are
    // dropped without asking, so the absence of messages is part of what is tested.
    App::instance().Event_OpenDocument(file);

    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(clock().szClockName(), QStringLiteral("Handed"));
    EXPECT_EQ(clock().fClockFile(), QFileInfo(file).absoluteFilePath());
    EXPECT_FALSE(clock().isDirty());
    // The previous logo stays on screen; its data is gone, so a save writes no logo.
    EXPECT_FALSE(clock().imgLogo().isNull());
    // The text is what a save writes, so the picture still on show does not find its way into the
    // new document.
    EXPECT_EQ(clock().szPictureData(), QString());
    window().SaveCommand();
    EXPECT_TRUE(readAll(file).contains("<LOGO Name=\"\"/>"));
}

TEST_F(DocumentCommands, ADesktopDocumentThatCannotBeOpenedLeavesTheClockAsItWas) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers probe memory through a pipe; with no file handle free they take the
    // message box call that follows for a bad object.
    GTEST_SKIP() << "needs a free file handle under the sanitizers";
#endif
    makeDirtyClockWithLogo();
    const Snapshot before = snapshot();
    // Written before the limit is lowered, as this needs a file handle itself.
    const QString file = document(QStringLiteral("Handed"), {editorRow(45, QStringLiteral("A"))});

    // No file handle is free while the document is handed over: opening it fails.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
    // open() returns the lowest free descriptor. Were that 7, then 0 to 6 would be in use, and a
    // limit of 7 allows no number above 6, so the next open fails. The probe is closed again, as
    // only its number is needed.
    const int lowestFree = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(lowestFree, 0);
    close(lowestFree);
    rlimit none = old;
    none.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    App::instance().Event_OpenDocument(file);
    // Put back before the checks, which may need handles of their own, for example to print a
    // failure.
    setrlimit(RLIMIT_NOFILE, &old);

    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].message.contains(QDir::toNativeSeparators(file)));
    EXPECT_FALSE(ui.messages[0].explanation.isEmpty());
    EXPECT_EQ(snapshot(), before) << "the clock keeps its own document file too";
}

TEST_F(DocumentCommands, AMissingDesktopDocumentIsIgnored) {
    makeDirtyClockWithLogo();
    const Snapshot before = snapshot();
    // The path is never created. The same path chosen in the Open dialog would bring up a message;
    // from the desktop there is none.
    App::instance().Event_OpenDocument(path(QStringLiteral("gone.clock")));
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(snapshot(), before);
}

// ---- Documents that are refused ----

// Whatever refuses a document, chosen in the Open dialog or handed over by the desktop: the
// user is told why in one short line, the reason the reader gives for that path (both read
// through the one door), and the open clock stays as it was, with its title, its list, its
// toolbar and its file. A pipe, a folder, a device and a document far larger than any clock
// are refused before a byte is read; the guard turns a blocked read into a failure.
TEST_F(DocumentCommands, EveryRefusedDocumentLeavesTheOpenClockAsItWas) {
    const QString pipe = path(QStringLiteral("pipe.clock"));
    // Nothing writes to this pipe, so simply opening it for reading would wait without end.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = path(QStringLiteral("folder.clock"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString huge = path(QStringLiteral("nested.clock"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Three thousand elements opened one inside another and never closed, followed by zero
        // bytes. The size alone must be enough for the refusal, before the nesting is parsed.
        file.write("<Quarnix><ID Name=\"deep\" Version=\"3\"/>" +
                   QByteArray(3000, 'a').replace("a", "<a>"));
        ASSERT_TRUE(file.resize(100 * 1024 * 1024)); // the rest reads as zero bytes
    }
    QByteArray entries = "<Quarnix><ID Name=\"many\" Version=\"3\"/>";
    // The comparison includes the limit itself, which makes one entry too many: 10,001 where
    // 10,000 are allowed.
    for (int i = 0; i <= ClockReader::MaxEntries; ++i)
        entries += "<Entry Duration=\"0\"/>";
    const QString many = path(QStringLiteral("many.clock"));
    ASSERT_TRUE(writeAll(many, entries + "</Quarnix>"));
    // The XML reader names the encoding in full, line breaks and all.
    const QString encoding = path(QStringLiteral("encoding.clock"));
    // The name runs over a line break and is more than a million characters long, so a reason that
    // quoted it unshortened would break both checks on length and line breaks further down.
    ASSERT_TRUE(writeAll(encoding, "<?xml version=\"1.0\" encoding=\"x\n" +
                                       QByteArray(1024 * 1024, 'x') + "\"?><Quarnix/>"));
    const std::tuple<const char*, QString, QString> cases[] = {
        {"named pipe", pipe, ClockReader::cannotOpenMessage(pipe)},
        {"folder", folder, ClockReader::cannotOpenMessage(folder)},
        {"device", QStringLiteral("/dev/zero"),
         ClockReader::cannotOpenMessage(QStringLiteral("/dev/zero"))},
        {"100 MB document", huge, ClockReader::notAClockMessage()},
        {"10,001 segments", many, ClockReader::notAClockMessage()},
        {"not XML", dataPath(QStringLiteral("doc_not_xml.clock")), ClockReader::notAClockMessage()},
        {"XML without a clock", dataPath(QStringLiteral("doc_no_quarnix.clock")),
         ClockReader::notAClockMessage()},
        {"an encoding name of a million characters", encoding, ClockReader::notAClockMessage()},
    };
    makeDirtyClockWithLogo();
    // A font other than the default, so a reset of the fonts during a refused load would show in
    // the comparison.
    setClockFont(cmFont(QStringLiteral("DejaVu Serif"), 1, 20));
    const Snapshot before = snapshot();
    // Reads the file a second time with a reader of its own and expects the same reason that the
    // window showed. The last message is the one examined, as the Open command asks its question
    // first.
    const auto toldWhyInOneShortLine = [this](const char* what, const QString& file) {
        ASSERT_FALSE(ui.messages.isEmpty()) << what;
        const QString reason = ui.messages.back().explanation;
        EXPECT_LE(reason.size(), 121) << what;
        EXPECT_FALSE(reason.contains(u'\n')) << what;
        ClockReader reader;
        EXPECT_FALSE(reader.readFile(file)) << what;
        EXPECT_FALSE(reader.errorString().isEmpty()) << what;
        EXPECT_EQ(reason, reader.errorString()) << what;
    };
    for (const auto& [what, file, message] : cases) {
        // A guard for each case, so that a read that blocks is cut off at the document that caused
        // it.
        HangGuard guard(20);
        ui.messages.clear();
        // The clock stays dirty through all the cases, since no refusal changes it, so the
        // question comes again each time and needs its own answer.
        ui.buttonAnswers.enqueue(QStringLiteral("Yes"));
        ui.openAnswers.enqueue(file);
        window().OpenClock();
        EXPECT_EQ(ui.messageTexts(), (QStringList{OpenQuestion, message})) << what;
        toldWhyInOneShortLine(what, file);
        EXPECT_EQ(snapshot(), before) << what;

        ui.messages.clear();
        App::instance().Event_OpenDocument(file);
        // From the desktop no question is asked, so the refusal is the only message. Everything
        // else must match what the Open command did with the same file.
        ASSERT_EQ(ui.messageTexts(), QStringList{message}) << what;
        toldWhyInOneShortLine(what, file);
        EXPECT_EQ(snapshot(), before) << what;
    }
}
