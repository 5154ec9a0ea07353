/*
 * Repositions registered widgets when their container changes size. Each entry keeps a design
 * rectangle and the container size it was measured in, and every pass computes from those rather
 * than from the widget's current geometry, so repeated resizing does not accumulate error. The
 * widgets are held as plain pointers and must outlive any later pass.
 */
#include "ui-kit/AnchorLayout.h"

#include <QWidget>

void AnchorLayout::add(QWidget* widget, int edges, QSize container) {
    anchors.append({widget, edges, widget->geometry(), container});
}

void AnchorLayout::remeasure(QWidget* widget, const QRect& geometry, QSize container) {
    for (auto& anchor : anchors) {
        if (anchor.widget == widget) {
            anchor.designed = geometry;
            anchor.designContainer = container;
        }
    }
}

void AnchorLayout::apply(QSize container) const {
    for (const auto& anchor : anchors)
        anchor.widget->setGeometry(
            shown(place(anchor.designed, anchor.designContainer, anchor.edges, container)));
}

QRect AnchorLayout::shown(const QRect& place) {
    // Clamping happens only on the way to the widget; the stored design keeps a negative size.
    return {place.topLeft(), QSize(qMax(0, place.width()), qMax(0, place.height()))};
}

QRect AnchorLayout::place(const QRect& designed, QSize designContainer, int edges,
                          QSize container) {
    // With a container grown from 300 to 360 wide, dw is 60: a widget at 200, 80 wide, moves to
    // 260 if locked right only, or becomes 140 wide if locked left and right.
    const int dw = container.width() - designContainer.width();
    const int dh = container.height() - designContainer.height();
    QRect r = designed;
    // Locked to both sides: stretch; locked only to the far side: move with it.
    if ((edges & Left) && (edges & Right))
        r.setWidth(designed.width() + dw);
    else if (edges & Right)
        r.moveLeft(designed.left() + dw);
    if ((edges & Top) && (edges & Bottom))
        r.setHeight(designed.height() + dh);
    else if (edges & Bottom)
        r.moveTop(designed.top() + dh);
    return r;
}
