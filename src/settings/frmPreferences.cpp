/*
 * Shows the application's preferences and a clock's default fonts, and writes them back when OK is
 * pressed. The constructor creates the controls, then the label fitting, then loads the stored
 * values, and each step relies on the one before. While the window is open, edits live in the
 * controls and in two working fonts, so Cancel has nothing to undo. OK moves them into the clock
 * and the shared Preferences values before asking for these to be saved. The reset button stands
 * apart: it emits a signal at once and leaves the window open.
 */
#include "settings/frmPreferences.h"

#include "document/ClockState.h"
#include "document/modClock.h"
#include "preferences/Preferences.h"
#include "settings/dlgFont.h"
#include "ui-kit/DialogParts.h"
#include "ui-kit/SegmentedControl.h"
#include "ui-kit/TextFit.h"
#include "ui-kit/UiServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <algorithm>

namespace {
const QString Brand = QStringLiteral("FernLark");
const QString Product = QStringLiteral("Quarnix");

// The popup is a child of parent, which deletes it, and place is in the parent's coordinates.
QComboBox* makePopup(QWidget* parent, const char* name, const QStringList& items,
                     const QRect& place, const QString& tip) {
    auto* popup = new QComboBox(parent);
    popup->setObjectName(QLatin1String(name));
    popup->setGeometry(place);
    popup->addItems(items);
    popup->setCurrentIndex(0);
    popup->setToolTip(tip);
    return popup;
}

// A stored value the popup does not offer (the store was edited by hand) shows the first row.
void selectRow(QComboBox* popup, qint64 row) {
    // The range is tested on the 64-bit value before the cast, so a huge number cannot wrap into a
    // valid row. With three rows, 0 to 2 are selected as they are, while -1 and 3 both give row 0.
    popup->setCurrentIndex(row >= 0 && row < popup->count() ? static_cast<int>(row) : 0);
}

} // namespace

using DialogParts::makeButton;
using DialogParts::makeLabel;

// Keeps a reference to the clock, which must outlive the window.
frmPreferences::frmPreferences(ClockState& clock, QWidget* parent) : QDialog(parent), clock(clock) {
    DialogParts::setUpFixedDialog(this, "frmPreferences", QStringLiteral("Preferences"),
                                  DesignSize);
    CreateControls();
    // Made before Event_Open, which already calls showFonts() and so needs it, and after
    // CreateControls, which creates the labels listed here.
    textFit = std::make_unique<TextFit>(
        this, QList<QLabel*>{Label1, Label2, Label3, Label4, Label5, Label6, Label7},
        QList<QLabel*>{txtRadius, lblClockFont, lblAnnotationFont});
    Event_Open();
}

frmPreferences::~frmPreferences() = default;

