#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <array>

class ClockState;
class QPainter;

// The one-line status strip under the clock: name, running time, time left or over,
// orientation.
namespace StatusLine {

struct Text {
    QString text;
    int x = 0; // left edge
};

constexpr int Baseline = 16;
constexpr int TextSize = 12;
// A press left of this opens the clock's properties.
constexpr int PropertiesPressLimit = 200;

// The four texts in drawing order, placed for a strip `width` pixels wide.
std::array<Text, 4> texts(const ClockState& clock, int width);

// Dark: black strip, white text. Light: nothing filled, black text.
void paint(QPainter& painter, const ClockState& clock, QSize strip, const QFont& font, bool dark);

inline bool opensProperties(int x) {
    return x < PropertiesPressLimit;
}

} // namespace StatusLine
