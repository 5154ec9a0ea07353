#pragma once

#include "ui-kit/OneWindow.h"

#include <QDialog>
#include <QPointer>

class QLabel;

// The About window: the product logo, the name with its version and the build number. Any key
// or mouse press closes it and brings the window it was handed forward.
class winSplash : public QDialog, public OneWindow<winSplash> {
    Q_OBJECT
public:
    static constexpr QSize DesignSize{320, 250};

    // Shows the window modally; returns when it has closed. Dismissing it brings
    // `windowToFront` (the main window) forward.
    static void ShowModal(QWidget* windowToFront);

    QWidget* Canvas1 = nullptr;
    QLabel* txtName = nullptr;
    QLabel* txtBuild = nullptr;

    void Event_Open();
    bool Event_KeyDown(const QString& key);
    bool Event_MouseDown(int x, int y);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    friend class OneWindow<winSplash>;
    explicit winSplash(QWidget* windowToFront);
    void dismiss();

    QPointer<QWidget> windowToFront;
};
