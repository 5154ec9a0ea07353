#pragma once

#include <optional>

// Light or dark look. Qt 6.4 has no colour-scheme query, so the application palette
// decides: dark when the window colour is darker than the text on it. Tests may force a look.
class Appearance {
public:
    static bool isDarkMode();
    static void force(std::optional<bool> dark);

private:
    inline static std::optional<bool> forced;
};
