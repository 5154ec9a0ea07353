/*
 * Runs the modal dialog that adds, inserts or modifies one segment of the clock. The constructor
 * builds the controls, connects their handlers and only then loads the row to modify, so loading
 * runs the same handlers as typing does. What the user enters stays in the controls until OK
 * gathers it into a row and hands that to the clock, which may refuse it and so leave the dialog
 * open. OK, Cancel and reject() release the shared colour panel before the dialog ends.
 */
#include "editing/frmAdd.h"

#include "document/ClockState.h"
#include "document/modClock.h"
#include "editing/ColorSwatch.h"
#include "editing/myNSColorPanel.h"
#include "ui-kit/DialogParts.h"
#include "ui-kit/TextColours.h"
#include "ui-kit/TextFit.h"
#include "ui-kit/UiServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
const QColor DesignBackground(0xFF, 0xFF, 0xFF);
// The two swatches start with these colours, and a new segment keeps them unless the user picks
// others.
const QColor DesignText(0x05, 0x05, 0x04);
// Shown until a popup first changes. The popups are filled before their handlers are connected, so
// this text has to agree with the values they start with.
const QString DesignDuration = QStringLiteral("Duration: 03:00");

} // namespace

using DialogParts::makeButton;
using DialogParts::makeLabel;

// Blocks until the dialog closes. The result is true only through accept() in btnOK_Action; a
// refused segment does not end exec() at all.
bool frmAdd::ShowModal(ClockState& clock, bool allowOverScheduling, Mode mode, int row,
                       QWidget* parent) {
    return instanceFor(clock, allowOverScheduling, mode, row, parent).exec() == QDialog::Accepted;
}

frmAdd::frmAdd(ClockState& clock, bool allowOverScheduling, Mode mode, int row, QWidget* parent)
    : QDialog(parent), clock(clock), allowOverScheduling(allowOverScheduling), editMode(mode),
      editRow(row) {
    DialogParts::setUpFixedDialog(this, "frmAdd", QStringLiteral("Add Item"), DesignSize);
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    // Blocks the main window only, so the colour panel beside it still takes input.
    setWindowModality(Qt::WindowModal);
    // The order matters: Event_Open fills the controls through fields, which CreateControls sets
    // near its end, and the text fitting measures the finished labels last.
    CreateControls();
    Event_Open();
    // In the fonts of this system every label and control shows its whole text.
    setFixedSize(
        TextFit(this, {Label1, Label2, Label3, Label5, Label6, Label7}, {txtDuration}).apply());
}

frmAdd::~frmAdd() = default;

