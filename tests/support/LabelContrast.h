#pragma once

// What a label shows against what lies behind it, read from the pixels a user sees, and the
// palettes of a light and a dark desktop.
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QWidget>

namespace LabelContrast {

// Pixels of `area` clearly lighter or darker than `background`.
struct Ink {
    int lighter = 0;
    int darker = 0;
};

inline Ink inkIn(const QImage& shot, const QRect& area, const QColor& background) {
    constexpr int Clearly = 0x50; // apart in lightness by more than this
    Ink ink;
    const int behind = background.lightness();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const int lightness = QColor(shot.pixel(x, y)).lightness();
            ink.lighter += lightness > behind + Clearly;
            ink.darker += lightness < behind - Clearly;
        }
    return ink;
}

// The ink of one label in a picture of `window`, which holds it.
inline Ink inkOf(const QImage& windowShot, const QWidget* window, const QWidget* label,
                 const QColor& background) {
    return inkIn(windowShot, QRect(label->mapTo(window, QPoint(0, 0)), label->size()), background);
}

// The palette of a dark desktop: light text on dark grey windows.
inline QPalette darkDesktop() {
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, QColor(0x32, 0x32, 0x32));
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Button, QColor(0x3C, 0x3C, 0x3C));
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    palette.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    return palette;
}

// Puts the application palette back however the test ends.
class PaletteRestorer {
public:
    ~PaletteRestorer() { QApplication::setPalette(saved); }

private:
    QPalette saved = QApplication::palette();
};

} // namespace LabelContrast
