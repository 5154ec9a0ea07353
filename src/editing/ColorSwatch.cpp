#include "editing/ColorSwatch.h"

#include <QMouseEvent>
#include <QPainter>

ColorSwatch::ColorSwatch(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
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
}

void ColorSwatch::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        event->accept();
        emit pressed();
        return;
    }
    QWidget::mousePressEvent(event);
}
