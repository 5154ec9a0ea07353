#pragma once

#include <QDialog>

class QLabel;

// The About window: the product logo, the name with its version and the build number. Any key
// or mouse press closes it and brings the main window forward.
class winSplash : public QDialog {
    Q_OBJECT
public:
    static constexpr QSize DesignSize{320, 250};

    // The one window, created on first use; closing it destroys it.
    static winSplash& instance();
    static bool exists();
    // Shows the window modally; returns when it has closed.
    static void ShowModal();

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
    winSplash();
    void dismiss();
};
