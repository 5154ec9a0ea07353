/*
 * Builds the main toolbar from one table of button designs and reports presses as signals instead
 * of acting on them. A button sends its object name through itemPressed, and a choice in the PDF
 * button's menu sends its caption through dropDownChosen. applyLook() later swaps the icons for
 * the dark or light set, using the same table index for design and action.
 */
#include "shell/tbNew.h"

#include "shell/ImageResources.h"

#include <QMenu>
#include <QToolButton>

namespace {
// One row per button. The name becomes the action's object name and is what itemPressed carries,
// so renaming it affects the receivers of that signal.
struct ButtonDesign {
    const char* name;
    const char* caption;
    const char* helpTag;
    const char* startPicture;
    const char* darkPicture;
    // After a switch to light; only Add Logo differs from its start picture.
    const char* lightPicture;
};

// A row's position is its item index, so the order must agree with the index constants such as
// tbPDF. Too many rows would not compile, but too few would leave null strings at the end.
constexpr ButtonDesign designs[tbNew::ItemCount] = {
    {"tbNew", "New Clock", "Create a new clock", "v3_new", "v3_dark_new", "v3_new"},
    {"tbOpen", "Open Clock", "Open an existing clock file", "v3_open", "v3_dark_open", "v3_open"},
    {"tbSave", "Save Clock", "Save the clock to disk", "v3_save", "v3_dark_save", "v3_save"},
    {"tbAdd", "Add Item", "Add an item to the clock", "v3_additem", "v3_dark_additem",
     "v3_additem"},
    {"tbEdit", "Edit Item", "Edit the selected clock item", "v3_edititem", "v3_dark_edititem",
     "v3_edititem"},
    {"tbDelete", "Delete Item", "Delete the selected clock item", "v3_deleteitem",
     "v3_dark_deleteitem", "v3_deleteitem"},
    {"tbInsert", "Insert", "Insert a clock item at the selected position", "v3_insert",
     "v3_dark_insert", "v3_insert"},
    {"tbCopy", "Copy Item", "Copy the selected item to the bottom of the clock list", "v3_copy",
     "v3_dark_copy", "v3_copy"},
    {"tbPictureAdd", "Add Logo", "add Logo to Clock", "v3_logo", "v3_dark_image", "v3_image"},
    {"tbProperties", "Properties", "Edit clock properties such as PDF fonts, orientation and name.",
     "v3_properties", "v3_dark_properties", "v3_properties"},
    {"tbPDF", "Create PDF", "Create the PDF of the clock", "v3_pdf", "v3_dark_pdf", "v3_pdf"},
};

QIcon pictureNamed(const char* name) {
    return ImageResources::icon(QString::fromUtf8(name));
}
} // namespace

tbNew::tbNew(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("tbMain1"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    for (int i = 0; i < ItemCount; ++i) {
        auto* action = addAction(QString::fromUtf8(designs[i].caption));
        action->setObjectName(QString::fromUtf8(designs[i].name));
        action->setToolTip(QString::fromUtf8(designs[i].helpTag));
        action->setIcon(pictureNamed(designs[i].startPicture));
        const QString name = action->objectName();
        connect(action, &QAction::triggered, this, [this, name] { emit itemPressed(name); });
        items[i] = action;
    }
    // The PDF button opens its menu; each menu item exports one way.
    pdfDropDown = new QMenu(this);
    // The signal carries the caption itself, so receivers tell the two exports apart by these same
    // constants.
    for (const char* text : {PdfWithAnnotations, PdfNoAnnotations}) {
        const QString caption = QString::fromUtf8(text);
        connect(pdfDropDown->addAction(caption), &QAction::triggered, this,
                [this, caption] { emit dropDownChosen(caption); });
    }
    items[tbPDF]->setMenu(pdfDropDown);
    // In this mode the arrow opens the menu, while a click on the button's main part still
    // triggers the action and emits itemPressed with "tbPDF".
    if (auto* button = qobject_cast<QToolButton*>(widgetForAction(items[tbPDF])))
        button->setPopupMode(QToolButton::MenuButtonPopup);
}

QString tbNew::itemName(int index) {
    // The index is not checked; it must lie from 0 to ItemCount - 1.
    return QString::fromUtf8(designs[index].name);
}

// The constructor's start pictures stay until the first call. Add Logo begins with v3_logo,
// becomes v3_dark_image in dark mode and then v3_image in light mode, so it does not return to its
// first picture.
void tbNew::applyLook(bool dark) {
    for (int i = 0; i < ItemCount; ++i)
        items[i]->setIcon(pictureNamed(dark ? designs[i].darkPicture : designs[i].lightPicture));
}
