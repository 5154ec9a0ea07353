/*
 * Forwards widget events to optional std::function handlers, so a window can draw and react
 * without subclassing. An unset handler is skipped.
 */
#include "ui-kit/EventCanvas.h"

#include <QDragEnterEvent>
#include <QPainter>

EventCanvas::EventCanvas(QWidget* parent) : QWidget(parent) {
    // Clicking the canvas leaves keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

void EventCanvas::paintEvent(QPaintEvent*) {
    if (!onPaint)
        return;
    QPainter painter(this);
    onPaint(painter);
}

void EventCanvas::mousePressEvent(QMouseEvent* event) {
    if (onMousePress)
        onMousePress(event);
    else
        QWidget::mousePressEvent(event);
}

void EventCanvas::dragEnterEvent(QDragEnterEvent* event) {
    if (onDragEnter)
        onDragEnter(event);
}

void EventCanvas::dragMoveEvent(QDragMoveEvent* event) {
    if (onDragEnter)
        event->acceptProposedAction();
}

void EventCanvas::dragLeaveEvent(QDragLeaveEvent* event) {
    if (onDragLeave)
        onDragLeave(event);
}

void EventCanvas::dropEvent(QDropEvent* event) {
    if (onDrop)
        onDrop(event);
}
