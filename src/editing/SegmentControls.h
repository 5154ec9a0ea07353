#pragma once

#include "document/SegmentRow.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <optional>

class ColorSwatch;
class QCheckBox;
class QComboBox;
class QLabel;
class TextField;
class QPlainTextEdit;
class QWidget;

// Controls that the segment dialog and the inspector share.
namespace SegmentControls {

// Minutes "0" to "60" (row n reads n), row 3 chosen as designed.
QComboBox* makeMinutesPopup(QWidget* parent, const QRect& place);
inline constexpr int ListedMinutes = 60;
// Chooses `minutes` in a minutes popup. A length beyond the list is added after its end, for as
// long as it is shown, so a longer segment shows what it really lasts.
void showMinutes(QComboBox* popup, qint64 minutes);
// Seconds "00" to "59", row 0 chosen as designed.
QComboBox* makeSecondsPopup(QWidget* parent, const QRect& place);

ColorSwatch* makeSwatch(QWidget* parent, const char* name, const QRect& place, const QColor& fill,
                        const QString& tip);

// A text area that takes at most 128 typed or pasted characters; a longer text set from a row
// (only a document brings one) is shown whole, so nothing of it is lost.
QPlainTextEdit* makeTextArea(QWidget* parent, const char* name, const QRect& place,
                             const QString& tip);
inline constexpr int MaxTextLength = 128;
// The annotation area's tooltip; the inspector's notes area carries it too.
inline const QString AnnotationTip =
    QStringLiteral("Enter text to annotate this entry in the clock. These can printed with or "
                   "without the annotations.");

// The text colour of the editors' labels: black in the light look, the dark look's own text
// colour in the dark one.
QColor labelText();

// The duration line under the popups: "Duration: m:ss" in the labels' colour, or "Clock Marker"
// in bold red for a length of 0:00.
void showDuration(QLabel* label, const QComboBox* popMins, const QComboBox* popSecs);
// Gives the duration line its colour again, as the look now has it.
void colourDuration(QLabel* label, const QComboBox* popMins, const QComboBox* popSecs);

} // namespace SegmentControls

// The controls in which the segment dialog and the inspector show one segment, and the
// segment read back from them.
class SegmentFields {
public:
    SegmentFields() = default;
    SegmentFields(QComboBox* popMins, QComboBox* popSecs, TextField* txtDescription,
                  QPlainTextEdit* txtAnnotation, QPlainTextEdit* txtNotes,
                  QCheckBox* chkShowAnnotation, ColorSwatch* btnColor, ColorSwatch* btnTextColor)
        : popMins(popMins), popSecs(popSecs), txtDescription(txtDescription),
          txtAnnotation(txtAnnotation), txtNotes(txtNotes), chkShowAnnotation(chkShowAnnotation),
          btnColor(btnColor), btnTextColor(btnTextColor) {}

    QComboBox* popMins = nullptr;
    QComboBox* popSecs = nullptr;
    TextField* txtDescription = nullptr;
    QPlainTextEdit* txtAnnotation = nullptr;
    QPlainTextEdit* txtNotes = nullptr;
    QCheckBox* chkShowAnnotation = nullptr;
    ColorSwatch* btnColor = nullptr;
    ColorSwatch* btnTextColor = nullptr;

    // Shows the row. The popups show its whole minutes and seconds, a length beyond their
    // lists included (a negative one shows as 0:00); the flag is set after the annotation,
    // whose change handler ticks or clears it.
    void show(const SegmentRow& row);
    // Minutes and seconds as the popups show them.
    qint64 popupSeconds() const;
    // `base` with the values the controls show. Its duration stays as it is (fractions and
    // lengths the popups do not show exactly included) unless the popups were moved to another
    // length since the row was shown; a row never shown takes the popups' length.
    SegmentRow edited(const SegmentRow& base) const;
    // The length the popups show is now the row's: it counts as unmoved from here on.
    void markWritten() { shownSeconds = popupSeconds(); }

private:
    std::optional<qint64> shownSeconds;
};
