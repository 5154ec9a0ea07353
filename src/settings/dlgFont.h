#pragma once

#include "document/CmFont.h"
#include "shell/OneWindow.h"

#include <QDialog>
#include <QFont>
#include <optional>

class QLabel;
class QListWidget;
class QPushButton;
class SegmentedControl;

// How the windows that edit fonts name a font in their labels, and draw it.
namespace FontLabel {
// "Arial : 12", the form the font chooser writes into the Clock Properties labels.
QString colonText(const cmFont& font);
// "Arial - 12pt", the form of the Preferences labels and of the Clock Properties opening texts.
QString pointsText(const cmFont& font);
// The font itself: family, size in points, bold and italic from the style bits.
QFont displayFont(const cmFont& font);
} // namespace FontLabel

// The "Select a Font" dialog. Its caller copies a font into fntChoose and names a target with
// iType; OK writes the choice straight into that target's working copy and label.
// There is at most one; it is created at first reference and destroyed when it closes.
class dlgFont : public QDialog, public OneWindow<dlgFont> {
    Q_OBJECT
public:
    static constexpr QSize DesignSize{403, 392};
    static constexpr qint64 SmallestSize = 6;
    static constexpr qint64 LargestSize = 20;

    // Target codes: which window's working copy and label receive the choice.
    enum Target : qint64 {
        DialogClockFont = 0,      // Clock Properties: clock font
        DialogAnnotationFont = 1, // Clock Properties: annotation font
        DefaultClockFont = 2,     // Preferences: default clock font
        DefaultAnnotationFont = 3 // Preferences: default annotation font
    };

    ~dlgFont() override;

    cmFont fntChoose; // the font preselected on activation; only read here
    qint64 iType = DialogClockFont;

    // Controls, named as in the dialog's design.
    QLabel* Label1 = nullptr;
    QListWidget* lbFontname = nullptr;
    QLabel* Label3 = nullptr;
    QListWidget* lbFontSize = nullptr;
    SegmentedControl* btnWeight = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnOK = nullptr;

    void btnOK_Action();
    void btnCancel_Action();

protected:
    bool event(QEvent* event) override;

private:
    // Where a choice goes: a working copy, its label and the label's text form.
    struct Destination {
        cmFont& font;
        QLabel* label;
        QString (*labelText)(const cmFont&);
    };
    static std::optional<Destination> destinationOf(qint64 target);

    friend class OneWindow<dlgFont>;
    dlgFont();
    void CreateControls();
    void Event_Open();
    void Event_Activate();
};
