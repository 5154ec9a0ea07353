#pragma once

#include <QString>
#include <QStringList>

// Whether a font family can be used on this computer, and which families it has.
namespace InstalledFonts {

// The installed families, each once by its plain name (cmFont::plainFamilyName), in the font
// database's order.
QStringList families();

// True when an installed family has this name (letter case and foundry ignored), or when fontconfig
// declares a metric-compatible alias for it that is installed (Arial -> Liberation Sans).
// A mere fallback font, such as the default sans-serif family, does not count.
bool isAvailable(const QString& family);

} // namespace InstalledFonts
