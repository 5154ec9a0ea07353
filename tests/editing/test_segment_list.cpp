// The segment list's clicks, presses, double clicks and drops, with the side-panel inspector.
#include "app/tbNew.h"
#include "document/ClockWriter.h"
#include "editing/EditingFixture.h"
#include "settings/dlgName.h"
#include "support/ClockEdits.h"
#include "ui-kit/EventCanvas.h"
#include "ui-kit/RoundedRect.h"

#include "editing/ColorSwatch.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Drives the segment list with simulated mouse and keyboard input and checks how the inspector
// panel, canvas width, segment dialog and clock rows respond. The set-up gives three segments of
// 185, 0 and 60 seconds with none selected. Clicking a card fills the panel, which holds a
// baseline (originalData) beside what its controls now say (newData). While the two differ,
// clicks, keys and the segment dialog are refused, and New and Open ask first. `ui` records
// messages and supplies queued answers, so a test must queue its answers before the action that
// asks for them.
class SegmentListTest : public EditingTest {
protected:
    void SetUp() override {
        EditingTest::SetUp();
        // Fixes the width because the tests compare absolute positions such as 880 and 1280 - 326.
        // The height stays as the base fixture left it.
        window().resize(frmMain::DesignSize.width(), window().height());
        setSegments({185, 0, 60});
        setCell(0, SegmentRow::ShowAnnotation, QStringLiteral("True"));
        setCell(0, SegmentRow::Annotation, QStringLiteral("said"));
        setCell(0, SegmentRow::Notes, QStringLiteral("kept"));
        // Drops any selection the set-up left, so that a selected row seen later comes from the
        // test's own input.
        window().lbClock()->selectRow(-1);
    }
    static int canvasWidth() { return window().Canvas1()->width(); }
    static int frameWidth() { return window().rectCanvas()->width(); }
    // The point must lie under the last card. It suits the three short rows of SetUp(); more or
    // taller cards could reach y = 400 and turn this into a click on a card.
    static void pressBelowTheCards() {
        QTest::mouseClick(window().lbClock()->viewport(), Qt::LeftButton, {}, {100, 400});
    }
    // Needs an open inspector, since it uses conSidePanel() without a check. The text is typed but
    // not applied, so the row in the clock keeps its old description.
    static void makeUnappliedEdit() {
        // Typing goes after the text, which shows from its start.
        QTest::keyClick(window().conSidePanel()->txtDescription, Qt::Key_End);
        QTest::keyClicks(window().conSidePanel()->txtDescription, QStringLiteral(" edited"));
    }
    // Whether `open` brings up the segment dialog; one that comes up is closed at once.
    static bool opensTheSegmentDialog(const std::function<void()>& open) {
        // Captured by reference in the timer below, so the timer has to fire before this function
        // returns.
        bool shown = false;
        // Queued before open() because a modal dialog blocks there in its own event loop. The
        // timer fires inside that loop and closes the dialog, which lets open() return.
        QTimer::singleShot(0, [&] {
            shown = frmAdd::exists();
            if (shown)
                frmAdd::instance().done(QDialog::Rejected);
        });
        open();
        // If no dialog came up, nothing has run the timer yet. Running it here leaves `shown`
        // false and keeps the callback from firing later on a dead reference.
        QCoreApplication::processEvents();
        return shown;
    }
};

TEST_F(SegmentListTest, FirstClickOpensTheInspectorBesideANarrowerCanvas) {
    ASSERT_EQ(window().width(), 1280);
    // Measured before the first click, so that both later checks compare against the width without
    // a panel.
    const int canvas = canvasWidth(), frame = frameWidth();
    clickCard(0);
    contInspector* inspector = window().conSidePanel();
    ASSERT_NE(inspector, nullptr);
    EXPECT_EQ(inspector->parentWidget(), window().contentArea());
    // The panel sits against the right edge: 1280 - 400 = 880. Those same 400 pixels are what the
    // canvas and its frame give up.
    EXPECT_EQ(inspector->geometry(), QRect(880, 10, 400, 686));
    EXPECT_TRUE(inspector->isVisible());
    EXPECT_EQ(canvasWidth(), canvas - 400);
    EXPECT_EQ(frameWidth(), frame - 400);
    EXPECT_EQ(window().lbClock()->selectedRow(), 0);

    clickCard(2);
    EXPECT_EQ(window().conSidePanel(), inspector) << "the same panel is refilled";
    EXPECT_EQ(canvasWidth(), canvas - 400) << "not narrowed twice";
    EXPECT_EQ(window().lbClock()->selectedRow(), 2);
}

