/*
 * Edits a clock's name, length, fonts and orientation in a modal dialog and hands the result on
 * through a callback. ShowModal and AskForNewClock differ in that callback: the first writes to a
 * live clock, the second checks the values and keeps them for the caller. The constructor builds
 * the controls and fills them from the starting properties; from then on the controls and the two
 * working fonts hold the edits. OK gathers these and offers them to the callback, and a refusal
 * leaves the dialog open. Cancel, Escape and the close box all end in btnCancel_Action, which
 * never calls it.
 */
#include "settings/dlgName.h"

#include "document/modClock.h"
#include "settings/dlgFont.h"
#include "ui-kit/DialogParts.h"
#include "ui-kit/SegmentedControl.h"
#include "ui-kit/TextFit.h"
#include "ui-kit/UiServices.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <utility>

using DialogParts::makeButton;
using DialogParts::makeLabel;

bool dlgName::ShowModal(ClockState& clock, bool allowOverScheduling, QWidget* parent) {
    return instanceFor(clock, allowOverScheduling, parent).exec() == QDialog::Accepted;
}

std::optional<ClockState::Properties> dlgName::AskForNewClock(const ClockState::Properties& start,
                                                              QWidget* parent) {
    // Filled by the callback through a reference. That reference stays valid because exec() does
    // not return until the dialog has closed.
    std::optional<ClockState::Properties> chosen;
    const Taker keep = [&chosen](const ClockState::Properties& properties) {
        // A refusal leaves before the assignment, so only values that passed the check ever reach
        // chosen.
        if (ClockState::Refusal refusal = ClockState::refusalOfProperties(properties, 0.0, false))
            return refusal;
        chosen = properties;
        return ClockState::Refusal();
    };
    if (instanceFor(start, keep, parent).exec() != QDialog::Accepted)
        return std::nullopt;
    return chosen;
}

// The callback holds the clock by reference, so the clock must outlive the dialog;
// allowOverScheduling is copied and stays as it was at opening.
dlgName::dlgName(ClockState& clock, bool allowOverScheduling, QWidget* parent)
    : dlgName(
          clock.properties(),
          [&clock, allowOverScheduling](const ClockState::Properties& properties) {
              return clock.setProperties(properties, allowOverScheduling);
          },
          parent) {}

// In this body the names start and take mean the parameters, and take has already been moved from.
// The other methods read the members of the same names.
dlgName::dlgName(const ClockState::Properties& start, Taker take, QWidget* parent)
    : QDialog(parent), start(start), take(std::move(take)) {
    DialogParts::setUpFixedDialog(this, "dlgName", QStringLiteral("Clock Properties"), DesignSize);
    CreateControls();
    // Has to exist before Event_Open, whose showFonts() calls it, and can only be made once
    // CreateControls has created the labels it is given.
    textFit =
        std::make_unique<TextFit>(this, QList<QLabel*>{Label1, Label2, Label3, Label4, Label5},
                                  QList<QLabel*>{lblClockFont, lblAnnotationFont});
    Event_Open();
}

// Defined here because the header only forward-declares TextFit, and unique_ptr needs the full
// type to delete it.
dlgName::~dlgName() = default;

void dlgName::CreateControls() {
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    Label1 = makeLabel(this, "Label1", QStringLiteral("Clock Name:"), {40, 13, 83, 20}, right);

    edClockName = new TextField(this);
    edClockName->setObjectName(QStringLiteral("edClockName"));
    edClockName->setGeometry(135, 12, 281, 22);
    edClockName->setMaxLength(NameKeyboardLimit);

    btnOK = makeButton(this, "btnOK", QStringLiteral("&O.K."), {336, 176, 80, 20});
    btnOK->setDefault(true);
    btnCancel = makeButton(this, "btnCancel", QStringLiteral("&Cancel"), {244, 176, 80, 20});

    Label2 = makeLabel(this, "Label2", QStringLiteral("Clock Duration:"), {20, 45, 103, 20}, right);
    cboClock = new QComboBox(this);
    cboClock->setObjectName(QStringLiteral("cboClock"));
    cboClock->setGeometry(135, 44, 142, 20);
    // The order must match LengthRow: Event_Open and chosenLength translate between seconds and
    // row numbers, not between seconds and these texts.
    cboClock->addItems({QStringLiteral("60 Minutes"), QStringLiteral("30 Minutes"),
                        QStringLiteral("120 Minutes (2 Hours)")});
    cboClock->setCurrentIndex(Row60Minutes);

    Label3 = makeLabel(this, "Label3", QStringLiteral("Clock Font:"), {20, 76, 103, 20}, right);
    Label4 =
        makeLabel(this, "Label4", QStringLiteral("Annotation Font:"), {20, 108, 103, 20}, right);
    Label5 = makeLabel(this, "Label5", QStringLiteral("Orientation:"), {20, 140, 103, 20}, right);

    btnClockFont = makeButton(this, "btnClockFont", QStringLiteral("Font"), {135, 76, 53, 20});
    lblClockFont = makeLabel(this, "lblClockFont", QStringLiteral("Default"), {200, 76, 218, 20});
    btnAnnotationFont =
        makeButton(this, "btnAnnotationFont", QStringLiteral("Font"), {135, 108, 53, 20});
    lblAnnotationFont =
        makeLabel(this, "lblAnnotationFont", QStringLiteral("Default"), {200, 108, 218, 20});

    // The segment's index doubles as the stored orientation: 0 is portrait, 1 is landscape.
    btnClockOrientation =
        new SegmentedControl({QStringLiteral("Portrait"), QStringLiteral("Landscape")},
                             SegmentedControl::Selection::Exclusive, this);
    btnClockOrientation->setObjectName(QStringLiteral("btnClockOrientation"));
    btnClockOrientation->setGeometry(134, 140, 172, 24);
    btnClockOrientation->setSelected(0, true);

    // Each call places its second widget after its first, so the calls form one chain; a new
    // control needs a link on both sides. OK and Cancel come straight after the name.
    QWidget::setTabOrder(edClockName, btnOK);
    QWidget::setTabOrder(btnOK, btnCancel);
    QWidget::setTabOrder(btnCancel, cboClock);
    QWidget::setTabOrder(cboClock, btnClockFont);
    QWidget::setTabOrder(btnClockFont, btnAnnotationFont);
    QWidget::setTabOrder(btnAnnotationFont, btnClockOrientation);
    edClockName->setFocus();

    connect(btnOK, &QPushButton::clicked, this, &dlgName::btnOK_Action);
    connect(btnCancel, &QPushButton::clicked, this, &dlgName::btnCancel_Action);
    connect(btnClockFont, &QPushButton::clicked, this, &dlgName::btnClockFont_Action);
    connect(btnAnnotationFont, &QPushButton::clicked, this, &dlgName::btnAnnotationFont_Action);
}

