#include "ui-kit/RoundedRect.h"

#include <QPainter>

RoundedRect::RoundedRect(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void RoundedRect::setFillColor(const QColor& color) {
    fill = color;
    update();
}

void RoundedRect::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // The corner size is the full width of the rounding, as a diameter.
    painter.drawRoundedRect(QRectF(rect()), corner / 2.0, corner / 2.0);
}
