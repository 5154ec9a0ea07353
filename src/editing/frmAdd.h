#pragma once

#include "editing/SegmentControls.h"
#include "ui-kit/OneWindow.h"
#include "ui-kit/TextField.h"

#include <QDialog>

class ClockState;
class ColorSwatch;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The segment dialog: one segment's duration, colours, description, annotation and notes.
// It is handed the clock, what to do with the segment and where; OK writes it through the
// clock's own edits. There is at most one, destroyed when it closes.
class frmAdd : public QDialog, public OneWindow<frmAdd> {
    Q_OBJECT
public:
    static constexpr QSize DesignSize{367, 451};

    enum class Mode {
        Add,    // a new segment at the end
        Insert, // a new segment at `row`, the rows from there moving down
        Modify  // row `row`, loaded into the dialog and rewritten by OK
    };

    // Shows the dialog modally over `parent`; `row` is not read in Add mode. The segment may
    // make the clock run over its length only when `allowOverScheduling` says so. Returns when
    // the dialog has closed: true when OK wrote the segment.
    static bool ShowModal(ClockState& clock, bool allowOverScheduling, Mode mode, int row,
                          QWidget* parent);
    ~frmAdd() override;

    Mode mode() const { return editMode; }
    int row() const { return editRow; }

    // Controls, named as in the dialog's design.
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    TextField* txtDescription = nullptr;
    ColorSwatch* btnColor = nullptr;
    QComboBox* popMins = nullptr;
    QComboBox* popSecs = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QPlainTextEdit* txtAnnotation = nullptr;
    QCheckBox* chkShowAnnotation = nullptr;
    QLabel* txtDuration = nullptr;
    ColorSwatch* btnTextColor = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QPlainTextEdit* txtNotes = nullptr;

    void popMins_Change();
    void popSecs_Change();
    bool btnColor_MouseDown();
    bool btnTextColor_MouseDown();
    void txtAnnotation_TextChange();
    void btnOK_Action();
    void btnCancel_Action();

    // Escape and the close box end the dialog as Cancel does, so the colour panel never
    // outlives the swatches it colours.
    void reject() override;

protected:
    // The labels follow the look when the system's palette changes while the dialog is up.
    void changeEvent(QEvent* event) override;

private:
    friend class OneWindow<frmAdd>;
    frmAdd(ClockState& clock, bool allowOverScheduling, Mode mode, int row, QWidget* parent);
    void CreateControls();
    void Event_Open();
    // The row being modified, when the dialog is in modify mode on an existing row.
    int modifiedRow() const;
    // OK and Cancel leave no swatch marked and no colour panel working for the dialog.
    void releaseSwatches();
    // The labels and the duration line in the look's text colour.
    void followLook();

    ClockState& clock;
    const bool allowOverScheduling;
    const Mode editMode;
    const int editRow;
    SegmentFields fields;
};
