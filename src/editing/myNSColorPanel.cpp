#include "editing/myNSColorPanel.h"

#include "document/modClock.h"
#include "editing/ColorSwatch.h"

#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QWindow>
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

bool myNSColorPanel::eventFilter(QObject* watched, QEvent* event) {
    // A click on the window the panel belongs to raises that window, and some window managers
    // raise it over its own panel (openbox does, for a modal dialog): the panel comes back on
    // top. The manager raises the window before the click reaches it. A window raised another
    // way (a click on its title bar, which it never hears of) takes the focus and shows again
    // what the panel covered of it. Shown again while the user is in another program's window,
    // which moved away, it raises nothing.
    const bool raised = event->type() == QEvent::MouseButtonPress ||
                        event->type() == QEvent::FocusIn ||
                        (event->type() == QEvent::Expose && owner && owner->isActive());
    if (watched == owner && raised && isVisible())
        raise();
    return QColorDialog::eventFilter(watched, event);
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
    // The panel shows the colour the swatch holds, so that every colour picked for it that is
    // another one is a change the panel reports. Showing it is no pick: no swatch hears of it.
    {
        const QSignalBlocker noPick(this);
        setCurrentColor(pressed->fillColor());
    }
    iChoice = target;
    rectColor = pressed;
    const bool shown = isVisible();
    standAbove(pressed->window());
    // Every press places the panel anew: the window may have moved since it came up.
    placeBeside(pressed);
    if (!isVisible()) {
        show();
        if (!shown)
            modClock::SendToLog(QStringLiteral("ColPicker Show Called"));
    }
    // In front at every press, whatever came over it meanwhile, and with the keyboard: a
    // window manager need not focus a window shown while another takes a click, and Escape
    // meant for the panel must not reach the window that asked.
    raise();
    activateWindow();
}

void myNSColorPanel::standAbove(QWidget* asking) {
    QWindow* askingWindow = asking->windowHandle();
    QWindow* own = windowHandle();
    if (!own) {
        create();
        own = windowHandle();
    }
    if (owner != askingWindow) {
        if (owner)
            owner->removeEventFilter(this);
        owner = askingWindow;
        if (owner)
            owner->installEventFilter(this);
    }
    if (!askingWindow || !own || own->transientParent() == askingWindow)
        return;
    // The windowing system keeps a window above the one it belongs to, and lets it take input
    // while that one is modal; it learns whom the panel belongs to only when the panel is shown.
    if (isVisible())
        hide();
    own->setTransientParent(askingWindow);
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
