/*
 * Runs a panel that edits one segment row of a clock. setSegment fills the controls and takes what
 * they then show as the baseline map; each edit goes into a second map, and comparing the two
 * decides the status text. Update saves what the controls show, not the second map, and after a
 * successful save that map becomes the baseline. Cancel, Escape and the close box share one path,
 * which can ask about unsaved edits before the panel hides and deletes itself. While shown in a
 * parent, the panel keeps its distance from that container's right and bottom edges.
 */
#include "editing/contInspector.h"

#include "document/ClockState.h"
#include "document/modClock.h"
#include "editing/ColorSwatch.h"
#include "editing/myNSColorPanel.h"
#include "ui-kit/Appearance.h"
#include "ui-kit/RoundedRect.h"
#include "ui-kit/TextColours.h"
#include "ui-kit/TextFit.h"
#include "ui-kit/UiServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QColor CloseBoxText(0x79, 0x79, 0x79);

// Bool is left out on purpose of the comparison: a ticked box stored as true must not equal the
// number 1.
bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Numbers compare by value whatever their integer or floating type, so an Int 180 equals a
// LongLong 180.
bool sameValue(const QVariant& first, const QVariant& second) {
    if (isNumber(first) && isNumber(second))
        return first.toDouble() == second.toDouble();
    // rgba() compares 8 bits per channel, so the same colour held in another colour model still
    // matches.
    if (first.typeId() == QMetaType::QColor && second.typeId() == QMetaType::QColor)
        return first.value<QColor>().rgba() == second.value<QColor>().rgba();
    if (first.typeId() != second.typeId())
        return false;
    return first == second;
}

// The parent owns the label, and the geometry is in that parent's coordinates. Right alignment is
// the default so that captions end next to the control they name.
QLabel* addLabel(QWidget* parent, const char* name, const QString& text, QRect geometry,
                 Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    return label;
}

// The notes area carries the annotation's tooltip too.
QPlainTextEdit* addTextArea(QWidget* parent, const char* name, QRect geometry) {
    auto* area =
        SegmentControls::makeTextArea(parent, name, geometry, SegmentControls::AnnotationTip);
    TextColours::blackOnWhite(area);
    return area;
}

} // namespace

// The order matters: fitTexts needs the finished labels, and the handlers must not run while the
// controls get their designed values. The look comes last, once there are controls to colour.
contInspector::contInspector(QWidget* parent) : QWidget(parent) {
    _Layout();
    CreateControls();
    fitTexts();
    connectHandlers();
    Event_Open();
    followLook();
}

// Defined here, where TextFit is a complete type, as destroying the object held in textFit
// requires.
contInspector::~contInspector() = default;

// Starts with the light look's background, which Event_Open replaces in the dark look. A child
// widget paints its Window colour only with autoFillBackground on.
void contInspector::_Layout() {
    setObjectName(QStringLiteral("contInspector"));
    resize(DesignSize);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    setBackgroundColor(Appearance::LayoutLook.inspectorBackground);
}

// Runs at construction and again for each segment shown, because the duration text can change its
// width. resizeEvent gives the inner rectangle the panel's width less 16, so DesignSize and
// DesignInnerWidth must differ by 16: a fitted width of 400 then makes a 416 panel with a 400
// rectangle.
void contInspector::fitTexts() {
    // Made on the first call, while the controls still stand at their designed places, and reused
    // afterwards.
    if (!textFit)
        textFit = std::make_unique<TextFit>(
            RoundRectangle1, QList<QLabel*>{Label2, Label3, Label4, Label6, Label7, Label8},
            QList<QLabel*>{Label1, txtDuration, lblUpdated});
    // The window that shows the panel takes it at this width.
    setFixedWidth(textFit->apply().width() + DesignSize.width() - DesignInnerWidth);
}

