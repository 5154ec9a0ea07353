/*
 * Settles on a light or dark look by comparing the application's palette and the platform's with
 * their last readings; the one that flipped decides. A forced look bypasses both. The readings are
 * shared static state, filled on first use and dropped whenever the look is forced or the palette
 * source is replaced.
 */
#include "ui-kit/Appearance.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <memory>

namespace {

// Qt 6.4's Fusion style builds its palette for the appearance the platform theme reports at
// the moment it is asked, whatever style the application uses.
QPalette fusionPalette() {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return fusion ? fusion->standardPalette() : QGuiApplication::palette();
}

} // namespace

bool Appearance::isDarkMode() {
    if (forced)
        return *forced;
    noticeApplicationPalette();
    return dark;
}

bool Appearance::readsDark(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() <
           palette.color(QPalette::WindowText).lightness();
}

std::optional<QPalette> Appearance::systemChanged() {
    if (forced)
        return std::nullopt;
    // Must come before seen is dereferenced below, since it fills the readings when there are none
    // yet.
    noticeApplicationPalette();
    const QPalette platform = platformPalette();
    const bool platformDark = readsDark(platform);
    if (platformDark == seen->platform)
        return std::nullopt;
    seen->platform = platformDark;
    dark = platformDark;
    // If the application palette already matches, there is nothing to hand over; otherwise the
    // caller has to apply the returned palette itself.
    if (readsDark(QGuiApplication::palette()) == platformDark)
        return std::nullopt;
    return platform;
}

void Appearance::noticeApplicationPalette() {
    const bool application = readsDark(QGuiApplication::palette());
    // On the first reading the application wins even if the platform disagrees; the platform's
    // value is only stored, so just a later flip of it counts.
    if (!seen) {
        seen = Readings{application, readsDark(platformPalette())};
        dark = application;
    } else if (application != seen->application) {
        seen->application = application;
        dark = application;
    }
}

QPalette Appearance::platformPalette() {
    return platformSource ? platformSource() : fusionPalette();
}

void Appearance::force(std::optional<bool> look) {
    forced = look;
    seen.reset();
}

void Appearance::setPlatformPalette(PlatformPalette source) {
    platformSource = std::move(source);
    seen.reset();
}
