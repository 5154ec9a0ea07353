#pragma once

#include <QPalette>

class QColor;
class QWidget;

// Colours a window sets on its own controls, whatever the system's look.
namespace TextColours {

// Sets one colour of the widget's palette.
void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour);
// A text field with black text on white, in the light and the dark look alike.
void blackOnWhite(QWidget* widget);
// How far apart two colours stand to the eye, as the WCAG contrast ratio: 1 for one colour,
// 21 for black on white; text wants 4.5, large text and the parts of a control 3.
double contrast(const QColor& a, const QColor& b);

} // namespace TextColours