void contInspector::CreateControls() {
    RoundRectangle1 = new RoundedRect(this);
    RoundRectangle1->setObjectName(QStringLiteral("RoundRectangle1"));
    RoundRectangle1->setGeometry(8, 0, DesignInnerWidth, 686);
    RoundRectangle1->setFillColor(Appearance::LayoutLook.inspectorInner);

    // Every control lies inside the rounded rectangle; places are in the panel's coordinates.
    QWidget* inner = RoundRectangle1;
    // The rounded rectangle starts at x 8, y 0 of the panel, so only the left edge shifts: a
    // control designed at 100 lands at 92 inside it.
    const auto at = [](int left, int top, int width, int height) {
        return QRect(left - 8, top, width, height);
    };

    lblClose =
        addLabel(inner, "lblClose", QStringLiteral("X"), at(370, 2, 19, 20), Qt::AlignCenter);
    QFont closeFont = lblClose->font();
    closeFont.setPointSize(18);
    lblClose->setFont(closeFont);

    Label1 = addLabel(inner, "Label1", QStringLiteral("Inspector"), at(100, 2, 100, 20),
                      Qt::AlignLeft | Qt::AlignVCenter);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);

    Label2 = addLabel(inner, "Label2", QStringLiteral("Minutes:"), at(10, 41, 78, 20));
    Label3 = addLabel(inner, "Label3", QStringLiteral("Description:"), at(10, 107, 78, 20));
    Label4 = addLabel(inner, "Label4", QStringLiteral("Color:"), at(40, 73, 48, 20));

    btnColor =
        SegmentControls::makeSwatch(inner, "btnColor", at(98, 73, 67, 22), Qt::white,
                                    QStringLiteral("Click here to change the segment color"));

    popMins = SegmentControls::makeMinutesPopup(inner, at(100, 41, 50, 20));
    popSecs = SegmentControls::makeSecondsPopup(inner, at(167, 41, 50, 20));

    Label5 = addLabel(inner, "Label5", QStringLiteral(":"), at(156, 43, 4, 20),
                      Qt::AlignLeft | Qt::AlignVCenter);
    Label5->setFont(bold);
    Label6 = addLabel(inner, "Label6", QStringLiteral("Annotation:"), at(10, 173, 78, 20));

    btnTextColor = SegmentControls::makeSwatch(
        inner, "btnTextColor", at(100, 139, 67, 22), QColor(0x05, 0x05, 0x04),
        QStringLiteral("Click here to change the description text color"));

    Label7 = addLabel(inner, "Label7", QStringLiteral("Text Color:"), at(17, 139, 71, 20));

    txtAnnotation = addTextArea(inner, "txtAnnotation", at(100, 174, 272, 80));

    chkShowAnnotation = new QCheckBox(QStringLiteral("&Show Annotation"), inner);
    chkShowAnnotation->setObjectName(QStringLiteral("chkShowAnnotation"));
    chkShowAnnotation->setGeometry(at(100, 266, 141, 20));
    chkShowAnnotation->setToolTip(
        QStringLiteral("If checked will show the annotation on the PDF output."));

    txtDuration = addLabel(inner, "txtDuration", QStringLiteral("Duration: 03:00"),
                           at(100, 298, 149, 20), Qt::AlignLeft | Qt::AlignVCenter);

    Label8 = addLabel(inner, "Label8", QStringLiteral("Notes:"), at(8, 329, 78, 20));
    txtNotes = addTextArea(inner, "txtNotes", at(100, 330, 272, 185));

    Label9 = addLabel(inner, "Label9", QStringLiteral("not shown"), at(10, 350, 74, 19),
                      Qt::AlignRight | Qt::AlignTop);
    QFont hint = Label9->font();
    hint.setItalic(true);
    hint.setPixelSize(11); // small enough for the hint's 74 x 19 place
    Label9->setFont(hint);
    Label9->setWordWrap(true);

    txtDescription = new TextField(inner);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    txtDescription->setGeometry(at(100, 105, 272, 22));
    TextColours::blackOnWhite(txtDescription);

    btnCancel = new QPushButton(QStringLiteral("Cancel"), inner);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(at(200, 559, 80, 20));

    btnUpdate = new QPushButton(QStringLiteral("Update"), inner);
    btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    btnUpdate->setGeometry(at(292, 559, 80, 20));
    // The default flag brings Return to a button only in a dialog; keyPressEvent handles the key
    // for the panel itself.
    btnUpdate->setDefault(true);

    // followLook takes this label as the sign that building is done, so it must stay the last of
    // the controls that followLook colours. Its right edge, 126 + 246 = 372, lines up with that of
    // the Update button.
    lblUpdated = addLabel(inner, "lblUpdated", QString(), at(126, 527, 246, 20));

    // The description comes after the notes, although it stands second on screen; the two
    // colours follow the duration.
    setTabOrder(popMins, popSecs);
    setTabOrder(popSecs, btnColor);
    setTabOrder(btnColor, btnTextColor);
    setTabOrder(btnTextColor, txtAnnotation);
    setTabOrder(txtAnnotation, chkShowAnnotation);
    setTabOrder(chkShowAnnotation, txtNotes);
    setTabOrder(txtNotes, txtDescription);
    setTabOrder(txtDescription, btnCancel);
    setTabOrder(btnCancel, btnUpdate);

    // Filled in last, because it copies the pointers and would otherwise hold controls that do not
    // exist yet.
    fields = SegmentFields(popMins, popSecs, txtDescription, txtAnnotation, txtNotes,
                           chkShowAnnotation, btnColor, btnTextColor);
}

