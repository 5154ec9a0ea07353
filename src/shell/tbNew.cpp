#include "shell/tbNew.h"

#include <QMenu>
#include <QToolButton>

namespace {
struct ButtonDesign {
    const char* name;
    const char* caption;
    const char* helpTag;
};

constexpr ButtonDesign designs[tbNew::ItemCount] = {
    {"tbNew", "New Clock", "Create a new clock"},
    {"tbOpen", "Open Clock", "Open an existing clock file"},
    {"tbSave", "Save Clock", "Save the clock to disk"},
    {"tbAdd", "Add Item", "Add an item to the clock"},
    {"tbEdit", "Edit Item", "Edit the selected clock item"},
    {"tbDelete", "Delete Item", "Delete the selected clock item"},
    {"tbInsert", "Insert", "Insert a clock item at the selected position"},
    {"tbCopy", "Copy Item", "Copy the selected item to the bottom of the clock list"},
    {"tbPictureAdd", "Add Logo", "add Logo to Clock"},
    {"tbProperties", "Properties",
     "Edit clock properties such as PDF fonts, orientation and name."},
    {"tbPDF", "Create PDF", "Create the PDF of the clock"},
};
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
        const QString name = action->objectName();
        connect(action, &QAction::triggered, this, [this, name] { emit itemPressed(name); });
        items[i] = action;
    }
    // The PDF button opens its menu; each menu item exports one way.
    pdfDropDown = new QMenu(this);
    for (const char* text : {PdfWithAnnotations, PdfNoAnnotations}) {
        const QString caption = QString::fromUtf8(text);
        connect(pdfDropDown->addAction(caption), &QAction::triggered, this,
                [this, caption] { emit dropDownChosen(caption); });
    }
    items[tbPDF]->setMenu(pdfDropDown);
    if (auto* button = qobject_cast<QToolButton*>(widgetForAction(items[tbPDF])))
        button->setPopupMode(QToolButton::MenuButtonPopup);
}

QString tbNew::itemName(int index) {
    return QString::fromUtf8(designs[index].name);
}

void tbNew::applyLook(bool) {}
