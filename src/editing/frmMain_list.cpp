// The main window's segment list: how its cells are painted and what its clicks do.
#include "document/TextForms.h"
#include "editing/ColorSwatch.h"
#include "editing/SegmentCard.h"
#include "editing/SegmentListView.h"
#include "editing/contInspector.h"
#include "shell/Appearance.h"
#include "shell/EventCanvas.h"
#include "shell/ImageResources.h"
#include "shell/RoundedRect.h"
#include "shell/UiServices.h"
#include "shell/frmMain.h"
#include "shell/modClock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

namespace {

const QString UnsavedSidePanelMessage =
    QStringLiteral("You have unsaved changes on the side panel. Please update or cancel them");

// True (after telling the user) while the inspector holds changes not yet applied.
bool refusedForUnsavedChanges(const contInspector* inspector) {
    // Without an inspector nothing can be unsaved, so callers may pass a null pointer.
    if (!inspector ||
        contInspector::CompareDictionaries(inspector->newData, inspector->originalData))
        return false;
    UiServices::instance().inform(UnsavedSidePanelMessage);
    return true;
}

// The keys match those of the inspector's own dictionaries. The flag and the colours are converted
// from the cells' text, so they compare with what the controls deliver.
QVariantMap segmentDictionary(const SegmentTable& rows, int row) {
    QVariantMap entries;
    entries.insert(QStringLiteral("seconds"), rows.cellTag(row).toDouble());
    entries.insert(QStringLiteral("description"), rows.cell(row, SegmentRow::Description));
    entries.insert(QStringLiteral("annotation"), rows.cell(row, SegmentRow::Annotation));
    entries.insert(QStringLiteral("notes"), rows.cell(row, SegmentRow::Notes));
    entries.insert(QStringLiteral("useAnnotation"),
                   TextForms::isFlagSet(rows.cell(row, SegmentRow::ShowAnnotation)));
    entries.insert(QStringLiteral("colorBackground"),
                   TextForms::colorFromText(rows.cell(row, SegmentRow::Color)));
    entries.insert(QStringLiteral("colorText"),
                   TextForms::colorFromText(rows.cell(row, SegmentRow::TextColor)));
    return entries;
}

// Sets the inspector's controls from the row; each control's change handler then writes the
// same value into newData.
void fillControls(contInspector& inspector, const SegmentTable& rows, int row) {
    // A negative length counts as 0.
    const qint64 seconds = std::max<qint64>(0, TextForms::toInt64(rows.cellTag(row).toDouble()));
    // The popup index is the value itself, and minutes stop at 60: 185 seconds show as 3 and 5,
    // while 7325 seconds, which are 122 minutes and 5 seconds, show as 60 and 5.
    inspector.popMins->setCurrentIndex(static_cast<int>(std::min<qint64>(seconds / 60, 60)));
    inspector.popSecs->setCurrentIndex(static_cast<int>(seconds % 60));
    inspector.txtDescription->setText(rows.cell(row, SegmentRow::Description));
    inspector.txtAnnotation->setPlainText(rows.cell(row, SegmentRow::Annotation));
    inspector.txtNotes->setPlainText(rows.cell(row, SegmentRow::Notes));
    // After the annotation, whose change handler ticks or clears the box.
    inspector.chkShowAnnotation->setChecked(
        TextForms::isFlagSet(rows.cell(row, SegmentRow::ShowAnnotation)));
    inspector.btnColor->setFillColor(TextForms::colorFromText(rows.cell(row, SegmentRow::Color)));
    inspector.btnTextColor->setFillColor(
        TextForms::colorFromText(rows.cell(row, SegmentRow::TextColor)));
}

// Sets a control's width; the window keeps it through later resizes.
void setControlWidth(QWidget* control, int width) {
    // Starts from the present geometry, so the left edge, top and height stay and only the right
    // edge moves.
    QRect place = control->geometry();
    place.setWidth(width);
    frmMain::instance().setControlGeometry(control, place);
}

} // namespace

bool frmMain::lbClock_CellBackgroundPaint(QPainter& g, QSize cell, int row, int column) {
    // The pictures are fetched for the list's own pixel ratio, so they fit the screen it is on.
    const qreal ratio = lbClock_->devicePixelRatioF();
    const SegmentCard::Pictures pictures{
        ImageResources::picture(QStringLiteral("pic_lines"), ratio),
        ImageResources::picture(QStringLiteral("img_annotation"), ratio),
        ImageResources::picture(QStringLiteral("img_notes"), ratio)};
    const int rowCount = state.rows.count();
    const SegmentCard::Cell where{
        cell, row, column, rowCount, lbClock_->selectedRow() == row, Appearance::isDarkMode()};
    static const SegmentRow noRow;
    // The list can ask for rows below the last segment, and those are painted from an empty row.
    // With 3 segments, rows 0 to 2 come from the table and row 3 does not.
    SegmentCard::paintCell(g, where, row < rowCount ? state.rows.row(row) : noRow, pictures);
    return true;
}