void dlgName::Event_Open() {
    // Taken once: what the user types or picks stays through the font chooser and refusals.
    // A longer stored name is shown whole; the keyboard limit holds for typed names.
    edClockName->setMaxLength(std::max<int>(NameKeyboardLimit, start.name.size()));
    // The limit is raised first because a Qt line edit cuts text to its maximum length. A stored
    // name of 42 characters gives max(30, 42) = 42 and shows in full; one of 12 leaves the limit
    // at 30.
    edClockName->showText(start.name);
    // The reverse of chosenLength(), so a new length needs a case in both. Lengths other than 1800
    // and 7200 seconds select the 60-minute row.
    switch (start.length) {
    case 1800:
        cboClock->setCurrentIndex(Row30Minutes);
        break;
    case 7200:
        cboClock->setCurrentIndex(Row120Minutes);
        break;
    default:
        cboClock->setCurrentIndex(Row60Minutes);
        break;
    }
    tmpFontClock = start.clockFont;
    tmpFontAnnotation = start.annotationFont;
    lblClockFont->setText(FontLabel::pointsText(start.clockFont));
    lblAnnotationFont->setText(FontLabel::pointsText(start.annotationFont));
    // A document may carry an orientation other than landscape or portrait: shown as portrait.
    btnClockOrientation->setSelected(start.orientation == 1 ? 1 : 0, true);
    // In their fonts from the start, so that the dialog does not change its size when shown.
    showFonts();
}

// Each activation (a return from the font chooser too) draws the font labels in their fonts.
void dlgName::Event_Activate() {
    showFonts();
}

// Reads the working fonts rather than start, so a font just chosen is the one drawn. The size that
// the fitting returns becomes the dialog's fixed size, which may therefore change after a new font
// is picked.
void dlgName::showFonts() {
    lblClockFont->setFont(FontLabel::displayFont(tmpFontClock));
    lblAnnotationFont->setFont(FontLabel::displayFont(tmpFontAnnotation));
    setFixedSize(textFit->apply());
}

// Only reacts to the activation; the event still goes on to QDialog for its normal handling.
bool dlgName::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        Event_Activate();
    return QDialog::event(event);
}

qint64 dlgName::chosenLength() const {
    switch (cboClock->currentIndex()) {
    case Row30Minutes:
        return 1800;
    case Row120Minutes:
        return 7200;
    default:
        return 3600;
    }
}

// The braces fill Properties by position: name, length, orientation, clock font, annotation font.
// With the third duration row and Landscape chosen, the length is 7200 and the orientation 1.
void dlgName::btnOK_Action() {
    const ClockState::Properties chosen{edClockName->text(), chosenLength(),
                                        btnClockOrientation->selectedIndex() == 1 ? 1 : 0,
                                        tmpFontClock, tmpFontAnnotation};
    // A refusal carries the message to show. Returning without accept() keeps the dialog open with
    // everything the user entered, ready for another try.
    if (const auto refusal = take(chosen)) {
        UiServices::instance().inform(*refusal);
        return;
    }
    accept();
}

// Names QDialog::reject() explicitly: a plain reject() would reach the override below, which calls
// this method again without end.
void dlgName::btnCancel_Action() {
    QDialog::reject();
}

void dlgName::reject() {
    btnCancel_Action();
}

void dlgName::btnClockFont_Action() {
    // The label takes the chooser's form of the name, not this dialog's opening form.
    chooseFont(this, tmpFontClock, lblClockFont, FontLabel::colonText);
    // Logged once chooseFont has returned, whether or not a font was picked.
    modClock::SendToLog(QStringLiteral("Dialog Closed"));
}

void dlgName::btnAnnotationFont_Action() {
    chooseFont(this, tmpFontAnnotation, lblAnnotationFont, FontLabel::colonText);
}