void frmAdd::CreateControls() {
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    btnOK = makeButton(this, "btnOK", QStringLiteral("&OK"), {274, 411, 80, 20});
    btnOK->setDefault(true);
    btnCancel = makeButton(this, "btnCancel", QStringLiteral("&Cancel"), {182, 411, 80, 20});
    Label1 = makeLabel(this, "Label1", QStringLiteral("Minutes:"), {13, 14, 78, 20}, right);
    Label2 = makeLabel(this, "Label2", QStringLiteral("Description:"), {13, 79, 78, 20}, right);
    Label3 = makeLabel(this, "Label3", QStringLiteral("Color:"), {43, 46, 48, 20}, right);

    txtDescription = new TextField(this);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    txtDescription->setGeometry(103, 79, 244, 22);

    btnColor =
        SegmentControls::makeSwatch(this, "btnColor", {103, 46, 67, 22}, DesignBackground,
                                    QStringLiteral("Click here to change the segment color"));

    popMins = SegmentControls::makeMinutesPopup(this, {103, 12, 50, 20});
    popSecs = SegmentControls::makeSecondsPopup(this, {170, 12, 50, 20});

    Label4 = makeLabel(this, "Label4", QStringLiteral(":"), {159, 14, 4, 20});
    QFont bold = Label4->font();
    bold.setBold(true);
    Label4->setFont(bold);
    Label5 = makeLabel(this, "Label5", QStringLiteral("Annotation:"), {13, 145, 78, 20}, right);

    txtAnnotation = SegmentControls::makeTextArea(this, "txtAnnotation", {103, 145, 244, 80},
                                                  SegmentControls::AnnotationTip);

    chkShowAnnotation = new QCheckBox(QStringLiteral("&Show Annotation"), this);
    chkShowAnnotation->setObjectName(QStringLiteral("chkShowAnnotation"));
    chkShowAnnotation->setGeometry(103, 237, 244, 20);
    chkShowAnnotation->setToolTip(
        QStringLiteral("If checked will show the annotation on the PDF output."));

    txtDuration = makeLabel(this, "txtDuration", DesignDuration, {103, 379, 244, 20});
    btnTextColor = SegmentControls::makeSwatch(
        this, "btnTextColor", {103, 111, 67, 22}, DesignText,
        QStringLiteral("Click here to change the description text color"));
    Label6 = makeLabel(this, "Label6", QStringLiteral("Text Color:"), {20, 111, 71, 20}, right);
    Label7 = makeLabel(this, "Label7", QStringLiteral("Notes:"), {13, 269, 78, 20}, right);
    Label7->setToolTip(QStringLiteral("Note are not shown on any clocks."));
    txtNotes = SegmentControls::makeTextArea(
        this, "txtNotes", {103, 269, 244, 98},
        QStringLiteral("Enter text to add a note to this entry. These are not "
                       "shown on the clock nor printed. Just for reference "
                       "only. "));

    // Needs the seven labels, both popups and the duration line, so it comes after all of them are
    // built.
    followLook();

    // Each call places its second control right after its first, so the pairs must stay in chain
    // order. The chain follows the layout from top to bottom; without it the tab key would follow
    // the order of creation, which begins with the buttons.
    QWidget::setTabOrder(popMins, popSecs);
    QWidget::setTabOrder(popSecs, btnColor);
    QWidget::setTabOrder(btnColor, txtDescription);
    QWidget::setTabOrder(txtDescription, btnTextColor);
    QWidget::setTabOrder(btnTextColor, txtAnnotation);
    QWidget::setTabOrder(txtAnnotation, chkShowAnnotation);
    QWidget::setTabOrder(chkShowAnnotation, txtNotes);
    QWidget::setTabOrder(txtNotes, btnCancel);
    QWidget::setTabOrder(btnCancel, btnOK);
    popMins->setFocus();
    // Takes the pointers as they are now, so every control named here must already exist.
    // Event_Open and btnOK_Action read and write the segment through it.
    fields = SegmentFields(popMins, popSecs, txtDescription, txtAnnotation, txtNotes,
                           chkShowAnnotation, btnColor, btnTextColor);

    connect(btnOK, &QPushButton::clicked, this, &frmAdd::btnOK_Action);
    connect(btnCancel, &QPushButton::clicked, this, &frmAdd::btnCancel_Action);
    connect(btnColor, &ColorSwatch::pressed, this, &frmAdd::btnColor_MouseDown);
    connect(btnTextColor, &ColorSwatch::pressed, this, &frmAdd::btnTextColor_MouseDown);
    connect(popMins, &QComboBox::currentIndexChanged, this, &frmAdd::popMins_Change);
    connect(popSecs, &QComboBox::currentIndexChanged, this, &frmAdd::popSecs_Change);
    connect(txtAnnotation, &QPlainTextEdit::textChanged, this, &frmAdd::txtAnnotation_TextChange);
}

void frmAdd::followLook() {
    // Label7 is the last label built, and the popups and the duration line come before it, so this
    // one test covers everything used below.
    if (!Label7) // still being built
        return;
    for (QLabel* label : {Label1, Label2, Label3, Label4, Label5, Label6, Label7})
        TextColours::setColour(label, QPalette::WindowText, SegmentControls::labelText());
    SegmentControls::colourDuration(txtDuration, popMins, popSecs);
}

// The label colours were set one by one, so they are set again here when the palette or theme
// changes.
void frmAdd::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ThemeChange)
        followLook();
}

