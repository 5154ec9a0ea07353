#pragma once

#include "document/CmFont.h"
#include "ui-kit/OneWindow.h"

#include <QDialog>
#include <memory>

class ClockState;
class TextFit;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class SegmentedControl;

// The Preferences window: the application-wide settings and the default fonts of the clock it
// is handed. It edits copies and writes them back only on OK, the fonts through the clock's
// own edit; the clock's own fonts and orientation are never changed here. "Reset Windows" is
// the opener's to carry out (resetWindowsRequested). There is at most one, made by
// instanceFor() and destroyed when it closes.
class frmPreferences : public QDialog, public OneWindow<frmPreferences> {
    Q_OBJECT
public:
    static constexpr QSize DesignSize{434, 309};
    static constexpr int SmallestRadius = 30;
    static constexpr int LargestRadius = 150;
    inline static const QString ResetDoneMessage = QStringLiteral("Reset Done");

    ~frmPreferences() override;

    // Working copies of the default fonts, which the font buttons choose into.
    cmFont tmpFontClock;
    cmFont tmpFontAnnotation;

    // Controls, named as in the window's design.
    QLabel* Label1 = nullptr;
    QComboBox* cbPaperSize = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cbUpdates = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnReset = nullptr;
    QLabel* Label3 = nullptr;
    QSlider* slRadius = nullptr;
    QLabel* txtRadius = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* btnClockFont = nullptr;
    QLabel* lblClockFont = nullptr;
    QPushButton* btnAnnotationFont = nullptr;
    QLabel* lblAnnotationFont = nullptr;
    QLabel* Label6 = nullptr;
    SegmentedControl* btnOrientation = nullptr;
    QCheckBox* chkOverSchedule = nullptr;
    QLabel* Label7 = nullptr;

    void btnOK_Action();
    void btnCancel_Action();
    void btnReset_Action();
    void slRadius_ValueChanged(int value);
    void btnClockFont_Action();
    void btnAnnotationFont_Action();

signals:
    // "Reset Windows" was pressed; "Reset Done" is reported once this has returned.
    void resetWindowsRequested();

protected:
    bool event(QEvent* event) override;

private:
    friend class OneWindow<frmPreferences>;
    frmPreferences(ClockState& clock, QWidget* parent);
    void CreateControls();
    void Event_Open();
    void Event_Activate();
    // Draws the font labels in their fonts (smaller where their rows cannot hold them), and
    // gives every label the room its text needs.
    void showFonts();

    ClockState& clock;
    std::unique_ptr<TextFit> textFit;
};
