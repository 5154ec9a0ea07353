#pragma once

#include "editing/SegmentControls.h"
#include "ui-kit/TextField.h"

#include <QColor>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <memory>
#include <optional>

class ClockState;
class ColorSwatch;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class RoundedRect;
class TextFit;

// A segment as the inspector holds it: "seconds", "description", "annotation", "notes",
// "useAnnotation", "colorBackground", "colorText". No value stands for none.
using SegmentDictionary = std::optional<QVariantMap>;

// The side-panel inspector: edits one segment of the clock in place beside the clock face.
// It is handed the clock and the row it shows, follows that row when rows move, and writes
// back there and nowhere else.
class contInspector : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize DesignSize{400, 686};
    static constexpr int DesignInnerWidth = 384; // the rounded rectangle's
    inline static const QString kChanged = QStringLiteral("Segment Data Changed");
    inline static const QString kUpdated = QStringLiteral("Updated Segment Entry");
    inline static const QString kCloseQuestion =
        QStringLiteral("Do you want to save changes to this segment before closing?");
    inline static const QString kCloseExplanation =
        QStringLiteral("If you don't save, your changes will be lost.");
    inline static const QString kUpdateSegmentInfo = QStringLiteral("Update Segment Info");
    inline static const QString kDontSave = QStringLiteral("Don't Save");
    inline static const QString kCancel = QStringLiteral("Cancel");
    inline static const QString kNoSegment =
        QStringLiteral("An error has occured. Have you selected the segment in the left hand "
                       "side or deselected in error?");

    // Builds the panel and gives it the dark look when the system is dark.
    explicit contInspector(QWidget* parent = nullptr);
    ~contInspector() override;

    // Equal when both are none, or both hold the same keys with equal values (numbers by value).
    static bool CompareDictionaries(const SegmentDictionary& first,
                                    const SegmentDictionary& second);
    // The segment as the panel was filled with it (or last applied it), and the working copy
    // its handlers write; none once the panel is closed.
    const SegmentDictionary& originalData() const { return originalData_; }
    const SegmentDictionary& newData() const { return newData_; }
    // True while the working copy differs from what the panel was filled with.
    bool hasUnsavedChanges() const { return !CompareDictionaries(originalData_, newData_); }

    // Fills the panel from one row of the clock. Filling is no change: afterwards both
    // dictionaries hold what the controls show.
    void setSegment(ClockState& clock, int row);
    // The row the panel was filled from where it stands now; -1 once it is gone.
    int inspectedRow() const;
    // Whether Update may make the clock run over its length. The window hands it over when it
    // shows the panel and again after the preferences changed.
    void setAllowOverScheduling(bool allowed) { allowOverScheduling = allowed; }

    // The close question, asked only while the panel holds unapplied edits: "Update Segment
    // Info" applies them, "Don't Save" lets them go. False when the panel must stay (the user
    // kept it, or the update was refused). The panel stays up: the close box takes it down at
    // once, a command that replaces the clock once it is sure to go ahead.
    bool askToClose();
    // Whether the close question came before the panel goes. After it, edits still unapplied
    // were dropped by choice and the colour panel working on them closes too; without it the
    // colour panel stays as it is.
    enum class Closing { AfterQuestion, WithoutQuestion };
    // Takes the panel out of its window and ends it, with both dictionaries; whoever shows the
    // panel hears closed().
    void takeDown(Closing closing);
    // Applies the inspector's values to the row it was filled from; false when refused.
    bool saveSegment();

    // The panel's own background (the inner rectangle's fill is RoundRectangle1's).
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor& color);

    RoundedRect* RoundRectangle1 = nullptr;
    QLabel* lblClose = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    ColorSwatch* btnColor = nullptr;
    QComboBox* popMins = nullptr;
    QComboBox* popSecs = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    ColorSwatch* btnTextColor = nullptr;
    QLabel* Label7 = nullptr;
    QPlainTextEdit* txtAnnotation = nullptr;
    QCheckBox* chkShowAnnotation = nullptr;
    QLabel* txtDuration = nullptr;
    QLabel* Label8 = nullptr;
    QPlainTextEdit* txtNotes = nullptr;
    QLabel* Label9 = nullptr;
    TextField* txtDescription = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnUpdate = nullptr;
    QLabel* lblUpdated = nullptr;

signals:
    // The closing steps ran: whoever shows the panel gives its room back.
    void closed();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Once shown in a container, the panel keeps its distances to the container's top, right
    // and bottom edges.
    void showEvent(QShowEvent* event) override;

private:
    // Handlers, named after their control and event. The close box and Cancel make the close
    // request: the close question, then the panel goes.
    bool lblClose_MouseDown();
    bool btnColor_MouseDown();
    void popMins_Change();
    void popSecs_Change();
    bool btnTextColor_MouseDown();
    void txtAnnotation_TextChange();
    void chkShowAnnotation_Action();
    void txtNotes_TextChange();
    void txtDescription_TextChange();
    void btnCancel_Action();
    void btnUpdate_Action();
    void Event_Open();
    // The labels, the close box and the duration line in the look's text colours.
    void followLook();

    void _Layout();
    void CreateControls();
    // In the fonts of this system every label and control shows its whole text: the controls
    // grow where they must, and the panel widens for them.
    void fitTexts();
    void connectHandlers();
    // Writes one entry of the working copy and shows whether the panel now differs.
    bool recordChange(const QString& key, const QVariant& value);
    // Update: writes the panel to its row, which becomes the panel's new baseline.
    bool applyEdits();
    // The segment dictionary of what the controls show.
    QVariantMap shownSegment() const;
    bool pressSwatch(ColorSwatch* pressed, ColorSwatch* other, int target, const QString& key);
    void anchorTo(QWidget* newContainer);
    void followContainer(QSize containerSize);

    SegmentDictionary originalData_;
    SegmentDictionary newData_;
    SegmentFields fields;
    ClockState* clock = nullptr;
    QPersistentModelIndex segment;
    bool allowOverScheduling = false;
    QPointer<QWidget> container;
    int rightMargin = 0;
    int bottomMargin = 0;
    std::unique_ptr<TextFit> textFit;
};
