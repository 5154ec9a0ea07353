#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <array>

class ClockState;
class QFontMetricsF;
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
// The least room between two texts on the line, about a space, so that no two read as one.
constexpr int Gap = 4;
// A press left of this opens the clock's properties.
constexpr int PropertiesPressLimit = 200;

// The four texts in drawing order at their designed places in a strip `width` pixels wide. The
// name is taken only as far as such a strip could show it, so that the cost of a paint never
// grows with the clock's name.
std::array<Text, 4> texts(const ClockState& clock, int width);

// The same texts where the strip draws them in a font measured by `metrics`: at their designed
// places where they fit; a text that would come nearer than `Gap` to the one before it on the
// line moves right, and the name, which starts the line and never pushes the others, is cut
// short with "…" before the next text.
std::array<Text, 4> laidOut(const ClockState& clock, int width, const QFontMetricsF& metrics);

// Dark: black strip, white text. Light: nothing filled, black text.
void paint(QPainter& painter, const ClockState& clock, QSize strip, const QFont& font, bool dark);

inline bool opensProperties(int x) {
    return x < PropertiesPressLimit;
}

} // namespace StatusLine