// Handlers are connected only once every control holds its designed value.
void contInspector::connectHandlers() {
    // A QLabel has no click signal, so its presses are caught in eventFilter.
    lblClose->installEventFilter(this);
    connect(btnColor, &ColorSwatch::pressed, this, &contInspector::btnColor_MouseDown);
    connect(popMins, &QComboBox::currentIndexChanged, this, &contInspector::popMins_Change);
    connect(popSecs, &QComboBox::currentIndexChanged, this, &contInspector::popSecs_Change);
    connect(btnTextColor, &ColorSwatch::pressed, this, &contInspector::btnTextColor_MouseDown);
    // A colour picked in the colour panel is an edit like any other.
    connect(btnColor, &ColorSwatch::picked, this, [this](const QColor& colour) {
        // Replaces the black that pressSwatch recorded. Picking the original colour again makes
        // the maps equal and clears the status text.
        recordChange(QStringLiteral("colorBackground"), colour);
    });
    connect(btnTextColor, &ColorSwatch::picked, this,
            [this](const QColor& colour) { recordChange(QStringLiteral("colorText"), colour); });
    connect(txtAnnotation, &QPlainTextEdit::textChanged, this,
            &contInspector::txtAnnotation_TextChange);
    connect(chkShowAnnotation, &QCheckBox::toggled, this, &contInspector::chkShowAnnotation_Action);
    connect(txtNotes, &QPlainTextEdit::textChanged, this, &contInspector::txtNotes_TextChange);
    connect(txtDescription, &QLineEdit::textChanged, this,
            &contInspector::txtDescription_TextChange);
    connect(btnCancel, &QPushButton::clicked, this, &contInspector::btnCancel_Action);
    connect(btnUpdate, &QPushButton::clicked, this, &contInspector::btnUpdate_Action);
}

// Only the dark look needs work here, since _Layout and CreateControls have already set the light
// colours.
void contInspector::Event_Open() {
    if (Appearance::isDarkMode()) {
        RoundRectangle1->setFillColor(Appearance::DarkLook.inspectorInner);
        setBackgroundColor(Appearance::DarkLook.inspectorBackground);
    }
}

// Setting the panel's palette in _Layout can lead here through changeEvent before any label
// exists, hence the check.
void contInspector::followLook() {
    if (!lblUpdated) // still being built
        return;
    const QColor text = SegmentControls::labelText();
    for (QLabel* label :
         {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, lblUpdated})
        TextColours::setColour(label, QPalette::WindowText, text);
    // The close box is grey in the light look, where grey reads on the panel's light grey.
    TextColours::setColour(lblClose, QPalette::WindowText,
                           Appearance::isDarkMode() ? text : CloseBoxText);
    // The duration line is kept out of the loop because its colour also depends on the length:
    // 0:00 shows in red.
    SegmentControls::colourDuration(txtDuration, popMins, popSecs);
}

void contInspector::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The window gives the panel its colours when the look changes; its text follows.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ThemeChange)
        followLook();
}

QColor contInspector::backgroundColor() const {
    return palette().color(QPalette::Window);
}

// Changes one role in a copy of the palette, so the other colours stay. The palette change comes
// back through changeEvent, which recolours the labels.
void contInspector::setBackgroundColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

// Anchors at the first show and again after a move to another parent. Showing the panel again in
// the same container keeps the margins already measured.
void contInspector::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (parentWidget() && parentWidget() != container)
        anchorTo(parentWidget());
}

// The margins are taken from the present geometry, so the panel must already stand in its place.
// In a container 1200 wide, a panel at x 800 and 388 wide gets a right margin of 12. The filter
// leaves the old container first, so one container at a time is followed.
void contInspector::anchorTo(QWidget* newContainer) {
    if (container)
        container->removeEventFilter(this);
    container = newContainer;
    rightMargin = newContainer->width() - (x() + width());
    bottomMargin = newContainer->height() - (y() + height());
    newContainer->installEventFilter(this);
}

// With a right margin of 12 and a width of 388, a container grown to 1300 puts the panel at x 900.
// The top stays and the height takes up the change, stopping at 0 when the container is shorter
// than the top offset and bottom margin together.
void contInspector::followContainer(QSize containerSize) {
    const int left = containerSize.width() - rightMargin - width();
    const int height = qMax(0, containerSize.height() - y() - bottomMargin);
    setGeometry(left, y(), width(), height);
}

