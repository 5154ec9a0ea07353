#pragma once

#include "document/CmFont.h"
#include "ui-kit/OneWindow.h"

#include <QDialog>

class ClockState;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SegmentedControl;

// The Clock Properties dialog: name, length, fonts and orientation of the clock it is handed.
// There is at most one; it is destroyed when it closes.
class dlgName : public QDialog, public OneWindow<dlgName> {
    Q_OBJECT
public:
    static constexpr QSize DesignSize{438, 216};
    static constexpr int NameKeyboardLimit = 30;

    // Rows of cboClock.
    enum LengthRow { Row60Minutes = 0, Row30Minutes = 1, Row120Minutes = 2 };

    // Shows the dialog modally over `parent`; a shorter length may leave the segments running
    // over it only when `allowOverScheduling` says so. Returns when the dialog has closed: true
    // when OK wrote the properties, false when it was cancelled (Cancel, Escape or the close box).
    static bool ShowModal(ClockState& clock, bool allowOverScheduling, QWidget* parent);
    ~dlgName() override;

    // Working copies of the clock's fonts, which the font buttons choose into.
    cmFont tmpFontClock;
    cmFont tmpFontAnnotation;

    // Controls, named as in the dialog's design.
    QLabel* Label1 = nullptr;
    QLineEdit* edClockName = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cboClock = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* btnClockFont = nullptr;
    QLabel* lblClockFont = nullptr;
    QPushButton* btnAnnotationFont = nullptr;
    QLabel* lblAnnotationFont = nullptr;
    SegmentedControl* btnClockOrientation = nullptr;

    void btnOK_Action();
    void btnCancel_Action();
    void btnClockFont_Action();
    void btnAnnotationFont_Action();

    // Escape and the close box end the dialog as Cancel does.
    void reject() override;

protected:
    bool event(QEvent* event) override;

private:
    friend class OneWindow<dlgName>;
    dlgName(ClockState& clock, bool allowOverScheduling, QWidget* parent);
    void CreateControls();
    void Event_Open();
    void Event_Activate();
    // The length of the row chosen in cboClock, in seconds.
    qint64 chosenLength() const;

    ClockState& clock;
    const bool allowOverScheduling;
};
