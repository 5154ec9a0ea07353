#pragma once

#include <QDialog>

// The Clock Properties dialog: name, length, fonts and orientation of the open clock.
class dlgName : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog modally over the main window; returns when it has closed.
    static void ShowModal();
};