// Add and Insert leave the controls at their starting values; only Modify loads a row.
void frmAdd::Event_Open() {
    modClock::SendToLog(QStringLiteral("frmAdd Open fired"));
    switch (editMode) {
    case Mode::Add:
        setWindowTitle(QStringLiteral("Add Item"));
        break;
    case Mode::Insert:
        setWindowTitle(QStringLiteral("Insert Item"));
        break;
    case Mode::Modify:
        setWindowTitle(QStringLiteral("Modify Item"));
        // With a row that does not exist the controls stay as built, and OK later ends the dialog
        // as Cancel does.
        if (modifiedRow() >= 0)
            fields.show(clock.rows().row(modifiedRow()));
        break;
    }
}

// Checked against the clock's present row count at each call: with 5 rows, row 4 gives 4 and row 5
// gives -1. Add and Insert give -1 too, so a result of 0 or more also proves Modify mode.
int frmAdd::modifiedRow() const {
    const bool exists = editMode == Mode::Modify && editRow >= 0 && editRow < clock.rows().count();
    return exists ? editRow : -1;
}

// The line is rewritten from both popups whichever of them changed. This also runs while a row is
// being loaded.
void frmAdd::popMins_Change() {
    SegmentControls::showDuration(txtDuration, popMins, popSecs);
}

void frmAdd::popSecs_Change() {
    SegmentControls::showDuration(txtDuration, popMins, popSecs);
}

// The pressed swatch gets the thick border, the other one goes back to the thin one, and later
// picks go to the pressed swatch. The clock hears of a colour only through OK.
bool frmAdd::btnColor_MouseDown() {
    myNSColorPanel::shared()->takeSwatchPress(btnColor, btnTextColor,
                                              myNSColorPanel::DialogBackground);
    return false;
}

bool frmAdd::btnTextColor_MouseDown() {
    myNSColorPanel::shared()->takeSwatchPress(btnTextColor, btnColor, myNSColorPanel::DialogText);
    return false;
}

// Any text ticks the box, even a single space, and an empty annotation clears it, overriding what
// the user set before. Code that loads a segment must therefore set the box after the annotation.
void frmAdd::txtAnnotation_TextChange() {
    chkShowAnnotation->setChecked(!txtAnnotation->toPlainText().isEmpty());
}

void frmAdd::btnOK_Action() {
    const int modified = modifiedRow();
    if (editMode == Mode::Modify && modified < 0) { // the commands modify only an existing row
        btnCancel_Action();
        return;
    }
    // A modified row keeps a length the popups cannot show until the popups are moved.
    const SegmentRow base = modified >= 0 ? clock.rows().row(modified) : SegmentRow();
    // The row is built apart from the clock, on a copy of the old row or on an empty one, so
    // nothing is written before the clock has been asked.
    const SegmentRow segment = fields.edited(base);
    const ClockState::Refusal refusal =
        modified >= 0              ? clock.replaceSegment(modified, segment, allowOverScheduling)
        : editMode == Mode::Insert ? clock.insertSegment(editRow, segment, allowOverScheduling)
                                   : clock.addSegment(segment, allowOverScheduling);
    // A refusal carries the message for the user. The dialog stays open with its entries, so they
    // can be corrected and tried again.
    if (refusal) {
        UiServices::instance().inform(*refusal);
        return;
    }

    // Comes before accept(), so the colour panel is closed by the time exec() returns to the
    // caller.
    releaseSwatches();
    accept();
}

void frmAdd::btnCancel_Action() {
    releaseSwatches();
    // The base class must be named: an unqualified call would reach this class's reject(), which
    // calls this method again without end.
    QDialog::reject();
}

// Closing the panel also makes it forget its target swatch; if no panel was ever built, the call
// does nothing. The borders are then reset by hand, because closing the panel does not touch them.
void frmAdd::releaseSwatches() {
    myNSColorPanel::closeShared();
    btnColor->setBorderWidth(1);
    btnTextColor->setBorderWidth(1);
}

void frmAdd::reject() {
    btnCancel_Action();
}