// The callbacks capture this window, so the list may call them only while the window exists.
void frmMain::wireListEvents() {
    lbClock_->onMouseDown = [this](int x, int y) {
        return lbClock_MouseDown(x, y);
    };
    lbClock_->onCellClick = [this](int row, int column, int x, int y) {
        return lbClock_CellClick(row, column, x, y);
    };
    lbClock_->onDoubleClick = [this] {
        lbClock_DoubleClick();
    };
}

bool frmMain::lbClock_CellClick(int row, int, int, int) {
    // Tested before anything else, so unapplied edits hold the inspector on its row even when that
    // same row is clicked again.
    if (refusedForUnsavedChanges(conSidePanel))
        return true;
    if (row < 0 || row >= state.rows.count())
        return false;

    // Only the first click builds the panel; later ones refill it. The canvas and its rectangle
    // are therefore narrowed once per opening and not at every click.
    if (!conSidePanel) {
        auto* inspector = new contInspector();
        conSidePanel = inspector;
        // Reparenting hides a widget, so show() has to come after it. The parent also takes
        // ownership.
        inspector->setParent(centralWidget());
        inspector->resize(contInspector::DesignSize);
        // Sets the panel against the window's right edge: a window 1200 wide and a panel 400 wide
        // give x = 800.
        inspector->move(width() - inspector->width(), 10);
        inspector->show();
        inspector->raise();
        inspector->newData = QVariantMap{};
        inspector->originalData = QVariantMap{};
        // The canvas and the rectangle around it give up exactly the width the panel takes.
        setControlWidth(Canvas1_, Canvas1_->width() - inspector->width());
        setControlWidth(rectCanvas_, rectCanvas_->width() - inspector->width());
    }

    contInspector& inspector = *conSidePanel;
    if (!inspector.originalData)
        inspector.originalData = QVariantMap{};
    // The same seven keys are written for every row, so each value of the row shown before is
    // replaced.
    const QVariantMap entries = segmentDictionary(state.rows, row);
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry)
        inspector.originalData->insert(entry.key(), entry.value());
    // Must precede fillControls: the change handlers write into newData while the controls are
    // set, and originalData stays as the baseline to compare with.
    inspector.newData = QVariantMap(*inspector.originalData);
    fillControls(inspector, state.rows, row);
    // Rows the controls cannot show as they are (longer than 60:59, texts over their limit)
    // still open clean: opening the inspector changes nothing.
    if (!contInspector::CompareDictionaries(inspector.newData, inspector.originalData)) {
        // For a row of 7325 seconds the popups can show only 60:05, so filling leaves 3605 in
        // newData. Copying the baseline back restores 7325, and the notice left by the handlers is
        // cleared.
        inspector.newData = QVariantMap(*inspector.originalData);
        inspector.lblUpdated->clear();
    }

    modClock::SendToLog(QStringLiteral("Row Selected is ") + QString::number(row));
    return false;
}

void frmMain::CloseSidePanel() {
    // A guarded pointer, because Close() may end the inspector; it then reads as null and the
    // dictionaries below are left alone.
    QPointer<contInspector> inspector = conSidePanel;
    if (!inspector) {
        conSidePanel = nullptr;
        return;
    }
    inspector->Close();
    // Worked out from the window's present width instead of adding the panel's width back, so a
    // resize while the panel was open is allowed for. A window 1200 wide gives 874 and 880.
    setControlWidth(Canvas1_, width() - 326);
    setControlWidth(rectCanvas_, width() - 320);
    if (inspector) {
        inspector->originalData.reset();
        inspector->newData.reset();
    }
    // Forgetting the panel makes the next click on a row build a new one.
    conSidePanel = nullptr;
}

// The row to edit is not passed on: EditItem reads the list's selection itself. The inspector goes
// first, so the segment is not open in two places.
void frmMain::lbClock_DoubleClick() {
    if (conSidePanel)
        CloseSidePanel();
    EditItem();
}

bool frmMain::lbClock_MouseDown(int x, int y) {
    // A press on a row is left to lbClock_CellClick; only the empty area below the rows closes the
    // inspector.
    if (lbClock_->rowAtPoint(QPoint(x, y)) != -1)
        return false;
    if (conSidePanel) {
        // With unapplied edits the panel stays open and keeps them.
        if (refusedForUnsavedChanges(conSidePanel))
            return true;
        CloseSidePanel();
    }
    modClock::SendToLog(QStringLiteral("Empty Row"));
    return false;
}
