#include "editing/ColorSwatch.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

ColorSwatch::ColorSwatch(QWidget* parent) : QWidget(parent) {
    // Reached with Tab; a click leaves the focus where it was, so Return after picking a colour
    // with the mouse still goes to the window's default button.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
}

void ColorSwatch::setFillColor(const QColor& color) {
    fill = color;
    update();
}

void ColorSwatch::pick(const QColor& color) {
    setFillColor(color);
    emit picked(color);
}

void ColorSwatch::setBorderWidth(int width) {
    border = width;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), fill);
    // The border lies inside the swatch, `border` pixels deep.
    for (int inset = 0; inset < border; ++inset) {
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(rect().adjusted(inset, inset, -1 - inset, -1 - inset));
    }
    if (hasFocus()) {
        // A white ring, then two of the highlight colour: whatever the fill, one of them stands
        // out from it.
        const QColor rings[] = {Qt::white, palette().color(QPalette::Highlight),
                                palette().color(QPalette::Highlight)};
        for (int ring = 0; ring < 3; ++ring) {
            const int inset = border + ring;
            painter.setPen(QPen(rings[ring], 1));
            painter.drawRect(rect().adjusted(inset, inset, -1 - inset, -1 - inset));
        }
    }
}

void ColorSwatch::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        event->accept();
        emit pressed();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ColorSwatch::keyPressEvent(QKeyEvent* event) {
    const bool presses = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                         event->key() == Qt::Key_Enter;
    if (!presses || event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // A key held down presses once, as a mouse button held down does.
    if (!event->isAutoRepeat())
        emit pressed();
}
