#pragma once

// The light and dark looks as the desktop hands them to Qt, and how far apart colours on screen
// stand: what the user sees of a control, measured in its pixels.
#include "ui-kit/Appearance.h"
#include "ui-kit/TextColours.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace LookContrast {

// A dark desktop's palette: dark grey window and buttons, light text, a blue selection.
inline QPalette darkDesktopPalette() {
    QPalette palette;
    const QColor window(0x35, 0x35, 0x35), text(0xEE, 0xEE, 0xEC);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Base, QColor(0x2D, 0x2D, 0x2D));
    palette.setColor(QPalette::AlternateBase, QColor(0x3A, 0x3A, 0x3A));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    palette.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x45));
    palette.setColor(QPalette::Mid, QColor(0x2A, 0x2A, 0x2A));
    palette.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x20));
    palette.setColor(QPalette::Shadow, QColor(0x10, 0x10, 0x10));
    palette.setColor(QPalette::Highlight, QColor(0x15, 0x53, 0x9E));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(0x90, 0x90, 0x90));
    return palette;
}

// The application in the light or the dark look, as the desktop gives it, for as long as it
// lives; then as it was.
class ScopedLook {
public:
    explicit ScopedLook(bool dark) {
        Appearance::force(dark);
        QApplication::setPalette(dark ? darkDesktopPalette()
                                      : QApplication::style()->standardPalette());
    }
    ~ScopedLook() {
        Appearance::force(std::nullopt);
        QApplication::setPalette(saved);
    }
    ScopedLook(const ScopedLook&) = delete;
    ScopedLook& operator=(const ScopedLook&) = delete;

private:
    QPalette saved = QApplication::palette();
};

using TextColours::contrast;

// How far apart two colours are on screen, hue included: the distance of their RGB values,
// 0 to 441.
inline double distance(const QColor& a, const QColor& b) {
    const double r = a.red() - b.red(), g = a.green() - b.green(), bl = a.blue() - b.blue();
    return std::sqrt(r * r + g * g + bl * bl);
}

// The colour that covers most of the picture: what a control is filled with.
inline QColor dominantColour(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> counts;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            ++counts[rgb.pixel(x, y)];
    const auto most =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? QColor() : QColor::fromRgb(most->first);
}

// The strongest contrast of any pixel of the picture against `background`: how well what is
// drawn on it (text, an arrow) stands out.
inline double strongestContrast(const QImage& picture, const QColor& background) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    double strongest = 1.0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            strongest = std::max(strongest, contrast(QColor::fromRgb(rgb.pixel(x, y)), background));
    return strongest;
}

// Pixels of `area` clearly lighter or darker than `background`: the ink of a text drawn there.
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

// The ink reads in the look: letters clearly lighter than their ground in the dark look, darker
// in the light one, and none the other way.
inline void expectReads(const Ink& ink, bool dark) {
    EXPECT_GT(dark ? ink.lighter : ink.darker, 0);
    EXPECT_EQ(dark ? ink.darker : ink.lighter, 0);
}

// Puts the application palette back however the test ends.
class PaletteRestorer {
public:
    ~PaletteRestorer() { QApplication::setPalette(saved); }

private:
    QPalette saved = QApplication::palette();
};

} // namespace LookContrast
