/*
 * Runs the font chooser and words fonts for labels. chooseFont() connects the caller's font and
 * label to the dialog's signal, then blocks in exec() while the user picks. The dialog builds and
 * fills its lists once, in its constructor, and applies the handed font to them whenever its
 * window is activated. OK assembles a new font from the selections and emits it before closing;
 * Cancel closes without emitting, which leaves the caller's font and label as they were.
 */
#include "settings/dlgFont.h"

#include "document/InstalledFonts.h"
#include "ui-kit/DialogParts.h"
#include "ui-kit/ImageResources.h"
#include "ui-kit/SegmentedControl.h"
#include "ui-kit/TextFit.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

namespace {
QListWidget* makeList(QWidget* parent, const char* name, const QRect& place) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setGeometry(place);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setDragDropMode(QAbstractItemView::NoDragDrop);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    list->setFrameShape(QFrame::StyledPanel);
    return list;
}

// The row selected in a single-selection list, or -1 when the user left none selected.
int selectedRow(const QListWidget* list) {
    // Asks for the selection, not the current row: a Ctrl-click can deselect a row that
    // nevertheless stays current.
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.constFirst());
}
} // namespace

void chooseFont(QWidget* caller, cmFont& working, QLabel* label,
                QString (*labelText)(const cmFont&)) {
    dlgFont& chooser = dlgFont::instanceFor(working, caller);
    // Connected before exec(), which returns only after the choice has been emitted. The lambda
    // holds `working` by reference and `label` by pointer, so both must outlive the dialog; with
    // `caller` as context, the connection ends if the caller is destroyed.
    QObject::connect(&chooser, &dlgFont::fontChosen, caller,
                     [&working, label, labelText](const cmFont& chosen) {
                         working = chosen;
                         label->setText(labelText(chosen));
                     });
    // The dialog is destroyed when it closes, so `chooser` must not be used after this call.
    chooser.exec();
    // Not every window system hands the activation back when the chooser closes; asking for
    // it makes the return an activation everywhere (none when already active).
    caller->activateWindow();
}

QString FontLabel::colonText(const cmFont& font) {
    return font.FontName() + QStringLiteral(" : ") + QString::number(font.FontSize);
}

QString FontLabel::pointsText(const cmFont& font) {
    return font.FontName() + QStringLiteral(" - ") + QString::number(font.FontSize) +
           QStringLiteral("pt");
}

QFont FontLabel::displayFont(const cmFont& font) {
    QFont shown(font.FontName());
    // QFont takes only point sizes above zero, so other values leave its default size. The cap is
    // applied before narrowing to int: 5000 becomes 1000, and a huge 64-bit size cannot wrap.
    if (font.FontSize > 0)
        shown.setPointSize(static_cast<int>(std::min<qint64>(font.FontSize, 1000)));
    shown.setBold((font.FontWeight & FontStyle::Bold) != 0);
    shown.setItalic((font.FontWeight & FontStyle::Italic) != 0);
    return shown;
}

// The order matters: the controls must exist before Event_Open() fills the family list, and the
// fit comes last so that it works on the finished contents.
dlgFont::dlgFont(const cmFont& font, QWidget* parent) : QDialog(parent), handed(font) {
    DialogParts::setUpFixedDialog(this, "dlgFont", QStringLiteral("Select a Font"), DesignSize);
    CreateControls();
    Event_Open();
    // In the fonts of this system every label and control shows its whole text.
    setFixedSize(TextFit(this, {}, {Label1, Label3}).apply());
}

dlgFont::~dlgFont() = default;

