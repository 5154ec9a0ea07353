#include "ui-kit/TextColours.h"

#include <QWidget>

namespace TextColours {

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

void blackText(QWidget* widget) {
    setColour(widget, QPalette::WindowText, Qt::black);
}

void blackOnWhite(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    widget->setPalette(palette);
}

} // namespace TextColours
