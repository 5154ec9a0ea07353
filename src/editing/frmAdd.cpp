#include "editing/frmAdd.h"

#include "document/TextForms.h"
#include "editing/ClockLengthCheck.h"
#include "editing/ColorSwatch.h"
#include "editing/SegmentControls.h"
#include "editing/SegmentListView.h"
#include "editing/myNSColorPanel.h"
#include "settings/DialogParts.h"
#include "settings/Preferences.h"
#include "shell/UiServices.h"
#include "shell/frmMain.h"
#include "shell/modClock.h"
#include "shell/tbNew.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

namespace {
const QColor DesignBackground(0xFF, 0xFF, 0xFF);
const QColor DesignText(0x05, 0x05, 0x04);
const QString DesignDuration = QStringLiteral("Duration: 03:00");

frmMain& mainWindow() {
    return frmMain::instance();
}

void paintBlack(QLabel* label) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
}

// Keeps typing within `limit` characters; a longer text set from a row stays whole.
void limitTyping(QPlainTextEdit* edit, int limit) {
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, limit] {
        const QString text = edit->toPlainText();
        const int allowed = std::max(limit, edit->property("loadedLength").toInt());
        if (text.size() <= allowed)
            return;
        edit->setPlainText(text.left(allowed));
        edit->moveCursor(QTextCursor::End);
    });
}

QPlainTextEdit* makeTextArea(QWidget* parent, const char* name, const QRect& place,
                             const QString& tip) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(place);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit->setTabChangesFocus(true);
    edit->setToolTip(tip);
    limitTyping(edit, frmAdd::NoteLimit);
    return edit;
}

void setLoadedText(QPlainTextEdit* edit, const QString& text) {
    edit->setProperty("loadedLength", text.size());
    edit->setPlainText(text);
}

} // namespace

using DialogParts::makeButton;
using DialogParts::makeLabel;

frmAdd::frmAdd() : QDialog(&frmMain::instance()) {
    DialogParts::setUpFixedDialog(this, "frmAdd", QStringLiteral("Add Item"), DesignSize);
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    // Blocks the main window only, so the colour panel beside it still takes input.
    setWindowModality(Qt::WindowModal);
    CreateControls();
    Event_Open();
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

    txtDescription = new QLineEdit(this);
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

    txtAnnotation = makeTextArea(
        this, "txtAnnotation", {103, 145, 244, 80},
        QStringLiteral("Enter text to annotate this entry in the clock. These can printed with "
                       "or without the annotations."));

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
    txtNotes = makeTextArea(this, "txtNotes", {103, 269, 244, 98},
                            QStringLiteral("Enter text to add a note to this entry. These are not "
                                           "shown on the clock nor printed. Just for reference "
                                           "only. "));

    for (QLabel* label : {Label1, Label2, Label3, Label4, Label5, txtDuration, Label6, Label7})
        paintBlack(label);

    QWidget::setTabOrder(popMins, popSecs);
    QWidget::setTabOrder(popSecs, txtDescription);
    QWidget::setTabOrder(txtDescription, txtAnnotation);
    QWidget::setTabOrder(txtAnnotation, chkShowAnnotation);
    QWidget::setTabOrder(chkShowAnnotation, txtNotes);
    QWidget::setTabOrder(txtNotes, btnCancel);
    QWidget::setTabOrder(btnCancel, btnOK);
    popMins->setFocus();

    connect(btnOK, &QPushButton::clicked, this, &frmAdd::btnOK_Action);
    connect(btnCancel, &QPushButton::clicked, this, &frmAdd::btnCancel_Action);
    connect(btnColor, &ColorSwatch::pressed, this, &frmAdd::btnColor_MouseDown);
    connect(btnTextColor, &ColorSwatch::pressed, this, &frmAdd::btnTextColor_MouseDown);
    connect(popMins, &QComboBox::currentIndexChanged, this, &frmAdd::popMins_Change);
    connect(popSecs, &QComboBox::currentIndexChanged, this, &frmAdd::popSecs_Change);
    connect(txtAnnotation, &QPlainTextEdit::textChanged, this, &frmAdd::txtAnnotation_TextChange);
}

void frmAdd::Event_Open() {
    modClock::SendToLog(QStringLiteral("frmAdd Open fired"));
    frmMain& window = mainWindow();
    const ClockState& clock = window.clock();
    setWindowTitle(clock.bInsert ? QStringLiteral("Insert Item") : QStringLiteral("Add Item"));
    if (clock.bModify) {
        setWindowTitle(QStringLiteral("Modify Item"));
        if (clock.iRow >= 0 && clock.iRow < clock.rows.count())
            loadRow(static_cast<int>(clock.iRow));
    }
    if (window.conSidePanel)
        window.CloseSidePanel();
}

