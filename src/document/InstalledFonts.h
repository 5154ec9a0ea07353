#pragma once

#include <QString>

// Whether a font family can be used on this computer.
namespace InstalledFonts {

// True when an installed family has this name (letter case ignored), or when fontconfig
// declares a metric-compatible alias for it that is installed (Arial -> Liberation Sans).
// A mere fallback font, such as the default sans-serif family, does not count.
bool isAvailable(const QString& family);

} // namespace InstalledFonts