void dlgFont::CreateControls() {
    Label1 = new QLabel(QStringLiteral("Font"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(20, 20, 46, 20);
    lbFontname = makeList(this, "lbFontname", {20, 52, 301, 252});

    Label3 = new QLabel(QStringLiteral("Size"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(337, 20, 46, 20);
    lbFontSize = makeList(this, "lbFontSize", {337, 52, 46, 252});
    // The sizes never scroll sideways: the fit widens the list to show the widest of them.
    lbFontSize->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Row and size differ by SmallestSize throughout: size 6 is row 0, 12 is row 6 and 20 is row
    // 14. Event_Activate() and btnOK_Action() both count on this, so the list must stay unbroken
    // and in ascending order.
    for (qint64 size = SmallestSize; size <= LargestSize; ++size)
        lbFontSize->addItem(QString::number(size));

    // Segment 0 is bold and segment 1 italic wherever the styles are read or set. Independent
    // selection lets both be on at once.
    btnWeight = new SegmentedControl({QStringLiteral("Bold"), QStringLiteral("Italic")},
                                     SegmentedControl::Selection::Independent, this);
    btnWeight->setObjectName(QStringLiteral("btnWeight"));
    btnWeight->setGeometry(20, 316, 163, 24);
    btnWeight->setSegmentIcon(0, ImageResources::icon(QStringLiteral("ico_Bold")));
    btnWeight->setSegmentIcon(1, ImageResources::icon(QStringLiteral("ico_italic")));

    btnCancel =
        DialogParts::makeButton(this, "btnCancel", QStringLiteral("&Cancel"), {211, 352, 80, 20});
    btnOK = DialogParts::makeButton(this, "btnOK", QStringLiteral("&OK"), {303, 352, 80, 20});
    btnOK->setDefault(true);

    // Each call links one pair, so the chain runs from the families through the sizes, OK and
    // Cancel to the styles.
    QWidget::setTabOrder(lbFontname, lbFontSize);
    QWidget::setTabOrder(lbFontSize, btnOK);
    QWidget::setTabOrder(btnOK, btnCancel);
    QWidget::setTabOrder(btnCancel, btnWeight);
    lbFontname->setFocus();

    connect(btnOK, &QPushButton::clicked, this, &dlgFont::btnOK_Action);
    connect(btnCancel, &QPushButton::clicked, this, &dlgFont::btnCancel_Action);
}

void dlgFont::Event_Open() {
    // Each installed family once, by the plain name that a clock keeps.
    lbFontname->addItems(InstalledFonts::families());
}

// Runs at each activation, not just the first, so a family or size picked before switching to
// another window gives way to the handed one when that is in the list. Without a match the list's
// selection is left alone.
void dlgFont::Event_Activate() {
    for (int i = 0; i < lbFontname->count(); ++i) {
        QListWidgetItem* item = lbFontname->item(i);
        if (item->text().compare(handed.FontName(), Qt::CaseInsensitive) == 0) {
            lbFontname->setCurrentRow(i);
            lbFontname->scrollToItem(item, QAbstractItemView::PositionAtTop);
            break;
        }
    }
    // A size outside the list selects no row.
    if (handed.FontSize >= SmallestSize && handed.FontSize <= LargestSize)
        lbFontSize->setCurrentRow(static_cast<int>(handed.FontSize - SmallestSize));
    // Selects the styles the font has; a style the user added stays selected.
    if (handed.FontWeight & FontStyle::Bold)
        btnWeight->setSelected(0, true);
    if (handed.FontWeight & FontStyle::Italic)
        btnWeight->setSelected(1, true);
}

// Preselects first, then passes the event on so that QDialog still does its own handling of it.
bool dlgFont::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        Event_Activate();
    return QDialog::event(event);
}

void dlgFont::btnOK_Action() {
    // Built up from zero, so the result carries the bold and italic values only; any other bits in
    // the handed font's weight are dropped.
    qint64 style = 0;
    if (btnWeight->isSelected(0))
        style += FontStyle::Bold;
    if (btnWeight->isSelected(1))
        style += FontStyle::Italic;

    // Starting from a copy of the handed font is what keeps its family or size when a list has no
    // selection. `handed` itself never changes.
    cmFont chosen = handed;
    if (const int familyRow = selectedRow(lbFontname); familyRow >= 0)
        chosen.setFontName(lbFontname->item(familyRow)->text());
    // Turns the row back into a size: row 6 gives 6 + 6 = 12.
    if (const int sizeRow = selectedRow(lbFontSize); sizeRow >= 0)
        chosen.FontSize = sizeRow + SmallestSize;
    chosen.FontWeight = style;
    // Emitted before accept(), so the caller's font and label are already updated when the dialog
    // closes and exec() returns.
    emit fontChosen(chosen);
    accept();
}

void dlgFont::btnCancel_Action() {
    reject();
}
