/*
 * Chooses between the dark and light look from the application palette, unless a look has been
 * forced.
 */
#include "shell/Appearance.h"

#include <QGuiApplication>
#include <QPalette>

bool Appearance::isDarkMode() {
    // Tests whether a look is set, not which: force(false) gives light whatever the palette says.
    if (forced)
        return *forced;
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightness() <
           palette.color(QPalette::WindowText).lightness();
}

void Appearance::force(std::optional<bool> dark) {
    forced = dark;
}
