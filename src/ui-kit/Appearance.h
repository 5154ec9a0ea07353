#pragma once

#include <QColor>
#include <QPalette>
#include <functional>
#include <optional>

// Light or dark look. Qt 6.4 has no colour-scheme query. At start-up the application palette
// decides: dark when its window colour is darker than the text on it. A later switch of the
// desktop may leave that palette as it was (the GTK theme does), so each change notification
// also reads what the platform now reports, and whichever of the two changed decides.
// Tests may force a look, or stand in for the platform.
class Appearance {
public:
    static bool isDarkMode();
    // Whether the palette is a dark one: its window darker than its text.
    static bool readsDark(const QPalette& palette);
    // A forced look, or none; either way the next query starts afresh as at start-up.
    static void force(std::optional<bool> dark);
    // The desktop announced a change of appearance: reads the platform anew. When the platform
    // switched and the application palette stayed behind, returns the platform's palette for
    // the application to take, as it would have at start-up.
    static std::optional<QPalette> systemChanged();
    // The palette the platform reports for its current appearance; an empty source is the
    // platform's own.
    using PlatformPalette = std::function<QPalette()>;
    static void setPlatformPalette(PlatformPalette source);

    // The colours that follow the appearance: the main window's background, the fill of its
    // three frames, the side-panel inspector's inner rectangle and background, and the text of
    // the labels on the segment editors.
    struct Look {
        QColor windowBackground;
        QColor frameFill;
        QColor inspectorInner;
        QColor inspectorBackground;
        QColor text;
    };
    // What the layout gives before any appearance is applied.
    static inline const Look LayoutLook{QColor(0xEB, 0xEB, 0xEB), QColor(0xFF, 0xFF, 0xFF),
                                        QColor(0xD6, 0xD6, 0xD6), QColor(0xEB, 0xEB, 0xEB),
                                        QColor(0x00, 0x00, 0x00)};
    static inline const Look DarkLook{QColor(0x00, 0x00, 0x00), QColor(0x42, 0x42, 0x42),
                                      QColor(0x55, 0x55, 0x55), QColor(0x00, 0x00, 0x00),
                                      QColor(0xFF, 0xFF, 0xFF)};
    // The light look after a switch differs from the layout's by design.
    static inline const Look LightLook{QColor(0xD6, 0xD6, 0xD6), QColor(0xFF, 0xFF, 0xFF),
                                       QColor(0xEB, 0xEB, 0xEB), QColor(0xD6, 0xD6, 0xD6),
                                       QColor(0x00, 0x00, 0x00)};
    static const Look& look(bool dark) { return dark ? DarkLook : LightLook; }

private:
    // Whether each source read dark when it was last looked at.
    struct Readings {
        bool application;
        bool platform;
    };
    static QPalette platformPalette();
    static void noticeApplicationPalette();

    inline static std::optional<bool> forced;
    inline static PlatformPalette platformSource;
    inline static std::optional<Readings> seen;
    inline static bool dark = false;
};