void frmPreferences::CreateControls() {
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    Label1 = makeLabel(this, "Label1", QStringLiteral("PDF Page Size:"), {44, 15, 100, 20}, right);
    // The row number itself is what gets stored: US Letter is 0 and A3 is 3. Reordering the rows
    // or inserting one would change the meaning of values already saved; the update popup below
    // works the same way.
    cbPaperSize = makePopup(this, "cbPaperSize",
                            {QStringLiteral("US Letter"), QStringLiteral("US Tabloid"),
                             QStringLiteral("A4"), QStringLiteral("A3")},
                            {156, 14, 142, 20},
                            QStringLiteral("Pick the default paper size for the PDF creation."));

    Label2 =
        makeLabel(this, "Label2", QStringLiteral("Check for Updates:"), {20, 46, 124, 20}, right);
    cbUpdates = makePopup(
        this, "cbUpdates",
        {QStringLiteral("On Startup"), QStringLiteral("Weekly"), QStringLiteral("Manual")},
        {156, 46, 142, 20}, QStringLiteral("Determine when to check for Updates"));

    btnOK = makeButton(this, "btnOK", QStringLiteral("OK"), {334, 267, 80, 22});
    btnOK->setDefault(true);
    btnCancel = makeButton(this, "btnCancel", QStringLiteral("Cancel"), {242, 267, 80, 22});
    btnReset = makeButton(this, "btnReset", QStringLiteral("Reset Windows"), {80, 268, 124, 20});

    Label3 =
        makeLabel(this, "Label3", QStringLiteral("PDF Text Radius:"), {20, 110, 124, 20}, right);
    slRadius = new QSlider(Qt::Horizontal, this);
    slRadius->setObjectName(QStringLiteral("slRadius"));
    slRadius->setGeometry(162, 110, 226, 23);
    slRadius->setRange(SmallestRadius, LargestRadius);
    slRadius->setSingleStep(1);
    slRadius->setPageStep(20);
    // Reports values during a drag, not just on release, so the number beside the slider moves
    // along with it.
    slRadius->setTracking(true);
    // Must agree with the text given to txtRadius below. The slider is not connected yet, and if
    // the stored radius is also 50, the later setValue(50) changes nothing and emits no signal, so
    // the label keeps this first text.
    slRadius->setValue(50);
    txtRadius = makeLabel(this, "txtRadius", QStringLiteral("50"), {400, 110, 34, 20});

    Label4 = makeLabel(this, "Label4", QStringLiteral("Clock Font:"), {44, 142, 103, 20}, right);
    Label5 =
        makeLabel(this, "Label5", QStringLiteral("Annotation Font:"), {44, 174, 103, 20}, right);
    btnClockFont = makeButton(this, "btnClockFont", QStringLiteral("Font"), {159, 142, 53, 20});
    lblClockFont = makeLabel(this, "lblClockFont", QStringLiteral("Default"), {224, 142, 190, 20});
    btnAnnotationFont =
        makeButton(this, "btnAnnotationFont", QStringLiteral("Font"), {159, 174, 53, 20});
    lblAnnotationFont =
        makeLabel(this, "lblAnnotationFont", QStringLiteral("Default"), {224, 174, 190, 20});

    Label6 = makeLabel(this, "Label6", QStringLiteral("Orientation:"), {44, 206, 103, 20}, right);
    Label6->setToolTip(QStringLiteral("Sets the PDF orientation."));
    btnOrientation = new SegmentedControl({QStringLiteral("Portrait"), QStringLiteral("Landscape")},
                                          SegmentedControl::Selection::Exclusive, this);
    btnOrientation->setObjectName(QStringLiteral("btnOrientation"));
    btnOrientation->setGeometry(158, 206, 172, 24);
    btnOrientation->setSelected(0, true);

    chkOverSchedule = new QCheckBox(QStringLiteral("Allow overscheduling"), this);
    chkOverSchedule->setObjectName(QStringLiteral("chkOverSchedule"));
    chkOverSchedule->setGeometry(156, 78, 186, 20);
    chkOverSchedule->setChecked(false);
    Label7 = makeLabel(this, "Label7", QStringLiteral("Duration Check:"), {0, 78, 144, 20}, right);

    // Every call continues the chain from the widget named last in the call before, so a control
    // added in the middle needs two links.
    QWidget::setTabOrder(cbPaperSize, cbUpdates);
    QWidget::setTabOrder(cbUpdates, btnOK);
    QWidget::setTabOrder(btnOK, btnCancel);
    QWidget::setTabOrder(btnCancel, btnReset);
    QWidget::setTabOrder(btnReset, slRadius);
    QWidget::setTabOrder(slRadius, btnClockFont);
    QWidget::setTabOrder(btnClockFont, btnAnnotationFont);
    QWidget::setTabOrder(btnAnnotationFont, btnOrientation);
    QWidget::setTabOrder(btnOrientation, chkOverSchedule);
    cbPaperSize->setFocus();

    connect(btnOK, &QPushButton::clicked, this, &frmPreferences::btnOK_Action);
    connect(btnCancel, &QPushButton::clicked, this, &frmPreferences::btnCancel_Action);
    connect(btnReset, &QPushButton::clicked, this, &frmPreferences::btnReset_Action);
    // Connected before Event_Open runs, so that loading the stored radius also updates the number
    // shown.
    connect(slRadius, &QSlider::valueChanged, this, &frmPreferences::slRadius_ValueChanged);
    connect(btnClockFont, &QPushButton::clicked, this, &frmPreferences::btnClockFont_Action);
    connect(btnAnnotationFont, &QPushButton::clicked, this,
            &frmPreferences::btnAnnotationFont_Action);
}

