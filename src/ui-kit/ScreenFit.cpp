/*
 * Fits a window by its outer rectangle: the frame is added to the wanted geometry, the size and
 * then the position are bounded by the screen's available area, and the frame is taken off again.
 */
#include "ui-kit/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace ScreenFit {

QMargins frameOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

QRect onScreen(const QWidget& window, const QRect& wanted) {
    // Before the windowing system frames the window, its frame is not known and counts as none.
    return onScreen(window, wanted, frameOf(window));
}

QRect onScreen(const QWidget& window, const QRect& wanted, const QMargins& frame) {
    const QScreen* screen = QGuiApplication::screenAt(wanted.center());
    if (!screen)
        screen = window.screen();
    if (!screen)
        return wanted;
    const QRect available = screen->availableGeometry();
    const QSize minimum = window.minimumSize().expandedTo(window.minimumSizeHint());

    QRect fitted = wanted.marginsAdded(frame);
    fitted.setSize(fitted.size().boundedTo(available.size()).expandedTo(minimum.grownBy(frame)));
    // QRect's right and bottom edges are inclusive, hence the + 1: on 0 to 1919, a length of 800
    // starts at 1120 at most. A length beyond the area would put that limit below `first`; max()
    // keeps the clamp valid and pins the left or top edge.
    const auto along = [](int at, int length, int first, int last) {
        return std::clamp(at, first, std::max(first, last - length + 1));
    };
    fitted.moveTo(along(fitted.left(), fitted.width(), available.left(), available.right()),
                  along(fitted.top(), fitted.height(), available.top(), available.bottom()));
    return fitted.marginsRemoved(frame);
}

} // namespace ScreenFit
