#include "app/AppearanceWatcher.h"

#include "app/frmMain.h"
#include "ui-kit/Appearance.h"

#include <QApplication>

AppearanceWatcher::AppearanceWatcher(frmMain* window) : QObject(window), window(window) {
    qApp->installEventFilter(this);
}

void AppearanceWatcher::Event_AppearanceChanged() {
    // Under the GTK theme Qt 6.4 leaves the application palette behind when the desktop
    // switches: it takes the platform's, so the controls and the list switch with the look.
    if (const std::optional<QPalette> platform = Appearance::systemChanged())
        QApplication::setPalette(*platform);
    window->applyLook(Appearance::isDarkMode());
}

bool AppearanceWatcher::eventFilter(QObject* watched, QEvent* event) {
    // The palette change reaches the application object; a theme change reaches the window.
    const bool changed = (event->type() == QEvent::ApplicationPaletteChange && watched == qApp) ||
                         (event->type() == QEvent::ThemeChange && watched == window);
    if (changed)
        Event_AppearanceChanged();
    return QObject::eventFilter(watched, event);
}
