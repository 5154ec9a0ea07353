#pragma once

#include "document/ClockState.h"
#include "document/CmFont.h"
#include "ui-kit/OneWindow.h"
#include "ui-kit/TextField.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

class TextFit;
class QComboBox;
class QLabel;
class QPushButton;
class SegmentedControl;

// The Clock Properties dialog: name, length, fonts and orientation of the clock it is handed,
// or of a clock to come. There is at most one; it is destroyed when it closes.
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
    // Shows the dialog modally for a new clock, starting from `start`; the length is checked
    // against that clock, which has no segments. Returns the values chosen on OK, none when it
    // was cancelled. Nothing is written anywhere.
    static std::optional<ClockState::Properties> AskForNewClock(const ClockState::Properties& start,
                                                                QWidget* parent);
    ~dlgName() override;

    // Working copies of the clock's fonts, which the font buttons choose into.
    cmFont tmpFontClock;
    cmFont tmpFontAnnotation;

    // Controls, named as in the dialog's design.
    QLabel* Label1 = nullptr;
    TextField* edClockName = nullptr;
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
    // Gives the chosen properties to their clock: none when taken, else why not.
    using Taker = std::function<ClockState::Refusal(const ClockState::Properties&)>;
    dlgName(ClockState& clock, bool allowOverScheduling, QWidget* parent);
    dlgName(const ClockState::Properties& start, Taker take, QWidget* parent);
    void CreateControls();
    void Event_Open();
    void Event_Activate();
    // Draws the font labels in their fonts (smaller where their rows cannot hold them), and
    // gives every label the room its text needs.
    void showFonts();
    // The length of the row chosen in cboClock, in seconds.
    qint64 chosenLength() const;

    const ClockState::Properties start;
    const Taker take;
    std::unique_ptr<TextFit> textFit;
};
