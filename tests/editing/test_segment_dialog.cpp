// The segment dialog driven through the item commands, as a user would while it runs modally.
#include "app/App.h"
#include "app/tbNew.h"
#include "editing/ColorSwatch.h"
#include "editing/EditingFixture.h"
#include "settings/dlgName.h"
#include "support/LookContrast.h"
#include "support/TextInSight.h"
#include "support/WholeText.h"
#include "ui-kit/Appearance.h"
#include "ui-kit/EventCanvas.h"
#include "ui-kit/RoundedRect.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using SegmentDialogTest = EditingTest;

// After &h come the digits 00, then red, green and blue: &h00050504 is the colour the button shows
// as 05, 05, 04.
const QString White = QStringLiteral("&h00FFFFFF");
const QString DesignTextColour = QStringLiteral("&h00050504");

// Checks what a new segment starts from before anything is typed;
// AddWritesTheRowMarksTheClockAndEnablesTheToolbar relies on the same two colours when it leaves
// them alone.
TEST_F(SegmentDialogTest, AddModeShowsTheDesignValues) {
    runDialog([] { window().AddItem(); },
              [](frmAdd& d) {
                  EXPECT_EQ(d.windowTitle(), "Add Item");
                  EXPECT_EQ(d.size(), QSize(367, 451));
                  EXPECT_EQ(d.btnOK->objectName(), "btnOK");
                  EXPECT_EQ(d.btnOK->text(), "&OK");
                  EXPECT_TRUE(d.btnOK->isDefault());
                  EXPECT_EQ(d.btnCancel->objectName(), "btnCancel");
                  EXPECT_EQ(d.btnCancel->text(), "&Cancel");
                  // Minutes run from 0 to 60, hence 61 entries, and seconds from 00 to 59. Index
                  // and value are therefore equal, which later tests use when they set an index.
                  ASSERT_EQ(d.popMins->count(), 61);
                  ASSERT_EQ(d.popSecs->count(), 60);
                  // Minutes are listed without padding and seconds with two digits.
                  EXPECT_EQ(d.popMins->itemText(60), "60");
                  EXPECT_EQ(d.popSecs->itemText(5), "05");
                  EXPECT_EQ(d.popMins->currentText(), "3");
                  EXPECT_EQ(d.popSecs->currentText(), "00");
                  EXPECT_EQ(d.txtDuration->text(), "Duration: 03:00");
                  EXPECT_FALSE(d.txtDuration->font().bold());
                  EXPECT_EQ(d.btnColor->fillColor(), QColor(0xFF, 0xFF, 0xFF));
                  EXPECT_EQ(d.btnTextColor->fillColor(), QColor(0x05, 0x05, 0x04));
                  EXPECT_EQ(d.btnColor->borderWidth(), 1);
                  EXPECT_TRUE(d.txtDescription->text().isEmpty());
                  EXPECT_TRUE(d.txtAnnotation->toPlainText().isEmpty());
                  EXPECT_TRUE(d.txtNotes->toPlainText().isEmpty());
                  EXPECT_FALSE(d.chkShowAnnotation->isChecked());
                  EXPECT_EQ(d.chkShowAnnotation->text(), "&Show Annotation");
                  for (const char* name :
                       {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7",
                        "txtDuration", "popMins", "popSecs", "btnColor", "btnTextColor",
                        "txtDescription", "txtAnnotation", "txtNotes", "chkShowAnnotation"})
                      EXPECT_NE(d.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
              });
}

// The segment dialog and the inspector show every label and control whole at system fonts of
// 9 to 14 points, in either look; the main window gives the inspector the room it takes.
TEST_F(SegmentDialogTest, EveryControlReadsWholeAtSystemFontsOf9To14Points) {
    // A segment longer than the popups list, as a 120-minute clock's document may hold.
    clock().takeDocument({.name = QStringLiteral("Morning"), .length = 7200});
    // 7000 seconds are 116 minutes 40, well past the 60 where the minutes popup normally ends.
    setSegments({7000});
    window().show();
    // Without an exposed window the geometry compared further down need not be settled yet.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    for (const bool dark : {false, true}) {
        // The look lasts for one round of the outer loop and the font below for one round of the
        // inner, so each size is tried in both looks.
        const LookContrast::ScopedLook look(dark);
        for (int points = 9; points <= 14; ++points) {
            SCOPED_TRACE(testing::Message() << (dark ? "dark, " : "light, ") << points << " pt");
            const WholeText::ScopedApplicationFont font(WholeText::systemFontOf(points));
            runDialog([] { window().AddItem(); },
                      [](frmAdd& d) {
                          SCOPED_TRACE("Add Item");
                          WholeText::expectEveryTextWhole(&d);
                          click(d.btnCancel);
                      });
            SCOPED_TRACE("the inspector");
            clickCard(0);
            contInspector* inspector = window().conSidePanel();
            ASSERT_NE(inspector, nullptr);
            // One typed character makes the inspector show its changed notice, so that label is
            // measured with its text and not while empty.
            QTest::keyClicks(inspector->txtDescription, QStringLiteral("!"));
            ASSERT_EQ(inspector->lblUpdated->text(), contInspector::kChanged);
            WholeText::expectEveryTextWhole(inspector->RoundRectangle1);
            // The rounded box must take the panel's width less 16 pixels, whatever width the font
            // has led to.
            EXPECT_EQ(inspector->RoundRectangle1->width(), inspector->width() - 16);
            const QRect panel = inspector->geometry();
            // QRect::right() is left plus width minus 1, so this says the panel ends flush with
            // its parent's right edge.
            EXPECT_EQ(panel.right(), inspector->parentWidget()->width() - 1);
            EXPECT_LT(window().Canvas1()->geometry().right(), panel.left())
                << "the canvas gives the panel its room";
            // The typed character is still an unsaved change, so the panel is closed in the way
            // that does not ask about it.
            inspector->takeDown(contInspector::Closing::WithoutQuestion);
            // Deferred deletions wait for an event loop, which this loop does not return to.
            // Sending them now clears the old panel away before the next round opens one at
            // another font size.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

TEST_F(SegmentDialogTest, DurationLabelFollowsThePopups) {
    runDialog(
        [] { window().AddItem(); },
        [](frmAdd& d) {
            // No minutes and no seconds make a marker instead of a segment, which the label says
            // in bold red.
            setDuration(d, 0, 0);
            EXPECT_EQ(d.txtDuration->text(), "Clock Marker");
            EXPECT_TRUE(d.txtDuration->font().bold());
            EXPECT_EQ(d.txtDuration->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
            // Moving the seconds alone is enough to leave the marker state: the minutes stay at 0,
            // and the bold type and the red must both be taken back.
            d.popSecs->setCurrentIndex(30);
            EXPECT_EQ(d.txtDuration->text(), "Duration: 0:30");
            EXPECT_FALSE(d.txtDuration->font().bold());
            EXPECT_EQ(d.txtDuration->palette().color(QPalette::WindowText), QColor(Qt::black));
            // The longest length the two popups can normally give.
            setDuration(d, 60, 59);
            EXPECT_EQ(d.txtDuration->text(), "Duration: 60:59");
        });
}

TEST_F(SegmentDialogTest, TextAreaTipsAndColoursInTheDialogAndTheInspector) {
    const QString annotationTip =
        QStringLiteral("Enter text to annotate this entry in the clock. These can printed with or "
                       "without the annotations.");
    runDialog([] { window().AddItem(); },
              [&](frmAdd& d) {
                  EXPECT_EQ(d.txtAnnotation->toolTip(), annotationTip);
                  EXPECT_EQ(d.txtNotes->toolTip(),
                            "Enter text to add a note to this entry. These are not shown on the "
                            "clock nor printed. Just for reference only. ");
                  click(d.btnCancel);
              });
    // The inspector is built on its own here, as its tips and colours do not need a window or a
    // selected row.
    const contInspector panel;
    EXPECT_EQ(panel.txtAnnotation->toolTip(), annotationTip);
    EXPECT_EQ(panel.txtNotes->toolTip(), annotationTip) << "the inspector's notes take it too";
    // The list's type is written out so that fields of different widget classes can share the loop
    // as QWidget pointers.
    for (const QWidget* field : std::initializer_list<const QWidget*>{
             panel.txtAnnotation, panel.txtNotes, panel.txtDescription}) {
        EXPECT_EQ(field->palette().color(QPalette::Base), QColor(Qt::white));
        EXPECT_EQ(field->palette().color(QPalette::Text), QColor(Qt::black));
    }
}

// Reads each label twice, once from its palette and once from the pixels of a grabbed picture,
// since a right palette does not prove that the text was painted with it.
TEST_F(SegmentDialogTest, LabelsReadInEitherLook) {
    setSegments({60});
    // The two Edit cases need a selected row; the Add cases do not mind one.
    window().lbClock()->selectRow(0);
    struct Case {
        // One way of opening the dialog. The first flag is the look in force before it opens, the
        // second switches to dark once it is up.
        const char* name;
        bool dark;
        bool turnsDarkWhileOpen;
        std::function<void()> command;
    };
    const Case cases[] = {
        {"Add Item, light", false, false,
         [] {
             window().AddItem();
         }},
        {"Add Item, dark", true, false,
         [] {
             window().AddItem();
         }},
        {"Edit Item, dark", true, false,
         [] {
             window().EditItem();
         }},
        {"Edit Item, the desktop turning dark while it is up", false, true,
         [] {
             window().EditItem();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LookContrast::ScopedLook look(c.dark);
        runDialog(c.command, [&](frmAdd& d) {
            if (c.turnsDarkWhileOpen) {
                // The forced look and the desktop palette change together, and the events are then
                // processed so that the dialog has reacted before it is examined.
                Appearance::force(true);
                QApplication::setPalette(LookContrast::darkDesktopPalette());
                QCoreApplication::processEvents();
            }
            const bool dark = c.dark || c.turnsDarkWhileOpen;
            const QColor background = d.palette().color(QPalette::Window);
            // The ink is found by comparing with this background, so the check stops here if the
            // dialog does not have the application's window colour.
            ASSERT_EQ(background, QApplication::palette().color(QPalette::Window));
            const QImage shot = d.grab().toImage();
            for (QLabel* label : {d.Label1, d.Label2, d.Label3, d.Label4, d.Label5, d.Label6,
                                  d.Label7, d.txtDuration}) {
                SCOPED_TRACE(label->objectName().toStdString());
                EXPECT_EQ(label->palette().color(QPalette::WindowText),
                          dark ? QColor(Qt::white) : QColor(Qt::black));
                LookContrast::expectReads(LookContrast::inkOf(shot, &d, label, background), dark);
            }
            click(d.btnCancel);
        });
        // The case that turns dark forces the look from inside the dialog, so the force is lifted
        // before the next case sets its own.
        Appearance::force(std::nullopt);
    }
}

// The flag follows the text as it is typed: the first characters tick it and emptying the field
// unticks it. The field stops at 128 characters, so 12 of the 140 typed last are dropped.
TEST_F(SegmentDialogTest, TypingAnAnnotationTicksTheFlag) {
    runDialog([] { window().AddItem(); },
              [](frmAdd& d) {
                  QTest::keyClicks(d.txtAnnotation, QStringLiteral("On air"));
                  EXPECT_TRUE(d.chkShowAnnotation->isChecked());
                  // Select all and Backspace empty the field through the keyboard, the same way
                  // the text came in.
                  d.txtAnnotation->selectAll();
                  QTest::keyClick(d.txtAnnotation, Qt::Key_Backspace);
                  EXPECT_FALSE(d.chkShowAnnotation->isChecked());
                  QTest::keyClicks(d.txtAnnotation, QString(140, QLatin1Char('x')));
                  EXPECT_EQ(d.txtAnnotation->toPlainText().size(), 128);
              });
}

TEST_F(SegmentDialogTest, AddWritesTheRowMarksTheClockAndEnablesTheToolbar) {
    // The items must start disabled, or finding them enabled at the end would prove nothing about
    // Add.
    clock().hideWhenEmpty();
    for (int index : tbNew::ClockDependentItems)
        ASSERT_FALSE(window().tbMain1()->item(index)->isEnabled()) << index;
    runDialog([] { window().AddItem(); },
              [](frmAdd& d) {
                  setDuration(d, 3, 5);
                  QTest::keyClicks(d.txtDescription, QStringLiteral("News"));
                  QTest::keyClicks(d.txtAnnotation, QStringLiteral("Headlines"));
                  QTest::keyClicks(d.txtNotes, QStringLiteral("private"));
                  click(d.btnOK);
              });
    ASSERT_EQ(rows().count(), 1);
    EXPECT_TRUE(ui.messages.isEmpty());
    // The tag must hold a 64-bit integer and not a floating point number, so its type is checked
    // before its value.
    EXPECT_EQ(rows().cellTag(0).typeId(), QMetaType::LongLong);
    // 3 minutes 5 seconds are 3 * 60 + 5 = 185. The same length is also kept as text in two
    // columns, which must agree with the tag.
    EXPECT_EQ(rows().cellTag(0).toLongLong(), 185);
    EXPECT_EQ(rows().cell(0, SegmentRow::Duration), "03:05");
    EXPECT_EQ(rows().cell(0, SegmentRow::Seconds), "185");
    EXPECT_EQ(rows().cell(0, SegmentRow::Description), "News");
    EXPECT_EQ(rows().cell(0, SegmentRow::Color), White);
    EXPECT_EQ(rows().cell(0, SegmentRow::TextColor), DesignTextColour);
    // Nobody ticked the box in the dialog; typing the annotation did.
    EXPECT_EQ(rows().cell(0, SegmentRow::ShowAnnotation), "True");
    EXPECT_EQ(rows().cell(0, SegmentRow::Annotation), "Headlines");
    EXPECT_EQ(rows().cell(0, SegmentRow::Notes), "private");
    EXPECT_EQ(rows().cell(0, SegmentRow::StartTime), "00:00");
    EXPECT_EQ(clock().iRunningTime(), 185.0);
    EXPECT_TRUE(clock().isDirty());
    // The asterisk marks an unsaved change, and the window's title must carry it as well.
    EXPECT_EQ(clock().title(), "Quarnix:*");
    EXPECT_EQ(window().windowTitle(), "Quarnix:*");
    for (int index : tbNew::ClockDependentItems)
        EXPECT_TRUE(window().tbMain1()->item(index)->isEnabled()) << index;
}

TEST_F(SegmentDialogTest, UncheckedFlagWithTextWritesFalseAndAMarkerIsAccepted) {
    runDialog([] { window().AddItem(); },
              [](frmAdd& d) {
                  setDuration(d, 0, 0);
                  QTest::keyClicks(d.txtAnnotation, QStringLiteral("x"));
                  // Typing has just ticked the box, so it has to be unticked after the text, not
                  // before. The text then stays without the flag.
                  d.chkShowAnnotation->setChecked(false);
                  click(d.btnOK);
              });
    ASSERT_EQ(rows().count(), 1);
    EXPECT_EQ(rows().cell(0, SegmentRow::ShowAnnotation), "False");
    // A marker is a segment of zero length: OK takes it and writes zeros where a length would
    // stand.
    EXPECT_EQ(rows().cell(0, SegmentRow::Duration), "00:00");
    EXPECT_EQ(rows().cell(0, SegmentRow::Seconds), "0");
}

// Add appends a row, Insert puts one before the last row, Modify rewrites the last row.
enum class ItemCommand { Add, Insert, Modify };

// One press of OK: the clock's length and its existing segments in seconds, the command that opens
// the dialog, and the minutes and seconds chosen in it.
struct LengthCase {
    const char* name;
    qint64 clockLength;
    std::initializer_list<double> existing;
    ItemCommand command;
    int minutes, seconds;
    bool overScheduling;
    const char* refusal; // nullptr when accepted
};

// A segment must fit in what the clock has left unless over-scheduling is allowed. With 3480 of
// 3600 seconds used, 7:30 gives 3480 + 450 = 3930, which is 330 or 05:30 over. Modify first takes
// out the old length: 2880 + 600 - 600 + 720 = 3600 just fits, and one second more is refused. In
// the 30 minute case the segment alone is longer than the clock, and the message is a different
// one.
TEST_F(SegmentDialogTest, OkAppliesTheClockLengthRule) {
    const LengthCase cases[] = {
        {"whole clock", 3600, {}, ItemCommand::Add, 60, 0, false, nullptr},
        {"longer than 30",
         1800,
         {},
         ItemCommand::Add,
         30,
         1,
         false,
         "The Duration must be less than 30 minutes"},
        {"five and a half over",
         3600,
         {3480},
         ItemCommand::Add,
         7,
         30,
         false,
         "This clock cannot exceed 60 minutes. You are 05:30 over (mins:secs)"},
        {"over-scheduling allowed", 3600, {3480}, ItemCommand::Add, 60, 59, true, nullptr},
        {"insert five and a half over",
         3600,
         {3480},
         ItemCommand::Insert,
         7,
         30,
         false,
         "This clock cannot exceed 60 minutes. You are 05:30 over (mins:secs)"},
        {"insert with over-scheduling allowed",
         3600,
         {3480},
         ItemCommand::Insert,
         60,
         59,
         true,
         nullptr},
        {"modify counts the old duration out",
         3600,
         {2880, 600},
         ItemCommand::Modify,
         12,
         0,
         false,
         nullptr},
        {"modify one second over",
         3600,
         {2880, 600},
         ItemCommand::Modify,
         12,
         1,
         false,
         "This clock cannot exceed 60 minutes. You are 00:01 over (mins:secs)"},
        {"modify with over-scheduling allowed",
         3600,
         {2880, 600},
         ItemCommand::Modify,
         50,
         0,
         true,
         nullptr},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest runs SetUp once for the whole test, so the loop calls it again to start each
        // case afresh.
        SetUp();
        ui.messages.clear();
        reopen({}, c.clockLength);
        setSegments(c.existing);
        // Set in each round, whether true or false, so that the choice of one case does not reach
        // the next.
        Preferences::bAllowOverScheduling = c.overScheduling;
        const std::vector<SegmentRow> before = rows().allRows();
        const int count = rows().count();
        const auto command = [&] {
            // Insert and Modify work on the selected row, here the last. On an empty clock this
            // selects row -1, that is none, which Add accepts.
            window().lbClock()->selectRow(count - 1);
            if (c.command == ItemCommand::Add)
                window().AddItem();
            else if (c.command == ItemCommand::Insert)
                window().InsertItem();
            else
                window().EditItem();
        };
        // The result tells whether the dialog was still up after OK: a refusal leaves it open for
        // correction, an accepted segment closes it.
        const bool stayedOpen = runDialog(command, [&](frmAdd& d) {
            setDuration(d, c.minutes, c.seconds);
            click(d.btnOK);
        });
        EXPECT_EQ(stayedOpen, c.refusal != nullptr);
        if (c.refusal) {
            EXPECT_EQ(ui.messageTexts(), QStringList{QString::fromUtf8(c.refusal)});
            // A refusal must come before anything is written, so both the rows and the dirty flag
            // are compared with the state before.
            EXPECT_EQ(rows().allRows(), before);
            EXPECT_FALSE(clock().isDirty());
        } else {
            EXPECT_TRUE(ui.messages.isEmpty());
            const bool added = c.command != ItemCommand::Modify;
            EXPECT_EQ(rows().count(), added ? count + 1 : count);
            // Add writes after the last row; Insert and Modify write where the last row stood.
            const int written = c.command == ItemCommand::Add ? count : count - 1;
            // The new length is looked for at the row the command should have written, so a
            // segment put in the wrong place fails here even when the count is right.
            EXPECT_EQ(rows().cellTag(written).toLongLong(), c.minutes * 60 + c.seconds);
            EXPECT_TRUE(clock().isDirty());
        }
    }
}

TEST_F(SegmentDialogTest, InsertPutsTheNewSegmentBeforeTheSelectedOne) {
    setSegments({60, 120, 180});
    window().lbClock()->selectRow(2);
    runDialog([] { window().InsertItem(); },
              [](frmAdd& d) {
                  EXPECT_EQ(d.windowTitle(), "Insert Item");
                  EXPECT_EQ(d.popMins->currentText(), "3");
                  setDuration(d, 0, 30);
                  click(d.btnOK);
              });
    ASSERT_EQ(rows().count(), 4);
    // The new row takes index 2, which was selected, and the old one moves to 3.
    EXPECT_EQ(rows().cellTag(2).toLongLong(), 30);
    EXPECT_EQ(rows().cellTag(3).toLongLong(), 180);
    // The start is the sum of what precedes it: 60 + 120 + 30 = 210 seconds, or 03:30. Before the
    // insertion it was 03:00.
    EXPECT_EQ(rows().cell(3, SegmentRow::StartTime), "03:30");
}

// One call of ShowModal on a clock of three segments, with what the dialog must show and where its
// edit must land.
struct HandedCase {
    frmAdd::Mode mode;
    int row;
    const char* title;
    const char* shown; // the description the dialog opens with
    int written;       // the row OK writes
    int count;         // rows afterwards
};

// The dialog edits the clock and the row it is handed, not what the main window shows.
TEST_F(SegmentDialogTest, HandedAClockAndARowItShowsItAndWritesTheEditThere) {
    // Modify and Insert write at the row they are handed. Add is handed row 1 too but writes at
    // index 3, after the last of the three.
    const HandedCase cases[] = {
        {frmAdd::Mode::Modify, 1, "Modify Item", "Weather", 1, 3},
        {frmAdd::Mode::Insert, 0, "Insert Item", "", 0, 4},
        {frmAdd::Mode::Add, 1, "Add Item", "", 3, 4},
    };
    // The window's own clock gets a different content, so an edit that went there by mistake would
    // show in the comparison below.
    setSegments({60});
    const std::vector<SegmentRow> windowRows = rows().allRows();
    for (const HandedCase& c : cases) {
        SCOPED_TRACE(c.title);
        // Each case starts with a new clock, as the one before has been edited and is dirty.
        ClockState handed;
        std::vector<SegmentRow> segments;
        for (const char* name : {"News", "Weather", "Sport"}) {
            SegmentRow row;
            row.setDuration(60);
            row[SegmentRow::Description] = QString::fromLatin1(name);
            segments.push_back(row);
        }
        handed.takeDocument({.rows = segments});
        bool written = false;
        // ShowModal returns once the dialog has closed, so its result is stored by the command
        // while the second function answers the dialog.
        runDialog([&] { written = frmAdd::ShowModal(handed, false, c.mode, c.row, &window()); },
                  [&](frmAdd& d) {
                      EXPECT_EQ(d.windowTitle(), c.title);
                      EXPECT_EQ(d.mode(), c.mode);
                      EXPECT_EQ(d.row(), c.row);
                      // Only Modify opens with the row's description; Insert and Add open with an
                      // empty one, although they are handed a row as well.
                      EXPECT_EQ(d.txtDescription->text(), c.shown);
                      d.txtDescription->setText(QStringLiteral("Traffic"));
                      setDuration(d, 2, 0);
                      click(d.btnOK);
                  });
        EXPECT_TRUE(written);
        ASSERT_EQ(handed.rows().count(), c.count);
        EXPECT_EQ(handed.rows().cell(c.written, SegmentRow::Description), "Traffic");
        EXPECT_EQ(handed.rows().cellTag(c.written).toLongLong(), 120);
        EXPECT_TRUE(handed.isDirty());
        EXPECT_EQ(rows().allRows(), windowRows) << "the main window's clock is not touched";
        EXPECT_FALSE(clock().isDirty());
    }

    // Cancel writes nothing and says so.
    ClockState handed;
    // Starts as true so that the false expected below has to come from ShowModal.
    bool written = true;
    // An empty clock has no row to name, so Add is handed -1.
    runDialog([&] { written = frmAdd::ShowModal(handed, false, frmAdd::Mode::Add, -1, &window()); },
              [](frmAdd& d) { click(d.btnCancel); });
    EXPECT_FALSE(written);
    EXPECT_EQ(handed.rows().count(), 0);
}

TEST_F(SegmentDialogTest, InsertWithoutASelectionDoesNothing) {
    setSegments({60});
    window().lbClock()->selectRow(-1);
    // Called without runDialog, as no dialog is expected to open that would need an answer.
    window().InsertItem();
    EXPECT_FALSE(frmAdd::exists());
    // Afterwards the list is empty, so the second call has no row that could have been selected.
    SetUp();
    window().InsertItem();
    EXPECT_FALSE(frmAdd::exists());
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(SegmentDialogTest, EditLoadsTheRowAndCancelLeavesIt) {
    // The fraction is dropped for display: 754 seconds are 12 minutes 34, so the 0.9 appears in
    // neither popup.
    setSegments({60, 754.9});
    setCell(1, SegmentRow::Annotation, QStringLiteral("note"));
    // A text with its flag off tells loading from typing: filling the field from the row must not
    // tick the box as a keystroke would.
    setCell(1, SegmentRow::ShowAnnotation, QStringLiteral("False"));
    setCell(1, SegmentRow::Notes, QStringLiteral("mine"));
    window().lbClock()->selectRow(1);
    const std::vector<SegmentRow> before = rows().allRows();
    runDialog([] { window().EditItem(); },
              [](frmAdd& d) {
                  EXPECT_EQ(d.windowTitle(), "Modify Item");
                  EXPECT_EQ(d.popMins->currentText(), "12");
                  EXPECT_EQ(d.popSecs->currentText(), "34");
                  EXPECT_EQ(d.txtDuration->text(), "Duration: 12:34");
                  EXPECT_EQ(d.txtDescription->text(), "Segment 1");
                  EXPECT_EQ(d.txtAnnotation->toPlainText(), "note");
                  EXPECT_FALSE(d.chkShowAnnotation->isChecked());
                  EXPECT_EQ(d.txtNotes->toPlainText(), "mine");
                  EXPECT_EQ(d.btnColor->fillColor(), QColor(0x11, 0x22, 0x33));
                  EXPECT_EQ(d.btnTextColor->fillColor(), QColor(0x44, 0x55, 0x66));
                  // The popups are moved before Cancel, so there is a change that has to be thrown
                  // away.
                  setDuration(d, 1, 0);
                  click(d.btnCancel);
              });
    EXPECT_EQ(rows().allRows(), before);
    EXPECT_FALSE(clock().isDirty());
}

// Texts longer than their fields, as a document brings them, show how they begin when Modify
// Item opens, and the description still does when Tab brings the keyboard to it.
TEST_F(SegmentDialogTest, ModifyShowsTheBeginningOfLongTexts) {
    using TextInSight::showsItsBeginning;
    setSegments({60});
    // The texts are made far longer than their fields: twelve repeats on one line here, and forty
    // further lines in each of the two text areas below.
    setCell(0, SegmentRow::Description,
            QStringLiteral("Beginning") + QStringLiteral(" that keeps going on").repeated(12));
    for (const SegmentRow::Column column : {SegmentRow::Annotation, SegmentRow::Notes})
        setCell(0, column, QStringLiteral("Beginning") + QStringLiteral("\nand on").repeated(40));
    window().lbClock()->selectRow(0);
    runDialog([] { window().EditItem(); },
              [](frmAdd& d) {
                  EXPECT_TRUE(showsItsBeginning(d.txtDescription));
                  EXPECT_TRUE(showsItsBeginning(d.txtAnnotation));
                  EXPECT_TRUE(showsItsBeginning(d.txtNotes));
                  // Keyboard focus is only given in an active window, so the Tab below would lead
                  // nowhere without this wait.
                  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                  // The colour button comes just before the description in the tab order, so a
                  // single Tab reaches the field.
                  d.btnColor->setFocus();
                  QTest::keyClick(d.btnColor, Qt::Key_Tab);
                  ASSERT_TRUE(d.txtDescription->hasFocus());
                  EXPECT_TRUE(showsItsBeginning(d.txtDescription));
                  // Tab selects the whole text, which would normally leave the cursor and the view
                  // at its end; the line above expects the beginning to stay in sight.
                  EXPECT_EQ(d.txtDescription->selectedText(), d.txtDescription->text());
                  click(d.btnCancel);
              });
}

TEST_F(SegmentDialogTest, EditOkRewritesTheRowInPlace) {
    setSegments({60, 120});
    window().lbClock()->selectRow(0);
    runDialog([] { window().EditItem(); },
              [](frmAdd& d) {
                  setDuration(d, 2, 0);
                  d.txtDescription->setText(QStringLiteral("Weather"));
                  click(d.btnOK);
              });
    ASSERT_EQ(rows().count(), 2);
    EXPECT_EQ(rows().cell(0, SegmentRow::Description), "Weather");
    // Lengthening row 0 from one minute to two moves the start of the row after it.
    EXPECT_EQ(rows().cell(1, SegmentRow::StartTime), "02:00");
    // The old minute is replaced and not added to: 120 + 120 = 240.
    EXPECT_EQ(clock().iRunningTime(), 240.0);
    EXPECT_EQ(clock().title(), "Quarnix:*");
}

// The command is held as a pointer to a member of frmMain, so the same steps run for each of the
// three with its own message.
struct NoSelectionCase {
    const char* name;
    void (frmMain::*command)();
    const char* message;
};

TEST_F(SegmentDialogTest, CommandsWithoutASelection) {
    const NoSelectionCase cases[] = {
        {"edit", &frmMain::EditItem, "Please select a row to edit"},
        {"copy", &frmMain::CopyItem, "Please select a row to copy"},
        {"delete", &frmMain::DeleteItem, "Please select a row to delete"},
    };
    for (const NoSelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each command is tried twice, first with rows but no selection and then, after another
        // SetUp, on an empty list.
        SetUp();
        ui.messages.clear();
        setSegments({60, 120});
        window().lbClock()->selectRow(-1);
        (window().*c.command)();
        EXPECT_EQ(ui.messageTexts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(rows().count(), 2);
        EXPECT_FALSE(clock().isDirty());
        EXPECT_FALSE(frmAdd::exists());

        // On an empty list: no message; Edit and Delete reset the toolbar.
        SetUp();
        ui.messages.clear();
        // Save has to be enabled beforehand, so that finding it disabled afterwards is the
        // command's doing.
        ASSERT_TRUE(window().tbMain1()->item(tbNew::tbSave)->isEnabled());
        (window().*c.command)();
        EXPECT_TRUE(ui.messages.isEmpty());
        // Copy is the one command of the three that leaves the toolbar as it was, so Save stays
        // enabled for it.
        EXPECT_EQ(window().tbMain1()->item(tbNew::tbSave)->isEnabled(),
                  c.command == &frmMain::CopyItem);
    }
}

// Existing lengths in seconds, the row to copy and the message expected; the message is null when
// the copy is accepted.
struct CopyCase {
    const char* name;
    std::initializer_list<double> existing;
    int source;
    bool overScheduling;
    const char* refusal;
};

// A copy adds its source's length a second time. 3320 + 180 + 180 = 3680 is 80 seconds past 3600,
// reported as 01:20, while 3000 + 300 + 300 = 3600 fills the clock exactly and is accepted.
TEST_F(SegmentDialogTest, CopyAppliesTheClockLengthRule) {
    const CopyCase cases[] = {
        {"too long",
         {3320, 180},
         1,
         false,
         "This clock cannot exceed 60 minutes. You are 01:20 over (mins:secs)"},
        {"too long but allowed", {3320, 180}, 1, true, nullptr},
        {"exactly full", {3000, 300}, 1, false, nullptr},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ui.messages.clear();
        setSegments(c.existing);
        Preferences::bAllowOverScheduling = c.overScheduling;
        window().lbClock()->selectRow(c.source);
        const int count = rows().count();
        // Taken before the copy, so that the growth can be compared with the source's length.
        const double running = clock().iRunningTime();
        window().CopyItem();
        if (c.refusal) {
            EXPECT_EQ(ui.messageTexts(), QStringList{QString::fromUtf8(c.refusal)});
            EXPECT_EQ(rows().count(), count);
            EXPECT_FALSE(clock().isDirty());
        } else {
            EXPECT_TRUE(ui.messages.isEmpty());
            EXPECT_EQ(rows().count(), count + 1);
            EXPECT_EQ(clock().iRunningTime(), running + rows().cellTag(c.source).toDouble());
            EXPECT_EQ(clock().title(), "Quarnix:*");
        }
    }
}

TEST_F(SegmentDialogTest, CopyAppendsEverythingButTheNotes) {
    setSegments({60, 120, 30});
    setCell(0, SegmentRow::Notes, QStringLiteral("mine"));
    setCell(0, SegmentRow::Annotation, QStringLiteral("shown"));
    setCell(0, SegmentRow::ShowAnnotation, QStringLiteral("True"));
    window().lbClock()->selectRow(0);
    window().CopyItem();
    // The second copy is made without selecting again; it takes row 0 once more because copying
    // leaves the selection where it was.
    window().CopyItem();
    ASSERT_EQ(rows().count(), 5);
    for (int copy : {3, 4}) {
        // The loop walks the columns by number and so depends on their order in SegmentRow. The
        // start time and the notes are checked apart, as a copy does not share them.
        for (int column = SegmentRow::Duration; column <= SegmentRow::TextColor; ++column) {
            const auto col = static_cast<SegmentRow::Column>(column);
            EXPECT_EQ(rows().cell(copy, col), rows().cell(0, col)) << column;
        }
        EXPECT_EQ(rows().cellTag(copy), rows().cellTag(0));
        EXPECT_TRUE(rows().cell(copy, SegmentRow::Notes).isEmpty());
    }
    // The three segments take 60 + 120 + 30 = 210 seconds and the first copy 60 more, so the
    // second starts at 270, or 04:30.
    EXPECT_EQ(rows().cell(4, SegmentRow::StartTime), "04:30");
    EXPECT_EQ(window().lbClock()->selectedRow(), 0);
    EXPECT_EQ(clock().title(), "Quarnix:*");
}

TEST_F(SegmentDialogTest, DeleteRemovesAndAnEmptiedClockStaysChanged) {
    setSegments({60, 120});
    window().lbClock()->selectRow(0);
    window().DeleteItem();
    ASSERT_EQ(rows().count(), 1);
    EXPECT_EQ(rows().cellTag(0).toLongLong(), 120);
    // The remaining segment moves up to the start of the clock.
    EXPECT_EQ(rows().cell(0, SegmentRow::StartTime), "00:00");
    EXPECT_EQ(clock().title(), "Quarnix:*");
    EXPECT_TRUE(ui.messages.isEmpty());

    window().lbClock()->selectRow(0);
    window().DeleteItem();
    EXPECT_EQ(rows().count(), 0);
    EXPECT_EQ(clock().iRunningTime(), 0.0);
    // With its last row gone the clock counts as empty, and the items that need one are disabled
    // again.
    for (int index : tbNew::ClockDependentItems)
        EXPECT_FALSE(window().tbMain1()->item(index)->isEnabled()) << index;
    // The segments are gone but the clock is still changed, and says so; so does Edit after.
    window().EditItem();
    EXPECT_TRUE(clock().isDirty());
    EXPECT_EQ(clock().title(), "Quarnix:*") << "the title mark and the dirty flag agree";
    // A true result means the close is cancelled, so the application stays open.
    EXPECT_TRUE(App::instance().Event_CancelClose()) << "quitting asks, and No keeps the clock";
    EXPECT_EQ(ui.messageTexts(), QStringList{"You have unsaved changes. Do you want to quit?"});
}

TEST_F(SegmentDialogTest, AfterDeleteNothingIsSelectedAndAnInspectorOnTheRowCloses) {
    setSegments({60, 120, 180, 240});
    QAction* deleteButton = window().tbMain1()->item(tbNew::tbDelete);
    clickCard(1);
    ASSERT_NE(window().conSidePanel(), nullptr);
    deleteButton->trigger();
    EXPECT_EQ(rows().count(), 3);
    // The selection is dropped and does not pass to the row that moved into the gap.
    EXPECT_EQ(window().lbClock()->selectedRow(), -1);
    EXPECT_EQ(window().conSidePanel(), nullptr);
    EXPECT_EQ(window().Canvas1()->width(), window().width() - 326);

    // A second press straight after the first must therefore ask for a selection instead of
    // deleting the neighbour.
    deleteButton->trigger();
    EXPECT_EQ(ui.messageTexts(), QStringList{"Please select a row to delete"});
    EXPECT_EQ(rows().count(), 3);

    // An inspector on another row stays, on its row.
    clickCard(2);
    // Selecting another row from code leaves the inspector where clickCard opened it, so the
    // deleted row and the inspected one differ.
    window().lbClock()->selectRow(0);
    deleteButton->trigger();
    ASSERT_NE(window().conSidePanel(), nullptr);
    // The inspector follows its segment and not its index: with row 0 gone, the segment at row 2
    // is now at row 1. It is "Segment 3" because "Segment 1" was deleted earlier.
    EXPECT_EQ(window().conSidePanel()->inspectedRow(), 1);
    EXPECT_EQ(window().conSidePanel()->txtDescription->text(), "Segment 3");
}

// The popups hold whole minutes and seconds from 0:00 to 60:59. A document's length may be beyond
// that, negative or fractional, and OK must not replace it with what the popups happen to show.
TEST_F(SegmentDialogTest, OkKeepsALengthThePopupsCannotShowUntilTheyAreMoved) {
    // 7200 seconds leave room for the 5400 second segment, so the length rule does not stop its
    // OK.
    reopen({}, 7200);
    for (double seconds : {5400.0, -30.0, 90.5}) {
        SCOPED_TRACE(seconds);
        setSegments({60});
        // The length is put in as a document would bring it, after setSegments has made an
        // ordinary row.
        editRow(0, [&](SegmentRow& row) { row.setDocumentDuration(seconds); });
        // Copied after the length is set, so it holds the exact tag and texts that OK has to
        // preserve.
        const SegmentRow before = rows().row(0);
        window().lbClock()->selectRow(0);
        runDialog([] { window().EditItem(); },
                  [](frmAdd& d) {
                      // Typing goes after the text, which shows from its start.
                      QTest::keyClick(d.txtDescription, Qt::Key_End);
                      QTest::keyClicks(d.txtDescription, QStringLiteral(" renamed"));
                      click(d.btnOK);
                  });
        EXPECT_EQ(rows().cell(0, SegmentRow::Description), "Segment 0 renamed");
        // Comparing the variants themselves and not a number read from them also catches a lost
        // fraction such as the half in 90.5.
        EXPECT_EQ(rows().cellTag(0), before.durationTag);
        EXPECT_EQ(rows().cell(0, SegmentRow::Duration), before[SegmentRow::Duration]);
        EXPECT_EQ(rows().cell(0, SegmentRow::Seconds), before[SegmentRow::Seconds]);

        runDialog([] { window().EditItem(); },
                  [](frmAdd& d) {
                      // Once the popups are moved their value counts, and the odd length gives way
                      // to a whole 600 seconds.
                      setDuration(d, 10, 0);
                      click(d.btnOK);
                  });
        EXPECT_EQ(rows().cellTag(0), QVariant::fromValue<qlonglong>(600));
        EXPECT_EQ(rows().cell(0, SegmentRow::Duration), "10:00");
        reopen({});
    }
}

TEST_F(SegmentDialogTest, ModifyShowsALengthBeyondThePopupsListAsItIs) {
    reopen({}, 7200);
    // A length in seconds with the texts expected in the two popups and in the label.
    struct Case {
        double seconds;
        const char *minutes, *secs, *duration;
    };
    // 5400 / 60 is 90. 3725.5 is 62 minutes, which take 3720, and 5 seconds; the half second is
    // not shown.
    for (const Case& c :
         {Case{5400, "90", "00", "Duration: 90:00"}, Case{3725.5, "62", "05", "Duration: 62:05"}}) {
        SCOPED_TRACE(c.duration);
        setSegments({60});
        editRow(0, [&](SegmentRow& row) { row.setDocumentDuration(c.seconds); });
        window().lbClock()->selectRow(0);
        runDialog([] { window().EditItem(); },
                  [&](frmAdd& d) {
                      EXPECT_EQ(d.popMins->currentText(), QString::fromUtf8(c.minutes));
                      EXPECT_EQ(d.popSecs->currentText(), QString::fromUtf8(c.secs));
                      EXPECT_EQ(d.txtDuration->text(), QString::fromUtf8(c.duration));
                      // The usual 61 entries and one more for the row's own minutes, which the
                      // list would otherwise lack.
                      EXPECT_EQ(d.popMins->count(), 62);
                      click(d.btnOK);
                  });
        // OK without touching the popups keeps the length as it was, with the half second they do
        // not show.
        EXPECT_EQ(rows().cellTag(0).toDouble(), c.seconds);
        reopen({});
    }
}

TEST_F(SegmentDialogTest, AddOnANamelessEmptyClockAsksForPropertiesFirst) {
    // A document with neither a name nor rows is what makes Add open the properties first.
    clock().takeDocument({});
    clock().hideWhenEmpty();
    ASSERT_FALSE(window().tbMain1()->item(tbNew::tbPictureAdd)->isEnabled());
    bool propertiesShown = false, segmentDialogShown = false;
    // Answers the segment dialog once the properties have closed and it is up.
    std::function<void()> answerSegmentDialog = [&] {
        if (!frmAdd::exists() || !frmAdd::instance().isVisible()) {
            QTimer::singleShot(0, answerSegmentDialog);
            return;
        }
        // The properties must be gone by now, so that the two dialogs come one after the other and
        // are not stacked.
        segmentDialogShown = !dlgName::exists();
        EXPECT_EQ(frmAdd::instance().windowTitle(), "Add Item");
        click(frmAdd::instance().btnCancel);
    };
    // Queued before AddItem, which does not return while a dialog is up; the timer then fires
    // inside the event loop of the first dialog.
    QTimer::singleShot(0, [&] {
        propertiesShown = dlgName::exists() && QApplication::activeModalWidget() ==
                                                   static_cast<QWidget*>(&dlgName::instance());
        // Queued before Cancel is clicked, so the wait for the second dialog is already under way
        // when the first one closes.
        QTimer::singleShot(0, answerSegmentDialog);
        // Asks whether the dialog exists before reaching for its instance, so a missing one is
        // reported by the expectations at the end.
        if (dlgName::exists())
            click(dlgName::instance().btnCancel);
    });
    window().AddItem();
    // Cancelling the properties does not call off the command; the segment dialog still follows.
    EXPECT_TRUE(segmentDialogShown);
    EXPECT_TRUE(propertiesShown);
    // The toolbar comes on although both dialogs were cancelled and the clock has no rows.
    EXPECT_TRUE(window().tbMain1()->item(tbNew::tbPictureAdd)->isEnabled());
    EXPECT_EQ(rows().count(), 0);
}

} // namespace
