#pragma once

#include <QObject>

class frmMain;

// Follows the system's light and dark appearance while the main window lives: every change
// applies the whole look of that appearance to the window, its toolbar and a shown inspector.
class AppearanceWatcher : public QObject {
    Q_OBJECT
public:
    explicit AppearanceWatcher(frmMain* window);

    // Applies the look of the current appearance; it keeps no record of the previous one.
    void Event_AppearanceChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmMain* window;
};
