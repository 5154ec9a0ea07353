#pragma once

#include <QColor>
#include <optional>

// Light or dark look. Qt 6.4 has no colour-scheme query, so the application palette
// decides: dark when the window colour is darker than the text on it. Tests may force a look.
class Appearance {
public:
    static bool isDarkMode();
    static void force(std::optional<bool> dark);

    // The colours that follow the appearance: the main window's background, the fill of its
    // three frames, and the side-panel inspector's inner rectangle and background.
    struct Look {
        QColor windowBackground;
        QColor frameFill;
        QColor inspectorInner;
        QColor inspectorBackground;
    };
    // What the layout gives before any appearance is applied.
    static inline const Look LayoutLook{QColor(0xEB, 0xEB, 0xEB), QColor(0xFF, 0xFF, 0xFF),
                                        QColor(0xD6, 0xD6, 0xD6), QColor(0xEB, 0xEB, 0xEB)};
    static inline const Look DarkLook{QColor(0x00, 0x00, 0x00), QColor(0x42, 0x42, 0x42),
                                      QColor(0x55, 0x55, 0x55), QColor(0x00, 0x00, 0x00)};
    // The light look after a switch differs from the layout's by design.
    static inline const Look LightLook{QColor(0xD6, 0xD6, 0xD6), QColor(0xFF, 0xFF, 0xFF),
                                       QColor(0xEB, 0xEB, 0xEB), QColor(0xD6, 0xD6, 0xD6)};
    static const Look& look(bool dark) { return dark ? DarkLook : LightLook; }

private:
    inline static std::optional<bool> forced;
};