void contInspector::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (RoundRectangle1)
        RoundRectangle1->setGeometry(8, 0, width() - 16, height());
}

// The container's resize is only observed and still reaches the container, while a press on the
// close box is used up here.
bool contInspector::eventFilter(QObject* watched, QEvent* event) {
    if (watched == container && event->type() == QEvent::Resize)
        followContainer(container->size());
    else if (watched == lblClose && event->type() == QEvent::MouseButtonPress) {
        lblClose_MouseDown();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Gets the keys that the focused child leaves unhandled. Using click() sends them down the same
// path as the mouse, and a disabled button stays without effect.
void contInspector::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return presses a focused button, Cancel included; in a field or a popup it is Update.
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget()))
            focused->click();
        else
            btnUpdate->click();
        return;
    case Qt::Key_Escape:
        btnCancel->click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Two absent maps are equal, but an absent map differs from an empty one. With equal sizes,
// finding each key of the first in the second proves the key sets are the same, so no reverse pass
// is needed.
bool contInspector::CompareDictionaries(const SegmentDictionary& first,
                                        const SegmentDictionary& second) {
    if (!first && !second)
        return true;
    if (!first || !second)
        return false;
    if (first->size() != second->size())
        return false;
    for (auto it = first->cbegin(); it != first->cend(); ++it) {
        const auto other = second->constFind(it.key());
        if (other == second->cend() || !sameValue(it.value(), other.value()))
            return false;
    }
    return true;
}

// Returns true while the edits differ from the baseline. Changing 180 seconds to 240 shows the
// changed text, and going back to 180 clears it. Before a segment is set both maps are absent, so
// nothing is stored and the text stays empty.
bool contInspector::recordChange(const QString& key, const QVariant& value) {
    if (newData_)
        newData_->insert(key, value);
    const bool equal = CompareDictionaries(originalData_, newData_);
    lblUpdated->setText(equal ? QString() : kChanged);
    return !equal;
}

// Records the total of both popups, so 3 minutes and 15 seconds are stored as 195.
void contInspector::popMins_Change() {
    SegmentControls::showDuration(txtDuration, popMins, popSecs);
    recordChange(QStringLiteral("seconds"), QVariant::fromValue<qlonglong>(fields.popupSeconds()));
}

void contInspector::popSecs_Change() {
    popMins_Change();
}

void contInspector::txtDescription_TextChange() {
    if (recordChange(QStringLiteral("description"), txtDescription->text()))
        modClock::SendToLog(QStringLiteral("From Description Text Change"));
}

void contInspector::txtAnnotation_TextChange() {
    const QString text = txtAnnotation->toPlainText();
    // Each edit of the annotation sets the box again, so a box unticked by hand is ticked once
    // more by the next typed character. If the state changes, chkShowAnnotation_Action records it
    // before the annotation itself is recorded.
    chkShowAnnotation->setChecked(!text.isEmpty());
    if (recordChange(QStringLiteral("annotation"), text))
        modClock::SendToLog(QStringLiteral("From Annotation Text Change"));
}

void contInspector::txtNotes_TextChange() {
    recordChange(QStringLiteral("notes"), txtNotes->toPlainText());
}

// Also runs when an annotation edit flips the box, so the log line does not prove a click by the
// user.
void contInspector::chkShowAnnotation_Action() {
    modClock::SendToLog(QStringLiteral("Check Box in Side Panel Changed"));
    recordChange(QStringLiteral("useAnnotation"), chkShowAnnotation->isChecked());
}

// The black is a placeholder in the edit map and is not what gets saved, as saveSegment reads the
// controls. If the baseline colour is itself opaque black, the press shows no change.
bool contInspector::pressSwatch(ColorSwatch* pressed, ColorSwatch* other, int target,
                                const QString& key) {
    myNSColorPanel::shared()->takeSwatchPress(pressed, other, target);
    // The press itself counts: the colour that will be picked is not known yet.
    recordChange(key, QColor(Qt::black));
    return false;
}

bool contInspector::btnColor_MouseDown() {
    return pressSwatch(btnColor, btnTextColor, myNSColorPanel::InspectorBackground,
                       QStringLiteral("colorBackground"));
}

bool contInspector::btnTextColor_MouseDown() {
    return pressSwatch(btnTextColor, btnColor, myNSColorPanel::InspectorText,
                       QStringLiteral("colorText"));
}

// Returns true when the user chose to stay, and false once the panel is being taken down.
bool contInspector::lblClose_MouseDown() {
    if (!askToClose())
        return true;
    takeDown(Closing::AfterQuestion);
    return false;
}

