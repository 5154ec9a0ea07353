#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

// Counts the events of one type a widget receives (paints, raises, ...), from now on.
class EventCount : public QObject {
public:
    EventCount(QWidget* widget, QEvent::Type type) : type(type) {
        widget->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == type;
        return false;
    }

private:
    QEvent::Type type;
};
