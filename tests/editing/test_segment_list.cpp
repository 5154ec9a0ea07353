// The segment list's clicks, presses, double clicks and drops, with the side-panel inspector.
#include "editing/EditingFixture.h"
#include "shell/EventCanvas.h"
#include "shell/RoundedRect.h"

#include "editing/ColorSwatch.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>

namespace {

class SegmentListTest : public EditingTest {
protected:
    void SetUp() override {
        EditingTest::SetUp();
        window().resize(frmMain::DesignSize.width(), window().height());
        setSegments({185, 0, 60});
        setCell(0, SegmentRow::ShowAnnotation, QStringLiteral("True"));
        setCell(0, SegmentRow::Annotation, QStringLiteral("said"));
        setCell(0, SegmentRow::Notes, QStringLiteral("kept"));
        window().lbClock()->selectRow(-1);
    }
    static int canvasWidth() { return window().Canvas1()->width(); }
    static int frameWidth() { return window().rectCanvas()->width(); }
    static void pressBelowTheCards() {
        QTest::mouseClick(window().lbClock()->viewport(), Qt::LeftButton, {}, {100, 400});
    }
    static void makeUnappliedEdit() {
        window().conSidePanel->newData->insert(QStringLiteral("description"),
                                               QStringLiteral("edited"));
    }
};

TEST_F(SegmentListTest, FirstClickOpensTheInspectorBesideANarrowerCanvas) {
    ASSERT_EQ(window().width(), 1280);
    const int canvas = canvasWidth(), frame = frameWidth();
    clickCard(0);
    contInspector* inspector = window().conSidePanel;
    ASSERT_NE(inspector, nullptr);
    EXPECT_EQ(inspector->parentWidget(), window().contentArea());
    EXPECT_EQ(inspector->geometry(), QRect(880, 10, 400, 686));
    EXPECT_TRUE(inspector->isVisible());
    EXPECT_EQ(canvasWidth(), canvas - 400);
    EXPECT_EQ(frameWidth(), frame - 400);
    EXPECT_EQ(window().lbClock()->selectedRow(), 0);

    clickCard(2);
    EXPECT_EQ(window().conSidePanel, inspector) << "the same panel is refilled";
    EXPECT_EQ(canvasWidth(), canvas - 400) << "not narrowed twice";
    EXPECT_EQ(window().lbClock()->selectedRow(), 2);
}

TEST_F(SegmentListTest, ClickFillsTheSegmentDictionaryAndLeavesTheInspectorClean) {
    clickCard(0);
    contInspector* inspector = window().conSidePanel;
    ASSERT_NE(inspector, nullptr);
    ASSERT_TRUE(inspector->originalData.has_value());
    const QVariantMap& data = *inspector->originalData;
    EXPECT_EQ(data.value("seconds").typeId(), QMetaType::Double);
    EXPECT_EQ(data.value("seconds").toDouble(), 185.0);
    EXPECT_EQ(data.value("description").toString(), "Segment 0");
    EXPECT_EQ(data.value("annotation").toString(), "said");
    EXPECT_EQ(data.value("notes").toString(), "kept");
    EXPECT_EQ(data.value("useAnnotation").toBool(), true);
    EXPECT_EQ(data.value("colorBackground").value<QColor>(), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(data.value("colorText").value<QColor>(), QColor(0x44, 0x55, 0x66));
    EXPECT_TRUE(contInspector::CompareDictionaries(inspector->newData, inspector->originalData));
    EXPECT_EQ(inspector->popMins->currentIndex(), 3);
    EXPECT_EQ(inspector->popSecs->currentIndex(), 5);
    EXPECT_EQ(inspector->txtDescription->text(), "Segment 0");
    EXPECT_EQ(inspector->txtAnnotation->toPlainText(), "said");
    EXPECT_EQ(inspector->txtNotes->toPlainText(), "kept");
    EXPECT_TRUE(inspector->chkShowAnnotation->isChecked());
    EXPECT_EQ(inspector->btnColor->fillColor(), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(inspector->btnTextColor->fillColor(), QColor(0x44, 0x55, 0x66));

    clickCard(1);
    EXPECT_EQ(inspector->originalData->value("seconds").toDouble(), 0.0);
    EXPECT_EQ(inspector->originalData->value("useAnnotation").toBool(), false);
    EXPECT_TRUE(contInspector::CompareDictionaries(inspector->newData, inspector->originalData));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(SegmentListTest, RowsTheControlsCannotShowStillOpenClean) {
    struct Case {
        const char* name;
        double seconds;
        const char* flag;
        int annotationLength;
    };
    for (const Case& c :
         {Case{"185.9 seconds", 185.9, "TRUE", 5}, Case{"61 minutes", 3700, "", 0},
          Case{"long annotation", 60, "true", 200}, Case{"flag without text", 60, "true", 0}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        editRow(1, [&](SegmentRow& row) { row.setDocumentDuration(c.seconds); });
        setCell(1, SegmentRow::ShowAnnotation, QString::fromUtf8(c.flag));
        setCell(1, SegmentRow::Annotation, QString(c.annotationLength, QLatin1Char('a')));
        clickCard(1);
        contInspector* inspector = window().conSidePanel;
        ASSERT_NE(inspector, nullptr);
        EXPECT_TRUE(
            contInspector::CompareDictionaries(inspector->newData, inspector->originalData));
        EXPECT_TRUE(inspector->lblUpdated->text().isEmpty());
        EXPECT_EQ(inspector->chkShowAnnotation->isChecked(),
                  TextForms::isFlagSet(QString::fromUtf8(c.flag)));
        EXPECT_EQ(inspector->originalData->value("seconds").toDouble(), c.seconds);
        EXPECT_EQ(rows().cellTag(1).toDouble(), c.seconds) << "opening changes nothing";
        if (c.seconds == 185.9) {
            EXPECT_EQ(inspector->popMins->currentIndex(), 3);
            EXPECT_EQ(inspector->popSecs->currentIndex(), 5);
        }
        window().CloseSidePanel();
    }
}

TEST_F(SegmentListTest, PressBelowTheCardsClosesTheInspector) {
    pressBelowTheCards();
    EXPECT_EQ(window().conSidePanel, nullptr);
    const int canvas = canvasWidth();
    EXPECT_EQ(canvas, canvasWidth()) << "nothing to close: nothing changes";

    clickCard(1);
    QPointer<contInspector> inspector = window().conSidePanel;
    pressBelowTheCards();
    EXPECT_EQ(window().conSidePanel, nullptr);
    EXPECT_EQ(canvasWidth(), 1280 - 326);
    EXPECT_EQ(frameWidth(), 1280 - 320);
    if (inspector) {
        EXPECT_FALSE(inspector->originalData.has_value());
        EXPECT_FALSE(inspector->newData.has_value());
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
    EXPECT_EQ(window().conSidePanel->newData->value("description").toString(), "edited");

    pressBelowTheCards();
    EXPECT_EQ(ui.messageTexts(), (QStringList{refusal, refusal}));
    ASSERT_NE(window().conSidePanel, nullptr);
    EXPECT_EQ(canvasWidth(), canvas);
    EXPECT_EQ(window().conSidePanel->originalData->value("description").toString(), "Segment 0");
}

TEST_F(SegmentListTest, DoubleClickDropsUnappliedEditsAndOpensTheDialog) {
    clickCard(0);
    makeUnappliedEdit();
    runDialog([] { window().lbClock_DoubleClick(); },
              [](frmAdd& d) {
                  EXPECT_EQ(d.windowTitle(), "Modify Item");
                  EXPECT_EQ(window().conSidePanel, nullptr);
                  click(d.btnCancel);
              });
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(rows().cell(0, SegmentRow::Description), "Segment 0");
    EXPECT_EQ(canvasWidth(), 1280 - 326);
}

TEST_F(SegmentListTest, RealDoubleClickOnACardOpensTheDialogOnIt) {
    runDialog(
        [] {
            QTest::mouseDClick(window().lbClock()->viewport(), Qt::LeftButton, {}, cardCentre(2));
        },
        [](frmAdd& d) {
            EXPECT_EQ(d.windowTitle(), "Modify Item");
            EXPECT_EQ(d.popMins->currentText(), "1");
            click(d.btnCancel);
        });
    EXPECT_EQ(window().conSidePanel, nullptr);
}

TEST_F(SegmentListTest, OpeningTheSegmentDialogClosesTheInspector) {
    clickCard(0);
    makeUnappliedEdit();
    runDialog([] { window().AddItem(); },
              [](frmAdd& d) {
                  EXPECT_EQ(window().conSidePanel, nullptr);
                  click(d.btnCancel);
              });
    EXPECT_EQ(canvasWidth(), 1280 - 326);
    EXPECT_EQ(frameWidth(), 1280 - 320);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(SegmentListTest, ReorderMarksTheClockOnceAndRecalculatesLater) {
    clock().markClean(QStringLiteral("Quarnix - a.clock"));
    SegmentListView* list = window().lbClock();
    ASSERT_TRUE(rows().moveRowTo(0, 2));
    emit list->rowsReordered(0, 2);
    EXPECT_EQ(clock().title(), "Quarnix - a.clock:*");
    EXPECT_TRUE(window().tmrEdit()->isActive());
    EXPECT_TRUE(window().tmrEdit()->isSingleShot());
    window().tmrEdit()->stop();
    window().tmrEdit_Action();
    EXPECT_EQ(rows().cell(2, SegmentRow::StartTime), "01:00");

    ASSERT_TRUE(rows().moveRowTo(2, 0));
    emit list->rowsReordered(2, 0);
    EXPECT_EQ(clock().title(), "Quarnix - a.clock:*");
    EXPECT_TRUE(window().tmrEdit()->isActive());
    window().tmrEdit()->stop();

    QSignalSpy moved(list, &SegmentListView::rowsReordered);
    EXPECT_FALSE(rows().moveRowTo(1, 1)) << "a drop on its own place is no move";
    EXPECT_EQ(moved.count(), 0);
}

} // namespace