// Loads the controls from Preferences and the fonts from the clock. Values outside what a control
// offers are replaced on screen, for example a radius of 200 by 150 and one of 10 by 30, and OK
// then stores the replacement.
void frmPreferences::Event_Open() {
    selectRow(cbPaperSize, Preferences::iPaperSize);
    selectRow(cbUpdates, Preferences::iCheckUpdates);
    // The slider keeps a hand-edited radius within what it offers; txtRadius follows it.
    slRadius->setValue(static_cast<int>(
        std::clamp<qint64>(Preferences::iTextRadius, SmallestRadius, LargestRadius)));
    // Copies, so that the font buttons leave the clock's defaults alone until OK.
    tmpFontClock = clock.fntDefaultClock();
    tmpFontAnnotation = clock.fntDefaultAnnotation();
    lblClockFont->setText(FontLabel::pointsText(clock.fntDefaultClock()));
    lblAnnotationFont->setText(FontLabel::pointsText(clock.fntDefaultAnnotation()));
    // An orientation other than landscape is shown (and kept on OK) as portrait.
    btnOrientation->setSelected(Preferences::iOrientation == 1 ? 1 : 0, true);
    chkOverSchedule->setChecked(Preferences::bAllowOverScheduling);
    // In their fonts from the start, so that the window does not change its size when shown.
    showFonts();
    modClock::SendToLog(QStringLiteral("Pref Open sent"));
}

// Fits the labels again on every activation, since a font may have been chosen while another
// window was in front.
void frmPreferences::Event_Activate() {
    showFonts();
}

void frmPreferences::showFonts() {
    lblClockFont->setFont(FontLabel::displayFont(tmpFontClock));
    lblAnnotationFont->setFont(FontLabel::displayFont(tmpFontAnnotation));
    // The radius's place is fitted to its widest value, so that the window keeps its size while
    // the slider moves.
    const QString radius = txtRadius->text();
    // Stands in only while the labels are measured: three digits need more room than the two of a
    // radius such as 50.
    txtRadius->setText(QString::number(LargestRadius));
    setFixedSize(textFit->apply());
    // Put back by hand, because the slider has not moved and will send no signal to correct the
    // label.
    txtRadius->setText(radius);
}

bool frmPreferences::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        Event_Activate();
    return QDialog::event(event);
}

// The order matters: the fonts go into the clock first, since the save below reads them back from
// it, and the other settings must already be in Preferences because they are not passed as
// arguments.
void frmPreferences::btnOK_Action() {
    clock.setDefaultFonts(tmpFontClock, tmpFontAnnotation);
    Preferences::iPaperSize = cbPaperSize->currentIndex();
    Preferences::iCheckUpdates = cbUpdates->currentIndex();
    Preferences::iTextRadius = slRadius->value();
    Preferences::iOrientation = btnOrientation->selectedIndex() == 1 ? 1 : 0;
    Preferences::bAllowOverScheduling = chkOverSchedule->isChecked();
    // Kept for the next start; the store reports no failure, so OK always closes the window.
    Preferences::SavePreferences(Brand, Product, clock.fntDefaultClock(),
                                 clock.fntDefaultAnnotation());
    accept();
}

// Calls QDialog's own reject(), which this class does not override, so Escape and the close box
// end the window without passing through here.
void frmPreferences::btnCancel_Action() {
    reject();
}

// Takes effect immediately and is not reversed by Cancel. Neither accept() nor reject() is called,
// so the window stays open after the message.
void frmPreferences::btnReset_Action() {
    emit resetWindowsRequested();
    UiServices::instance().inform(ResetDoneMessage, {}, UiServices::Icon::Note);
}

// Runs for the user's moves and also when Event_Open loads a radius that differs from the slider's
// current one.
void frmPreferences::slRadius_ValueChanged(int value) {
    txtRadius->setText(QString::number(value));
}

// Uses the same text form as Event_Open, so the label reads alike before and after a choice.
void frmPreferences::btnClockFont_Action() {
    chooseFont(this, tmpFontClock, lblClockFont, FontLabel::pointsText);
}

void frmPreferences::btnAnnotationFont_Action() {
    chooseFont(this, tmpFontAnnotation, lblAnnotationFont, FontLabel::pointsText);
}