void frmAdd::loadRow(int row) {
    const SegmentTable& rows = mainWindow().clock().rows;
    const qint64 seconds = std::max<qint64>(0, TextForms::toInt64(rows.cellTag(row).toDouble()));
    // A segment beyond the last minutes entry (only a document brings one) shows the longest.
    popMins->setCurrentIndex(static_cast<int>(std::min<qint64>(seconds / 60, 60)));
    popSecs->setCurrentIndex(static_cast<int>(seconds % 60));
    btnColor->setFillColor(TextForms::colorFromText(rows.cell(row, SegmentRow::Color)));
    btnTextColor->setFillColor(TextForms::colorFromText(rows.cell(row, SegmentRow::TextColor)));
    txtDescription->setText(rows.cell(row, SegmentRow::Description));
    setLoadedText(txtAnnotation, rows.cell(row, SegmentRow::Annotation));
    chkShowAnnotation->setChecked(TextForms::isFlagSet(rows.cell(row, SegmentRow::ShowAnnotation)));
    setLoadedText(txtNotes, rows.cell(row, SegmentRow::Notes));
}

void frmAdd::showDuration() {
    QFont font = txtDuration->font();
    QPalette palette = txtDuration->palette();
    if (popMins->currentIndex() == 0 && popSecs->currentIndex() == 0) {
        font.setBold(true);
        palette.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0x00));
        txtDuration->setText(QStringLiteral("Clock Marker"));
    } else {
        font.setBold(false);
        palette.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x00));
        txtDuration->setText(QStringLiteral("Duration: ") + popMins->currentText() +
                             QLatin1Char(':') + popSecs->currentText());
    }
    txtDuration->setFont(font);
    txtDuration->setPalette(palette);
}

void frmAdd::popMins_Change() {
    showDuration();
}

void frmAdd::popSecs_Change() {
    showDuration();
}

bool frmAdd::btnColor_MouseDown() {
    if (myNSColorPanel* panel = modClock::colPicker())
        panel->takeSwatchPress(btnColor, btnTextColor, myNSColorPanel::DialogBackground,
                               QStringLiteral("btnColor Clicked"));
    return false;
}

bool frmAdd::btnTextColor_MouseDown() {
    if (myNSColorPanel* panel = modClock::colPicker())
        panel->takeSwatchPress(btnTextColor, btnColor, myNSColorPanel::DialogText,
                               QStringLiteral("btnTextColor Clicked"));
    return false;
}

void frmAdd::txtAnnotation_TextChange() {
    chkShowAnnotation->setChecked(!txtAnnotation->toPlainText().isEmpty());
}

void frmAdd::btnOK_Action() {
    frmMain& window = mainWindow();
    ClockState& clock = window.clock();
    const qint64 duration =
        popMins->currentText().toLongLong() * 60 + popSecs->currentText().toLongLong();
    const bool modifying = clock.bModify && clock.iRow >= 0 && clock.iRow < clock.rows.count();
    if (!Preferences::bAllowOverScheduling) {
        const double oldDuration =
            modifying ? clock.rows.cellTag(static_cast<int>(clock.iRow)).toDouble() : 0.0;
        const double newTotal = clock.iRunningTime + (static_cast<double>(duration) - oldDuration);
        auto refusal = ClockLengthCheck::segmentRefusal(duration, clock.iClock);
        if (!refusal)
            refusal = ClockLengthCheck::totalRefusal(newTotal, clock.iClock);
        if (refusal) {
            UiServices::instance().inform(*refusal);
            return;
        }
    }

    int row = 0;
    if (clock.bModify) {
        if (!modifying) { // the commands open modify mode only on an existing row
            btnCancel_Action();
            return;
        }
        clock.applyDirtyMark();
        row = static_cast<int>(clock.iRow);
    } else {
        if (clock.rows.count() == 0)
            window.EnableClockButtons();
        if (clock.bInsert) {
            const int at = static_cast<int>(std::clamp<qint64>(clock.iRow, 0, clock.rows.count()));
            row = clock.rows.insertRowAt(at);
        } else {
            row = clock.rows.appendRow();
        }
        clock.applyDirtyMark();
    }
    writeRow(row, duration);

    window.lbClock()->viewport()->update();
    window.ReCalculateTime();
    if (myNSColorPanel* panel = modClock::colPicker())
        panel->closePanel();
    btnColor->setBorderWidth(1);
    btnTextColor->setBorderWidth(1);
    accept();
}

void frmAdd::writeRow(int row, qint64 duration) const {
    SegmentTable& rows = mainWindow().clock().rows;
    rows.setCellTag(row, QVariant::fromValue<qlonglong>(duration));
    rows.setCell(row, SegmentRow::Duration, ClockLengthCheck::minutesSecondsText(duration));
    rows.setCell(row, SegmentRow::Description, txtDescription->text());
    rows.setCell(row, SegmentRow::Color, TextForms::colorText(btnColor->fillColor()));
    rows.setCell(row, SegmentRow::Seconds, QString::number(duration));
    rows.setCell(row, SegmentRow::ShowAnnotation,
                 TextForms::flagText(chkShowAnnotation->isChecked()));
    rows.setCell(row, SegmentRow::Annotation, txtAnnotation->toPlainText());
    rows.setCell(row, SegmentRow::TextColor, TextForms::colorText(btnTextColor->fillColor()));
    rows.setCell(row, SegmentRow::Notes, txtNotes->toPlainText());
}

void frmAdd::btnCancel_Action() {
    btnColor->setBorderWidth(1);
    btnTextColor->setBorderWidth(1);
    if (myNSColorPanel* panel = modClock::colPicker())
        panel->closePanel();
    QDialog::reject();
}

void frmAdd::reject() {
    btnCancel_Action();
}
