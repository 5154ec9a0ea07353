/*
 * Recolours the main window when the system or application look changes while the program runs. An
 * event filter on the application picks out the two events that announce a change, and the handler
 * then asks Appearance which look applies and passes its colours to the toolbar, content area,
 * frames and inspector.
 */
#include "shell/AppearanceWatcher.h"

#include "editing/contInspector.h"
#include "shell/Appearance.h"
#include "shell/RoundedRect.h"
#include "shell/frmMain.h"
#include "shell/tbNew.h"

#include <QApplication>

namespace {
struct Look {
    QColor windowBackground;
    QColor frameFill;
    QColor inspectorInner;
    QColor inspectorBackground;
};

const Look DarkLook{QColor(0x00, 0x00, 0x00), QColor(0x42, 0x42, 0x42), QColor(0x55, 0x55, 0x55),
                    QColor(0x00, 0x00, 0x00)};
// The light look after a switch differs from the layout's start-up colours by design.
const Look LightLook{QColor(0xD6, 0xD6, 0xD6), QColor(0xFF, 0xFF, 0xFF), QColor(0xEB, 0xEB, 0xEB),
                     QColor(0xD6, 0xD6, 0xD6)};
} // namespace

AppearanceWatcher::AppearanceWatcher(frmMain* window) : QObject(window), window(window) {
    // A filter on the application object sees the events of all objects in the main thread, so
    // eventFilter must stay cheap.
    qApp->installEventFilter(this);
}

// Works the look out afresh and sets every colour outright, so running twice for one switch does
// no harm.
void AppearanceWatcher::Event_AppearanceChanged() {
    const bool dark = Appearance::isDarkMode();
    const Look& look = dark ? DarkLook : LightLook;
    window->tbMain1()->applyLook(dark);
    QWidget* content = window->contentArea();
    // Starts from the present palette so that only the window colour changes and the other roles
    // stay.
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, look.windowBackground);
    content->setPalette(palette);
    for (RoundedRect* frame : {window->rectCanvas(), window->rectListbox(), window->rectLogo()})
        frame->setFillColor(look.frameFill);
    // The side panel may be null, in which case there is nothing to colour.
    if (contInspector* inspector = window->conSidePanel) {
        inspector->RoundRectangle1->setFillColor(look.inspectorInner);
        inspector->setBackgroundColor(look.inspectorBackground);
    }
}

bool AppearanceWatcher::eventFilter(QObject* watched, QEvent* event) {
    // The palette change reaches the application object; a theme change reaches the window.
    const bool changed = (event->type() == QEvent::ApplicationPaletteChange && watched == qApp) ||
                         (event->type() == QEvent::ThemeChange && watched == window);
    if (changed)
        Event_AppearanceChanged();
    // The base class returns false, so the event still reaches its receiver.
    return QObject::eventFilter(watched, event);
}
