#include "editing/myNSColorPanel.h"

#include "document/modClock.h"
#include "editing/ColorSwatch.h"

#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <optional>
#include <vector>

namespace {
QPointer<myNSColorPanel> thePanel;

constexpr int Gap = 8; // between the panel and what it stands beside

QRect globalRect(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// The place of a panel of `size` beside `keepClear` (right, left, below, then above), moved
// along that side to lie wholly on `screen`; none when no side has room.
std::optional<QRect> besideOnScreen(const QRect& keepClear, const QSize& size,
                                    const QRect& screen) {
    const auto along = [](int at, int length, int first, int last) {
        return std::clamp(at, first, std::max(first, last - length + 1));
    };
    const int y = along(keepClear.top(), size.height(), screen.top(), screen.bottom());
    const int x = along(keepClear.left(), size.width(), screen.left(), screen.right());
    const QRect candidates[] = {
        {QPoint(keepClear.right() + 1 + Gap, y), size},
        {QPoint(keepClear.left() - Gap - size.width(), y), size},
        {QPoint(x, keepClear.bottom() + 1 + Gap), size},
        {QPoint(x, keepClear.top() - Gap - size.height()), size},
    };
    for (const QRect& candidate : candidates)
        if (screen.contains(candidate) && !candidate.intersects(keepClear))
            return candidate;
    return std::nullopt;
}
} // namespace

myNSColorPanel::myNSColorPanel() : QColorDialog(nullptr) {
    setObjectName(QStringLiteral("colPicker"));
    setWindowFlag(Qt::Tool);
    setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    setModal(false);
    setWindowModality(Qt::NonModal);
    connect(this, &QColorDialog::currentColorChanged, this, &myNSColorPanel::Event_Changed);
}

ColorSwatch* myNSColorPanel::targetSwatch() const {
    // A swatch whose window is closed (or closing) receives nothing.
    return rectColor && rectColor->isVisible() ? rectColor.data() : nullptr;
}

void myNSColorPanel::Event_Changed() {
    modClock::SendToLog(QStringLiteral("Color Picker - ") + QString::number(iChoice));
    const QColor color = currentColor();
    if (ColorSwatch* swatch = targetSwatch())
        swatch->pick(color);
    chosenColor = color;
}

void myNSColorPanel::Event_Shown() {
    modClock::SendToLog(QStringLiteral("Color Panel MBS Shown"));
}

void myNSColorPanel::showEvent(QShowEvent* event) {
    QColorDialog::showEvent(event);
    Event_Shown();
}

void myNSColorPanel::takeSwatchPress(ColorSwatch* pressed, ColorSwatch* other, int target) {
    modClock::SendToLog(pressed->objectName() + QStringLiteral(" Clicked"));
    pressed->setBorderWidth(3);
    other->setBorderWidth(1);
    iChoice = target;
    rectColor = pressed;
    // Every press places the panel anew: the window may have moved since it came up.
    placeBeside(pressed);
    if (!isVisible()) {
        show();
        modClock::SendToLog(QStringLiteral("ColPicker Show Called"));
    }
}

void myNSColorPanel::placeBeside(const ColorSwatch* pressed) {
    const QWidget* asking = pressed->window();
    const QScreen* screen = asking->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // Before its first showing the panel has the size it will show at, but no frame yet.
    ensurePolished();
    if (!testAttribute(Qt::WA_Resized))
        adjustSize();
    QSize frame = frameGeometry().size();
    if (frame == size()) // not framed yet: the asking window's frame stands in for its own
        frame += asking->frameGeometry().size() - asking->size();

    std::vector<QRect> keepClear{asking->frameGeometry()};
    QRect buttons;
    if (const QWidget* group = pressed->parentWidget()) {
        if (group != asking)
            keepClear.push_back(globalRect(group));
        for (const QPushButton* button :
             group->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
            if (button->isVisible())
                buttons |= globalRect(button);
    }
    if (!buttons.isEmpty())
        keepClear.push_back(buttons);

    for (const QRect& rect : keepClear) {
        if (const std::optional<QRect> place = besideOnScreen(rect, frame, available)) {
            move(place->topLeft());
            return;
        }
    }
    // No room anywhere: on the screen, on the side away from the window.
    const bool left = asking->frameGeometry().center().x() > available.center().x();
    move(left ? available.left() : available.right() - frame.width() + 1, available.top());
}

void myNSColorPanel::closePanel() {
    close();
    iChoice = NoTarget;
    rectColor = nullptr;
}

myNSColorPanel* myNSColorPanel::shared() {
    if (!thePanel) {
        thePanel = new myNSColorPanel();
        thePanel->hide();
        thePanel->iChoice = NoTarget;
    }
    return thePanel;
}

myNSColorPanel* myNSColorPanel::sharedIfBuilt() {
    return thePanel;
}

void myNSColorPanel::closeShared() {
    if (thePanel)
        thePanel->closePanel();
}
