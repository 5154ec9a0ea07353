#include "app/tbNew.h"

#include "ui-kit/ImageResources.h"

#include <QMenu>
#include <QToolButton>

namespace {
struct ButtonDesign {
    const char* name;
    const char* caption;
    const char* helpTag;
    const char* startPicture;
    const char* darkPicture;
    // After a switch to light; only Add Logo differs from its start picture.
    const char* lightPicture;
    Command command;
};

constexpr ButtonDesign designs[tbNew::ItemCount] = {
    {"tbNew", "New Clock", "Create a new clock", "v3_new", "v3_dark_new", "v3_new",
     Command::NewClock},
    {"tbOpen", "Open Clock", "Open an existing clock file", "v3_open", "v3_dark_open", "v3_open",
     Command::OpenClock},
    {"tbSave", "Save Clock", "Save the clock to disk", "v3_save", "v3_dark_save", "v3_save",
     Command::SaveClock},
    {"tbAdd", "Add Item", "Add an item to the clock", "v3_additem", "v3_dark_additem", "v3_additem",
     Command::AddItem},
    {"tbEdit", "Edit Item", "Edit the selected clock item", "v3_edititem", "v3_dark_edititem",
     "v3_edititem", Command::EditItem},
    {"tbDelete", "Delete Item", "Delete the selected clock item", "v3_deleteitem",
     "v3_dark_deleteitem", "v3_deleteitem", Command::DeleteItem},
    {"tbInsert", "Insert", "Insert a clock item at the selected position", "v3_insert",
     "v3_dark_insert", "v3_insert", Command::InsertItem},
    {"tbCopy", "Copy Item", "Copy the selected item to the bottom of the clock list", "v3_copy",
     "v3_dark_copy", "v3_copy", Command::CopyItem},
    {"tbPictureAdd", "Add Logo", "add Logo to Clock", "v3_logo", "v3_dark_image", "v3_image",
     Command::AddLogo},
    {"tbProperties", "Properties", "Edit clock properties such as PDF fonts, orientation and name.",
     "v3_properties", "v3_dark_properties", "v3_properties", Command::ClockProperties},
    {"tbPDF", "Create PDF", "Create the PDF of the clock", "v3_pdf", "v3_dark_pdf", "v3_pdf",
     Command::PdfWithAnnotations},
};

struct DropDownDesign {
    const char* text;
    Command command;
};

constexpr DropDownDesign dropDownDesigns[tbNew::DropDownCount] = {
    {"Export PDF (With Annotations)", Command::PdfWithAnnotations},
    {"Export PDF (No Annotations)", Command::PdfNoAnnotations},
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
        const auto pressed = static_cast<Item>(i);
        connect(action, &QAction::triggered, this, [this, pressed] { emit itemPressed(pressed); });
        items[i] = action;
    }
    // The PDF button opens its menu; each menu item exports one way.
    pdfDropDown = new QMenu(this);
    for (int i = 0; i < DropDownCount; ++i) {
        const auto chosen = static_cast<DropDownItem>(i);
        QAction* entry = pdfDropDown->addAction(QString::fromUtf8(dropDownDesigns[i].text));
        connect(entry, &QAction::triggered, this, [this, chosen] { emit dropDownChosen(chosen); });
    }
    items[tbPDF]->setMenu(pdfDropDown);
    if (auto* button = qobject_cast<QToolButton*>(widgetForAction(items[tbPDF])))
        button->setPopupMode(QToolButton::MenuButtonPopup);
}

QString tbNew::itemName(int index) {
    return QString::fromUtf8(designs[index].name);
}

Command tbNew::commandOf(Item item) {
    return designs[item].command;
}

Command tbNew::commandOf(DropDownItem item) {
    return dropDownDesigns[item].command;
}

void tbNew::applyLook(bool dark) {
    for (int i = 0; i < ItemCount; ++i)
        items[i]->setIcon(pictureNamed(dark ? designs[i].darkPicture : designs[i].lightPicture));
}
