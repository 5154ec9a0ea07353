/*
 * Changes single roles of a widget's palette and measures how well two colours can be told apart,
 * with no state kept between calls.
 */
#include "ui-kit/TextColours.h"

#include <QColor>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace TextColours {

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    // This is a copy: the widget's other roles keep their colours, and nothing shows until the
    // copy is set back.
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

void blackOnWhite(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    widget->setPalette(palette);
}

double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments makes no difference.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace TextColours