void contInspector::btnCancel_Action() {
    lblClose_MouseDown();
}

// The result can be dropped, because saveSegment has already told the user why a save failed.
void contInspector::btnUpdate_Action() {
    applyEdits();
}

// Returns true when the panel may close. A failed update returns false, so the panel stays open
// with the edits in it.
bool contInspector::askToClose() {
    if (!hasUnsavedChanges())
        return true;
    UiServices::Message question;
    question.icon = UiServices::Icon::Caution;
    question.message = kCloseQuestion;
    question.explanation = kCloseExplanation;
    // The cases below are positions in this list, and cancelButton is the position of kCancel;
    // reordering the buttons means changing all of them.
    question.buttons = {kUpdateSegmentInfo, kDontSave, kCancel};
    question.cancelButton = 2;
    switch (UiServices::instance().showMessage(question)) {
    case 0:
        return applyEdits();
    case 1:
        return true;
    default:
        return false;
    }
}

// Changes still unsaved after the question mean the user chose not to save. A successful update
// has already closed the colour panel in saveSegment.
void contInspector::takeDown(Closing closing) {
    if (closing == Closing::AfterQuestion && hasUnsavedChanges())
        myNSColorPanel::closeShared();
    // A hidden panel waiting for its deletion must no longer follow the container's size.
    if (container)
        container->removeEventFilter(this);
    hide();
    // Deletion is deferred because the call can come from a child's click or press that is still
    // being handled.
    deleteLater();
    originalData_.reset();
    newData_.reset();
    // Sent last, when the maps are already reset; the panel object still exists while directly
    // connected receivers run.
    emit closed();
}

// The baseline moves only after a successful save, so refused edits still count as changes.
bool contInspector::applyEdits() {
    if (!saveSegment())
        return false;
    originalData_ = newData_;
    lblUpdated->setText(kUpdated);
    return true;
}

// The keys must match those the handlers give recordChange. A key spelt differently there would
// add an eighth entry, and the maps could not become equal again.
QVariantMap contInspector::shownSegment() const {
    return {{QStringLiteral("seconds"), QVariant::fromValue<qlonglong>(fields.popupSeconds())},
            {QStringLiteral("description"), txtDescription->text()},
            {QStringLiteral("annotation"), txtAnnotation->toPlainText()},
            {QStringLiteral("notes"), txtNotes->toPlainText()},
            {QStringLiteral("useAnnotation"), chkShowAnnotation->isChecked()},
            {QStringLiteral("colorBackground"), btnColor->fillColor()},
            {QStringLiteral("colorText"), btnTextColor->fillColor()}};
}

// Only a pointer to the clock is kept, so it must outlive its use here. Filling the controls sets
// off the change handlers, which compare against the previous segment's maps; that is why both
// maps and the status text are set afterwards.
void contInspector::setSegment(ClockState& clockToEdit, int row) {
    clock = &clockToEdit;
    // A persistent index follows the row when the model reports moves or insertions, and becomes
    // invalid when the row is removed.
    segment = QPersistentModelIndex(clock->rows().index(row, SegmentRow::Card));
    fields.show(clock->rows().row(row));
    // A length past the popups' list comes with an item and a duration line of its own.
    fitTexts();
    // The baseline is what the controls now show, so a row they cannot show exactly (a
    // fraction of a second, a length past 60:59, an over-long text) opens clean and stays so.
    originalData_ = shownSegment();
    // This is a copy, so later edits to newData_ leave the baseline as it is.
    newData_ = originalData_;
    lblUpdated->clear();
}

// Gives the row's present position, which may differ from the one passed to setSegment, or -1 when
// no segment is set or its row is gone.
int contInspector::inspectedRow() const {
    return clock && segment.isValid() ? segment.row() : -1;
}

// Starts from the row as it is now, so what the controls do not show is carried over. A refusal
// leaves the row's controls, maps and colour panel untouched, so the user can correct the entry
// and try again.
bool contInspector::saveSegment() {
    const int row = inspectedRow();
    if (row < 0) {
        UiServices::instance().inform(kNoSegment);
        return false;
    }
    const SegmentRow edited = fields.edited(clock->rows().row(row));
    if (const auto refusal = clock->replaceSegment(row, edited, allowOverScheduling)) {
        UiServices::instance().inform(*refusal);
        return false;
    }
    // A row of 90.5 seconds shows as 1:30 and keeps its half second while the popups stay put.
    // Once moved to 2:00 and saved, 120 is the length that counts as unmoved.
    fields.markWritten();
    myNSColorPanel::closeShared();
    return true;
}
