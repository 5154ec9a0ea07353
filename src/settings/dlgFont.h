#pragma once

#include "document/CmFont.h"
#include "ui-kit/OneWindow.h"

#include <QDialog>
#include <QFont>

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

// Asks for a font, starting from `working`, over the window `caller`. A choice goes into
// `working` and into `label` in the caller's text form before the chooser closes, so that the
// caller, active again, draws the label in the new font.
void chooseFont(QWidget* caller, cmFont& working, QLabel* label,
                QString (*labelText)(const cmFont&));

// The "Select a Font" dialog. It is handed the font to start from; OK hands back the font
// chosen (fontChosen) before the dialog closes, and the caller puts it into its own working
// copy and label. There is at most one, made by instanceFor() and destroyed when it closes.
class dlgFont : public QDialog, public OneWindow<dlgFont> {
    Q_OBJECT
public:
    static constexpr QSize DesignSize{403, 392};
    static constexpr qint64 SmallestSize = 6;
    static constexpr qint64 LargestSize = 20;

    ~dlgFont() override;

    // The font handed in, preselected on every activation.
    const cmFont& fntChoose() const { return handed; }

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

signals:
    // OK: the handed font with the family, size and styles chosen. A list left without a
    // selection keeps the handed font's family or size.
    void fontChosen(const cmFont& font);

protected:
    bool event(QEvent* event) override;

private:
    friend class OneWindow<dlgFont>;
    dlgFont(const cmFont& font, QWidget* parent);
    void CreateControls();
    void Event_Open();
    void Event_Activate();

    const cmFont handed;
};