TEST_F(SegmentListTest, ClickFillsTheSegmentDictionaryAndLeavesTheInspectorClean) {
    clickCard(0);
    contInspector* inspector = window().conSidePanel();
    ASSERT_NE(inspector, nullptr);
    ASSERT_TRUE(inspector->originalData().has_value());
    const QVariantMap& data = *inspector->originalData();
    EXPECT_EQ(data.value("seconds").toDouble(), 185.0);
    EXPECT_EQ(data.value("description").toString(), "Segment 0");
    EXPECT_EQ(data.value("annotation").toString(), "said");
    EXPECT_EQ(data.value("notes").toString(), "kept");
    EXPECT_EQ(data.value("useAnnotation").toBool(), true);
    EXPECT_EQ(data.value("colorBackground").value<QColor>(), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(data.value("colorText").value<QColor>(), QColor(0x44, 0x55, 0x66));
    EXPECT_TRUE(
        contInspector::CompareDictionaries(inspector->newData(), inspector->originalData()));
    // The popup indexes equal the numbers they show, and 185 seconds is 3 * 60 + 5.
    EXPECT_EQ(inspector->popMins->currentIndex(), 3);
    EXPECT_EQ(inspector->popSecs->currentIndex(), 5);
    EXPECT_EQ(inspector->txtDescription->text(), "Segment 0");
    EXPECT_EQ(inspector->txtAnnotation->toPlainText(), "said");
    EXPECT_EQ(inspector->txtNotes->toPlainText(), "kept");
    EXPECT_TRUE(inspector->chkShowAnnotation->isChecked());
    EXPECT_EQ(inspector->btnColor->fillColor(), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(inspector->btnTextColor->fillColor(), QColor(0x44, 0x55, 0x66));

    clickCard(1);
    // Read through the inspector again, because the click refilled the same panel with row 1,
    // whose length is 0 and whose annotation flag was never set.
    EXPECT_EQ(inspector->originalData()->value("seconds").toDouble(), 0.0);
    EXPECT_EQ(inspector->originalData()->value("useAnnotation").toBool(), false);
    EXPECT_TRUE(
        contInspector::CompareDictionaries(inspector->newData(), inspector->originalData()));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(SegmentListTest, RowsTheControlsCannotShowStillOpenClean) {
    // `shownSeconds` is the length the popups give back for `seconds`: 185.9 loses its fraction
    // and becomes 185, -30 becomes 0, and 3700 stays 3700. `flag` is the raw cell text, so its
    // spelling varies on purpose.
    struct Case {
        const char* name;
        double seconds;
        const char* flag;
        int annotationLength;
        int shownSeconds;
    };
    for (const Case& c :
         {Case{"185.9 seconds", 185.9, "TRUE", 5, 185}, Case{"61 minutes 40", 3700, "", 0, 3700},
          Case{"negative", -30, "", 0, 0}, Case{"long annotation", 60, "true", 200, 60},
          Case{"flag without text", 60, "true", 0, 60}}) {
        SCOPED_TRACE(c.name);
        // Runs the set-up again for each case, so that row 1 starts from the standard segments and
        // not from the previous case's edit.
        SetUp();
        editRow(1, [&](SegmentRow& row) {
            row.setDocumentDuration(c.seconds);
            row[SegmentRow::ShowAnnotation] = QString::fromUtf8(c.flag);
            row[SegmentRow::Annotation] = QString(c.annotationLength, QLatin1Char('a'));
        });
        // A copy taken after the edit and before the click, so a rounded length or a rewritten
        // flag put back into the row would show up as a difference.
        const SegmentRow before = rows().row(1);
        clickCard(1);
        contInspector* inspector = window().conSidePanel();
        ASSERT_NE(inspector, nullptr);
        EXPECT_FALSE(inspector->hasUnsavedChanges());
        EXPECT_TRUE(inspector->lblUpdated->text().isEmpty());
        EXPECT_EQ(inspector->chkShowAnnotation->isChecked(),
                  TextForms::isFlagSet(QString::fromUtf8(c.flag)));
        // The baseline is what the controls show, not the row's own value.
        EXPECT_EQ(inspector->originalData()->value("seconds").toDouble(), c.shownSeconds);
        EXPECT_EQ(rows().row(1), before) << "opening changes nothing";
        // The label acts on the press itself, with no release needed. The panel is clean here, so
        // the next case starts without one.
        QTest::mousePress(inspector->lblClose, Qt::LeftButton);
    }
}

TEST_F(SegmentListTest, AFractionalRowStaysCleanWhenItsPopupsGoAwayAndBack) {
    editRow(1, [](SegmentRow& row) { row.setDocumentDuration(90.5); });
    clickCard(1);
    contInspector* inspector = window().conSidePanel();
    ASSERT_NE(inspector, nullptr);
    // 90.5 seconds shows as 1 minute 30, so Down moves the seconds to 31 and Up brings back 30.
    // The comparison is with the baseline of 90, so returning to it clears the change notice.
    QTest::keyClick(inspector->popSecs, Qt::Key_Down);
    EXPECT_EQ(inspector->lblUpdated->text(), "Segment Data Changed");
    QTest::keyClick(inspector->popSecs, Qt::Key_Up);
    EXPECT_TRUE(inspector->lblUpdated->text().isEmpty());

    // The list takes clicks again, and an Update of other edits keeps the row's own length.
    clickCard(2);
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(window().lbClock()->selectedRow(), 2);
    clickCard(1);
    QTest::keyClick(inspector->txtDescription, Qt::Key_End);
    QTest::keyClicks(inspector->txtDescription, QStringLiteral("!"));
    QTest::mouseClick(inspector->btnUpdate, Qt::LeftButton);
    EXPECT_EQ(rows().cell(1, SegmentRow::Description), "Segment 1!");
    // The tag holds the length as a number and the Seconds cell holds it as text. Writing the
    // popups' 90 back on Update would lose the half second in both.
    EXPECT_EQ(rows().cellTag(1), QVariant(90.5));
    EXPECT_EQ(rows().cell(1, SegmentRow::Seconds), "90.5");
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(SegmentListTest, PressBelowTheCardsClosesTheInspector) {
    pressBelowTheCards();
    EXPECT_EQ(window().conSidePanel(), nullptr);
    const int canvas = canvasWidth();
    EXPECT_EQ(canvas, canvasWidth()) << "nothing to close: nothing changes";

    clickCard(1);
    // A QPointer turns null if the panel is destroyed on closing. The checks below accept either
    // outcome: the panel is gone, or it survives with both dictionaries emptied.
    QPointer<contInspector> inspector = window().conSidePanel();
    pressBelowTheCards();
    EXPECT_EQ(window().conSidePanel(), nullptr);
    // Absolute widths for a closed panel: the canvas is 1280 - 326 = 954 and its frame 1280 - 320
    // = 960, so closing must give back the full 400 pixels.
    EXPECT_EQ(canvasWidth(), 1280 - 326);
    EXPECT_EQ(frameWidth(), 1280 - 320);
    if (inspector) {
        EXPECT_FALSE(inspector->originalData().has_value());
        EXPECT_FALSE(inspector->newData().has_value());
    }
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(SegmentListTest, UnappliedEditsRefuseClicksAndPresses) {
    const QString refusal =
        "You have unsaved changes on the side panel. Please update or cancel them";
    clickCard(0);
    makeUnappliedEdit();
    const int canvas = canvasWidth();

    clickCard(2);
    EXPECT_EQ(ui.messageTexts(), QStringList{refusal});
    EXPECT_EQ(window().lbClock()->selectedRow(), 0) << "the selection stays";
    // The refused click must neither refill the panel nor discard the typing. newData carries the
    // edit, while originalData, checked at the end, still holds "Segment 0".
    EXPECT_EQ(window().conSidePanel()->newData()->value("description").toString(),
              "Segment 0 edited");

    pressBelowTheCards();
    // The messages were not cleared in between, so the list holds one refusal for the click and
    // one for the press.
    EXPECT_EQ(ui.messageTexts(), (QStringList{refusal, refusal}));
    ASSERT_NE(window().conSidePanel(), nullptr);
    EXPECT_EQ(canvasWidth(), canvas);
    EXPECT_EQ(window().conSidePanel()->originalData()->value("description").toString(),
              "Segment 0");
}

TEST_F(SegmentListTest, TheSegmentDialogDoesNotOpenOverUnappliedEdits) {
    const QString refusal =
        "You have unsaved changes on the side panel. Please update or cancel them";
    clickCard(0);
    contInspector* inspector = window().conSidePanel();
    ASSERT_NE(inspector, nullptr);
    QTest::keyClick(inspector->txtDescription, Qt::Key_End);
    QTest::keyClicks(inspector->txtDescription, QStringLiteral(" edited"));
    // Triggering a disabled action does nothing, so Edit has to be enabled for its refusal below
    // to come from the command itself.
    ASSERT_TRUE(window().tbMain1()->item(tbNew::tbEdit)->isEnabled());
    struct Way {
        const char* name;
        std::function<void()> open;
    };
    const Way ways[] = {
        {"double click",
         [] {
             doubleClickCard(0);
         }},
        {"Add",
         [] {
             window().tbMain1()->item(tbNew::tbAdd)->trigger();
         }},
        {"Insert",
         [] {
             window().tbMain1()->item(tbNew::tbInsert)->trigger();
         }},
        {"Edit",
         [] {
             window().tbMain1()->item(tbNew::tbEdit)->trigger();
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Cleared for each way in, so that each has to produce its own single refusal and cannot
        // pass on an earlier one.
        ui.messages.clear();
        EXPECT_FALSE(opensTheSegmentDialog(way.open));
        EXPECT_EQ(ui.messageTexts(), QStringList{refusal});
        // Stops the test if the panel went away, because the remaining ways need the same
        // unapplied edit in place.
        ASSERT_EQ(window().conSidePanel(), inspector);
        EXPECT_EQ(inspector->txtDescription->text(), "Segment 0 edited");
    }
    EXPECT_EQ(rows().cell(0, SegmentRow::Description), "Segment 0");
}

TEST_F(SegmentListTest, RealDoubleClickOnACardOpensTheDialogOnIt) {
    runDialog([] { doubleClickCard(2); },
              [](frmAdd& d) {
                  EXPECT_EQ(d.windowTitle(), "Modify Item");
                  // Card 2 is the 60-second segment, so 1 minute shows that the dialog opened on
                  // the card that was clicked; the other rows would give 3 and 0.
                  EXPECT_EQ(d.popMins->currentText(), "1");
                  click(d.btnCancel);
              });
    // A single click on a card opens the inspector, so this also checks that a double click leaves
    // none behind.
    EXPECT_EQ(window().conSidePanel(), nullptr);
}

TEST_F(SegmentListTest, OpeningTheSegmentDialogClosesACleanInspector) {
    clickCard(0);
    runDialog([] { window().AddItem(); },
              [](frmAdd& d) {
                  // Checked while the dialog is still up: the panel has to go before the dialog is
                  // used, not after it closes.
                  EXPECT_EQ(window().conSidePanel(), nullptr);
                  click(d.btnCancel);
              });
    EXPECT_EQ(canvasWidth(), 1280 - 326);
    EXPECT_EQ(frameWidth(), 1280 - 320);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(SegmentListTest, KeysMoveTheSelectionOnlyAsClicksWould) {
    const QString refusal =
        "You have unsaved changes on the side panel. Please update or cancel them";
    SegmentListView* list = window().lbClock();
    clickCard(0);
    contInspector* inspector = window().conSidePanel();
    ASSERT_NE(inspector, nullptr);

    // A clean inspector follows the selection: Update then writes the row it shows.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->selectedRow(), 1);
    EXPECT_EQ(inspector->txtDescription->text(), "Segment 1");
    EXPECT_EQ(inspector->inspectedRow(), 1);
    // Compares all rows, because an Update aimed at the previously shown row 0 would overwrite it
    // with the data of "Segment 1".
    const std::vector<SegmentRow> before = rows().allRows();
    QTest::mouseClick(inspector->btnUpdate, Qt::LeftButton);
    EXPECT_EQ(rows().allRows(), before) << "no segment written over another";

    // With unapplied edits the keys are refused as clicks are.
    QTest::keyClick(inspector->txtDescription, Qt::Key_End);
    QTest::keyClicks(inspector->txtDescription, QStringLiteral(" edited"));
    // From row 1 each of these keys has somewhere to go: Down and Page Down towards row 2, Up to
    // row 0. An unchanged selection therefore means the key was refused.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown}) {
        QTest::keyClick(list, key);
        EXPECT_EQ(ui.messageTexts().size(), 1) << key;
        ui.messages.clear();
    }
    EXPECT_EQ(list->selectedRow(), 1);
    EXPECT_EQ(inspector->txtDescription->text(), "Segment 1 edited");

    // Typing on the list selects nothing.
    ui.messages.clear();
    // The descriptions all start with S, so a search by typing could find a card to jump to. With
    // the edit still pending, an attempted move could also raise the refusal, hence both checks.
    QTest::keyClicks(list, QStringLiteral("S"));
    EXPECT_EQ(list->selectedRow(), 1);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(SegmentListTest, TabAndShiftTabLeaveTheListWhereItWas) {
    frmMain& w = window();
    w.activateWindow();
    // Qt reports a focus widget only while one of the application's windows is active, so the
    // focus checks below mean nothing without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    SegmentListView* list = w.lbClock();
    const auto focused = [] {
        return QApplication::focusWidget();
    };

    // Alone in the window, the list keeps the focus and its selection.
    list->selectRow(1);
    list->setFocus();
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        // Backtab is sent together with Shift, as a keyboard does for Shift+Tab.
        QTest::keyClick(list, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(list->selectedRow(), 1) << key;
    }

    // Beside the inspector, Tab goes on to its first control and Shift+Tab to its last; the
    // selection and the segment inspected stay.
    clickCard(1);
    contInspector* inspector = w.conSidePanel();
    ASSERT_NE(inspector, nullptr);
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QWidget* reached;
    };
    const Case cases[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier, inspector->popMins},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, inspector->btnUpdate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the focus back on the list, since the previous case left it on a control of the
        // inspector.
        list->setFocus();
        ASSERT_EQ(focused(), list);
        QTest::keyClick(list, c.key, c.modifiers);
        EXPECT_EQ(focused(), c.reached);
        EXPECT_EQ(list->selectedRow(), 1);
        EXPECT_EQ(inspector->inspectedRow(), 1);
        EXPECT_EQ(inspector->txtDescription->text(), "Segment 1");
        EXPECT_FALSE(inspector->hasUnsavedChanges());
    }
    // And back again, each key to the control that has the focus.
    QTest::keyClick(focused(), Qt::Key_Tab);
    // The last case ended on btnUpdate, the panel's final control, so Tab wraps round to the list.
    // List and panel form one ring: list, popMins and on to btnUpdate, then the list again.
    EXPECT_EQ(focused(), list);
    QTest::keyClick(focused(), Qt::Key_Tab);
    ASSERT_EQ(focused(), inspector->popMins);
    QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), list);
    EXPECT_EQ(list->selectedRow(), 1);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(SegmentListTest, ReturnOnTheSelectedCardOpensItAsADoubleClickDoes) {
    SegmentListView* list = window().lbClock();
    // Builds the check to run inside the dialog. The inner lambda captures by value because the
    // two parameters are gone once this one returns; the literals they point to live on.
    const auto expectModifying = [](const char* minutes, const char* seconds) {
        return [=](frmAdd& d) {
            EXPECT_EQ(d.windowTitle(), "Modify Item");
            EXPECT_EQ(d.row(), window().lbClock()->selectedRow());
            EXPECT_EQ(d.popMins->currentText(), minutes);
            EXPECT_EQ(d.popSecs->currentText(), seconds);
            click(d.btnCancel);
        };
    };
    // Chosen by a click, beside the inspector, which goes as it does for a double click.
    clickCard(2);
    runDialog([&] { QTest::keyClick(list, Qt::Key_Return); }, expectModifying("1", "00"));
    EXPECT_EQ(window().conSidePanel(), nullptr);
    // Chosen with the keys alone; Enter on the keypad is the same key.
    QTest::keyClick(list, Qt::Key_Up);
    ASSERT_EQ(list->selectedRow(), 1);
    // Row 1 has length 0, so its dialog reads "0" and "00", which tells it apart from the row 2
    // dialog opened just before.
    runDialog([&] { QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier); },
              expectModifying("0", "00"));
    EXPECT_TRUE(ui.messages.isEmpty());

    // Over unapplied edits it is refused as the double click is; with no row selected it
    // does nothing.
    clickCard(0);
    makeUnappliedEdit();
    EXPECT_FALSE(opensTheSegmentDialog([&] { QTest::keyClick(list, Qt::Key_Return); }));
    EXPECT_EQ(ui.messageTexts(),
              QStringList{"You have unsaved changes on the side panel. Please update or cancel "
                          "them"});
    EXPECT_NE(window().conSidePanel(), nullptr);

    // Drops the pending edit without asking, so that the last part starts with no panel and no
    // refusal to expect.
    window().conSidePanel()->takeDown(contInspector::Closing::WithoutQuestion);
    list->selectRow(-1);
    // The row the keys start from, yet not selected.
    list->selectionModel()->setCurrentIndex(list->model()->index(0, SegmentRow::Card),
                                            QItemSelectionModel::NoUpdate);
    // Confirms that NoUpdate moved the current index without selecting it. If row 0 were selected,
    // Return would rightly open the dialog and the test would prove nothing.
    ASSERT_EQ(list->selectedRow(), -1);
    ui.messages.clear();
    EXPECT_FALSE(opensTheSegmentDialog([&] { QTest::keyClick(list, Qt::Key_Return); }));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(SegmentListTest, TheInspectorFollowsItsRowThroughADragAndWritesOnlyThere) {
    clickCard(0);
    contInspector* inspector = window().conSidePanel();
    ASSERT_NE(inspector, nullptr);
    QTest::keyClick(inspector->txtDescription, Qt::Key_End);
    QTest::keyClicks(inspector->txtDescription, QStringLiteral(" moved"));
    dragCard(0, 2);
    // Moving row 0 to the end gives the order 1, 2, 0, so the inspected segment is now row 2 with
    // its edit still unapplied.
    ASSERT_EQ(rows().cell(2, SegmentRow::Description), "Segment 0");
    EXPECT_EQ(inspector->inspectedRow(), 2);
    // Wherever the selection goes meanwhile, Update writes the inspected row.
    window().lbClock()->selectRow(0);
    // Row 0 is selected while the panel inspects row 2. Writing by selection would put "Segment 0
    // moved" over "Segment 1".
    QTest::mouseClick(inspector->btnUpdate, Qt::LeftButton);
    EXPECT_EQ(rows().cell(2, SegmentRow::Description), "Segment 0 moved");
    EXPECT_EQ(rows().cell(0, SegmentRow::Description), "Segment 1");
    EXPECT_EQ(rows().cell(1, SegmentRow::Description), "Segment 2");
}

TEST_F(SegmentListTest, NewAndOpenTakeTheInspectorDownAskingFirst) {
    const QString question = "Do you want to save changes to this segment before closing?";
    QTemporaryDir dir;
    ClockState other;
    // A clock with one 600-second row and no description, so it cannot be mistaken for the
    // fixture's three named segments.
    other.takeDocument({.name = QStringLiteral("Other"), .rows = {SegmentRow::ofDuration(600)}});
    const QString file = dir.filePath(QStringLiteral("other.clock"));
    ASSERT_TRUE(ClockWriter().writeFile(other, file));
    QAction* open = window().tbMain1()->item(tbNew::tbOpen);

    clickCard(0);
    contInspector* inspector = window().conSidePanel();
    ASSERT_NE(inspector, nullptr);
    QTest::keyClick(inspector->txtDescription, Qt::Key_End);
    QTest::keyClicks(inspector->txtDescription, QStringLiteral(" edited"));

    // Kept open: the command goes no further.
    ui.buttonAnswers.enqueue(QStringLiteral("Cancel"));
    open->trigger();
    EXPECT_EQ(ui.messageTexts(), QStringList{question});
    // No file was even asked for, so Cancel stopped Open before its file dialog.
    EXPECT_TRUE(ui.openRequests.isEmpty());
    ASSERT_EQ(window().conSidePanel(), inspector);

    // Not saved: the inspector goes before the other clock comes in, and writes nothing there.
    ui.messages.clear();
    ui.buttonAnswers.enqueue(QStringLiteral("Don't Save"));
    ui.openAnswers.enqueue(file);
    open->trigger();
    // Just the panel's question is asked. The discarded edit never reached the clock, so there are
    // no unsaved changes in it to ask about.
    EXPECT_EQ(ui.messageTexts(), QStringList{question});
    EXPECT_EQ(window().conSidePanel(), nullptr);
    ASSERT_EQ(rows().count(), 1);
    EXPECT_EQ(rows().cellTag(0).toDouble(), 600.0);
    // An empty description shows that the discarded "Segment 0 edited" was not written to row 0 of
    // the clock just opened.
    EXPECT_TRUE(rows().cell(0, SegmentRow::Description).isEmpty());

    // Saved: the edit reaches its own clock first, whose unsaved-changes question follows.
    clickCard(0);
    inspector = window().conSidePanel();
    QTest::keyClick(inspector->txtDescription, Qt::Key_End);
    QTest::keyClicks(inspector->txtDescription, QStringLiteral("Kept"));
    ui.messages.clear();
    // The answers are used in order: the first goes to the panel's question, the second to the
    // clock's, which comes up because applying the edit has changed the clock.
    ui.buttonAnswers.enqueue(QStringLiteral("Update Segment Info"));
    ui.buttonAnswers.enqueue(QStringLiteral("No"));
    QTimer::singleShot(0, [] { // a properties dialog must not be reached; never wait on it
        if (dlgName::exists())
            dlgName::instance().reject();
    });
    window().tbMain1()->item(tbNew::tbNewClock)->trigger();
    // Runs the timer now if no dialog's event loop did, so it cannot fire during a later step.
    QCoreApplication::processEvents();
    EXPECT_EQ(ui.messageTexts(),
              (QStringList{question, "Are you sure you want to start a new clock before saving "
                                     "the current one?"}));
    EXPECT_EQ(rows().cell(0, SegmentRow::Description), "Kept");
    // New went no further, so the inspector stays, showing what it applied.
    ASSERT_EQ(window().conSidePanel(), inspector);
    EXPECT_FALSE(inspector->hasUnsavedChanges());
    EXPECT_EQ(inspector->lblUpdated->text(), "Updated Segment Entry");
}

TEST_F(SegmentListTest, TheInspectorStaysUntilNewOrOpenGoesAhead) {
    const QString question = "Do you want to save changes to this segment before closing?";
    const QString newQuestion =
        "Are you sure you want to start a new clock before saving the current one?";
    const QString openQuestion =
        "Are you sure you want to open a clock before saving the current one?";
    // `answers` are queued in the order the questions come, and `asked` is the full list of
    // messages expected. An edited panel adds its own question ahead of the clock's.
    struct Case {
        const char* name;
        int button;
        bool edited;
        QStringList answers, asked;
    };
    // After "Yes" the command goes on and is abandoned a step later: New in its properties dialog,
    // Open for want of a queued file. In both cases "Don't Save" must not have thrown the edit
    // away yet.
    const Case cases[] = {
        {"New answered No", tbNew::tbNewClock, false, {"No"}, {newQuestion}},
        {"Open answered No", tbNew::tbOpen, false, {"No"}, {openQuestion}},
        {"edits not saved, New answered No",
         tbNew::tbNewClock,
         true,
         {"Don't Save", "No"},
         {question, newQuestion}},
        {"edits not saved, Open answered No",
         tbNew::tbOpen,
         true,
         {"Don't Save", "No"},
         {question, openQuestion}},
        {"edits not saved, New's properties cancelled",
         tbNew::tbNewClock,
         true,
         {"Don't Save", "Yes"},
         {question, newQuestion}},
        {"edits not saved, no file chosen to open",
         tbNew::tbOpen,
         true,
         {"Don't Save", "Yes"},
         {question, openQuestion}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Makes the clock ask about unsaved changes even when the panel is clean, as the first two
        // cases need.
        ClockEdits::makeDirty(clock());
        clickCard(0);
        contInspector* inspector = window().conSidePanel();
        ASSERT_NE(inspector, nullptr);
        if (c.edited) {
            QTest::keyClick(inspector->txtDescription, Qt::Key_End);
            QTest::keyClicks(inspector->txtDescription, QStringLiteral(" edited"));
        }
        ui.messages.clear();
        for (const QString& answer : c.answers)
            ui.buttonAnswers.enqueue(answer);
        // Set before the trigger because the properties dialog would block inside it. In the cases
        // that never open the dialog, the callback finds none and does nothing.
        QTimer::singleShot(0, [] {
            if (dlgName::exists())
                dlgName::instance().reject();
        });
        window().tbMain1()->item(c.button)->trigger();
        QCoreApplication::processEvents();

        EXPECT_EQ(ui.messageTexts(), c.asked);
        ASSERT_EQ(window().conSidePanel(), inspector);
        EXPECT_EQ(inspector->txtDescription->text(), c.edited ? "Segment 0 edited" : "Segment 0");
        // The panel must look untouched, with its text, its unsaved state and its notice all as
        // they were before the command.
        EXPECT_EQ(inspector->hasUnsavedChanges(), c.edited);
        EXPECT_EQ(inspector->lblUpdated->text(), c.edited ? "Segment Data Changed" : "");
        EXPECT_EQ(rows().count(), 3);
        EXPECT_EQ(rows().cell(0, SegmentRow::Description), "Segment 0");
    }

    // Once New goes ahead, the inspector goes with the clock it belonged to.
    ui.buttonAnswers.enqueue(QStringLiteral("Don't Save"));
    // Carries on from the last case, which left an edited panel over a changed clock. Both
    // questions therefore come up again and need an answer each.
    ui.buttonAnswers.enqueue(QStringLiteral("Yes"));
    QTimer::singleShot(0, [] {
        if (!dlgName::exists())
            return;
        QDialog& properties = dlgName::instance();
        // Lets the dialog become active before the click on its OK button, so that the click
        // reaches a window that is ready.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&properties));
        QTest::mouseClick(properties.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        // If OK did not close the dialog, its event loop would keep the trigger below from
        // returning. Rejecting it lets the test go on and fail at the checks.
        if (dlgName::exists() && properties.isVisible()) // never wait on it
            properties.reject();
    });
    window().tbMain1()->item(tbNew::tbNewClock)->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(window().conSidePanel(), nullptr);
    EXPECT_EQ(rows().count(), 0);
}

TEST_F(SegmentListTest, TheCanvasNeverGetsANegativeWidth) {
    frmMain& w = window();
    // What the window has beyond its content area. Adding it to a wanted content size gives the
    // window size to ask for.
    const QSize chrome = w.size() - w.contentArea()->size();
    const auto resizeContent = [&](int width) {
        w.resize(QSize(width, w.contentArea()->height()) + chrome);
        QCoreApplication::processEvents();
        // A failed ASSERT in a lambda leaves just the lambda. The test itself runs on, so later
        // width failures may stem from this one.
        ASSERT_EQ(w.contentArea()->width(), width);
    };
    resizeContent(1280);
    const int canvas = canvasWidth(), frame = frameWidth();
    resizeContent(600);
    clickCard(0);
    ASSERT_NE(w.conSidePanel(), nullptr);
    // The plain sums would be 600 - 326 - 400 = -126 and 600 - 320 - 400 = -120, so both widths
    // have to stop at 0.
    EXPECT_EQ(canvasWidth(), 0);
    EXPECT_EQ(frameWidth(), 0);
    // Widening gives the canvas back exactly the room the inspector leaves.
    resizeContent(1280);
    // The width must be worked out from the content area afresh. Adding the 680 pixels of growth
    // to the clamped 0 would give 680 where 954 - 400 = 554 is right.
    EXPECT_EQ(canvasWidth(), canvas - 400);
    EXPECT_EQ(frameWidth(), frame - 400);
    resizeContent(600);
    EXPECT_GE(canvasWidth(), 0);
    EXPECT_GE(frameWidth(), 0);
    QTest::mousePress(w.conSidePanel()->lblClose, Qt::LeftButton);
    // Closing while narrow gives 600 - 326 = 274. Adding 400 back to a clamped 0 would give 400.
    EXPECT_EQ(canvasWidth(), 600 - 326);
    resizeContent(1280);
    EXPECT_EQ(canvasWidth(), 1280 - 326);
}

TEST_F(SegmentListTest, ADroppedCardMovesItsRowAndTheTimesFollow) {
    // Gives the clock a file name and a saved state, so that the mark in the title below can come
    // only from the drop.
    clock().markSaved(QStringLiteral("a.clock"));
    const std::vector<SegmentRow> before = rows().allRows();
    dragCard(0, 2);
    ASSERT_EQ(rows().count(), 3);
    EXPECT_EQ(rows().row(2)[SegmentRow::Description], "Segment 0");
    EXPECT_EQ(rows().row(0)[SegmentRow::Description], "Segment 1");
    EXPECT_EQ(window().lbClock()->selectedRow(), 2);
    EXPECT_EQ(clock().title(), "Quarnix - a.clock:*");
    EXPECT_TRUE(window().tmrEdit()->isSingleShot());
    // The start times follow once the timer has run, after the move.
    EXPECT_EQ(rows().cell(2, SegmentRow::StartTime), "00:00");
    // Waiting runs the event loop so the timer can fire. The order is then 0, 60 and 185 seconds,
    // so the last row starts at 0 + 60 = 60 seconds, shown as 01:00.
    EXPECT_TRUE(QTest::qWaitFor([] { return rows().cell(2, SegmentRow::StartTime) == "01:00"; }));
    EXPECT_EQ(rows().cell(1, SegmentRow::StartTime), "00:00");

    // A second reorder leaves the title alone; a drop on its own place changes nothing.
    dragCard(2, 0);
    EXPECT_EQ(rows().row(0)[SegmentRow::Description], "Segment 0");
    EXPECT_EQ(clock().title(), "Quarnix - a.clock:*");
    // The row came back carrying 01:00, so this waits for the second recalculation. Without it,
    // that change could land after the snapshot below.
    EXPECT_TRUE(QTest::qWaitFor([] { return rows().cell(0, SegmentRow::StartTime) == "00:00"; }));
    clock().markSaved(QStringLiteral("a.clock"));
    const std::vector<SegmentRow> settled = rows().allRows();
    dragCard(1, 1);
    EXPECT_EQ(rows().allRows(), settled);
    EXPECT_FALSE(clock().isDirty());
    // An idle timer shows that dropping a card on itself did not even schedule a recalculation of
    // the start times.
    EXPECT_FALSE(window().tmrEdit()->isActive());
}

} // namespace
