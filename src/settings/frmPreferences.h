#pragma once

#include <QDialog>

// The Preferences window: the application-wide settings.
class frmPreferences : public QDialog {
    Q_OBJECT
public:
    // Shows the window modally; returns when it has closed.
    static void ShowModal();
};
