/*
 * Builds the main toolbar from two constant tables and reports presses as signals, without running
 * any command itself. One index ties everything together: an Item value picks the row in designs,
 * the action in items and, through commandOf, the command; DropDownItem does the same for the PDF
 * menu. The constructor sets the first pictures, and applyLook later swaps them for the dark or
 * light ones. The overflow arrow is separate: it is drawn from the palette and renewed in
 * changeEvent.
 */
#include "app/tbNew.h"

#include "ui-kit/ImageResources.h"

#include <QEvent>
#include <QIconEngine>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {
struct ButtonDesign {
    const char* name;
    const char* caption;
    const char* helpTag;
    // Shown from construction until the first applyLook, which picks only between the dark and
    // light pictures.
    const char* startPicture;
    const char* darkPicture;
    // After a switch to light; only Add Logo differs from its start picture.
    const char* lightPicture;
    Command command;
};

// Rows must stand in the order of tbNew::Item: tbDelete is 5, so its design is the sixth row. Too
// many rows fail to compile, but a missing one leaves null texts at the end and swapped ones give
// a button another's command.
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

// In the order of DropDownItem. The first entry runs the same command as the PDF button itself.
constexpr DropDownDesign dropDownDesigns[tbNew::DropDownCount] = {
    {"Export PDF (With Annotations)", Command::PdfWithAnnotations},
    {"Export PDF (No Annotations)", Command::PdfNoAnnotations},
};

QIcon pictureNamed(const char* name) {
    return ImageResources::icon(QString::fromUtf8(name));
}

// Two chevrons pointing the way the toolbar runs on, at any size and pixel ratio.
class OverflowArrow : public QIconEngine {
public:
    // Colour and direction are fixed for the engine's life, so a change of either needs a new
    // engine, which drawOverflowArrow makes.
    OverflowArrow(const QColor& colour, Qt::LayoutDirection direction)
        : colour(colour), direction(direction) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        constexpr qreal Width = 9.0, Height = 9.0;
        // Centres a 9 by 9 box in the rectangle. QRectF keeps the true middle: for 16 by 16 at the
        // origin it is (8, 8) and the corner (3.5, 3.5), where QRect would round the centre to (7,
        // 7).
        const QPointF corner = QRectF(rect).center() - QPointF(Width / 2, Height / 2);
        QPainterPath chevrons;
        for (const qreal x : {0.0, 4.5}) {
            chevrons.moveTo(x, 0.5);
            chevrons.lineTo(x + 4.0, Height / 2);
            chevrons.lineTo(x, Height - 0.5);
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(corner);
        // Mirrors within the same box: x becomes 9 - x, so the tip at 8.5 lands at 0.5. Without
        // the shift the scaling would flip the arrow out of the box to the left.
        if (direction == Qt::RightToLeft) {
            painter->translate(Width, 0.0);
            painter->scale(-1.0, 1.0);
        }
        // Fades a copy, so that the stored colour stays at full strength for the next enabled
        // paint.
        QColor drawn = colour;
        if (mode == QIcon::Disabled)
            drawn.setAlphaF(0.4);
        painter->setPen(QPen(drawn, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->drawPath(chevrons);
        painter->restore();
    }
    // `size` in device pixels, `scale` of them to a logical pixel; the rest stays transparent.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, which would show around the chevrons.
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is converted. Drawing is in
            // logical pixels: 32 by 32 at scale 2 gives a rectangle of 16 by 16, and the 9 wide
            // arrow covers 18 device pixels.
            QPainter painter(&image);
            painter.scale(scale, scale);
            paint(&painter, QRect(QPoint(), size / scale), mode, state);
        }
        return QPixmap::fromImage(image);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    // QIcon asks for a copy of the engine when a shared icon is about to be changed; the copy
    // needs both values to draw alike.
    QIconEngine* clone() const override { return new OverflowArrow(colour, direction); }

private:
    QColor colour;
    Qt::LayoutDirection direction;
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
        action->setIcon(pictureNamed(designs[i].startPicture));
        // Captured by value, since the loop variable is gone by the time the button is pressed.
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
    // This mode splits the button: its face still triggers the action and so emits
    // itemPressed(tbPDF), while the small arrow beside it opens the menu.
    if (auto* button = qobject_cast<QToolButton*>(widgetForAction(items[tbPDF])))
        button->setPopupMode(QToolButton::MenuButtonPopup);
    drawOverflowArrow();
}

void tbNew::drawOverflowArrow() {
    // Qt makes this button itself and it is found only by its internal name. If none is found, the
    // style's own picture simply stays. The QIcon takes ownership of the new engine.
    if (auto* arrow = findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"),
                                              Qt::FindDirectChildrenOnly))
        arrow->setIcon(
            QIcon(new OverflowArrow(palette().color(QPalette::WindowText), layoutDirection())));
}

void tbNew::changeEvent(QEvent* event) {
    QToolBar::changeEvent(event);
    // The arrow follows the look: a new palette or style, and the way the text runs.
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        // Redrawn at once, after the base class has handled the change, so the colour is read from
        // the new palette.
        drawOverflowArrow();
        break;
    case QEvent::LayoutDirectionChange:
        // The arrow itself takes the style's picture again for this change; this one comes
        // after it.
        QMetaObject::invokeMethod(this, &tbNew::drawOverflowArrow, Qt::QueuedConnection);
        break;
    default:
        break;
    }
}

// The index isn't checked and must lie from 0 to ItemCount - 1.
QString tbNew::itemName(int index) {
    return QString::fromUtf8(designs[index].name);
}

Command tbNew::commandOf(Item item) {
    return designs[item].command;
}

// The enum type chooses the table, as the numbers overlap: ExportWithAnnotations and tbNewClock
// are both 0. A value cast to the wrong enum would give another command.
Command tbNew::commandOf(DropDownItem item) {
    return dropDownDesigns[item].command;
}

// Changes the pictures only; texts, enabled states and the overflow arrow are left alone.
void tbNew::applyLook(bool dark) {
    for (int i = 0; i < ItemCount; ++i)
        items[i]->setIcon(pictureNamed(dark ? designs[i].darkPicture : designs[i].lightPicture));
}
