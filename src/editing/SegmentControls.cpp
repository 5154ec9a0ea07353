/*
 * Builds the controls for editing a segment, fills them from a row and reads them back into a row.
 * Two popups hold the duration; what they held when the row was shown is remembered, so reading
 * back rewrites the duration only when they have changed since. In both popups the position of a
 * listed number equals the number itself, which the marker test and the code that selects items
 * rely on. Zero minutes with zero seconds stands for a clock marker.
 */
#include "editing/SegmentControls.h"

#include "document/TextForms.h"
#include "editing/ColorSwatch.h"
#include "ui-kit/Appearance.h"
#include "ui-kit/TextColours.h"
#include "ui-kit/TextField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <algorithm>

namespace {

// Stops the user's typing and pasting at a number of characters; text set by code is kept.
class LimitedTextArea : public QPlainTextEdit {
public:
    LimitedTextArea(int limit, QWidget* parent) : QPlainTextEdit(parent), limit(limit) {}

protected:
    // Return is recognised by its key, because its text is a control character and not printable.
    // Backspace and the arrow keys insert nothing printable, so they still work when the text is
    // full.
    void keyPressEvent(QKeyEvent* event) override {
        const QString typed = event->text();
        const bool newLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        const bool inserts = newLine || (!typed.isEmpty() && typed.at(0).isPrint());
        if (inserts && room() < (newLine ? 1 : typed.length())) {
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }

    // Pasted text is cut to the room left rather than refused whole.
    void insertFromMimeData(const QMimeData* source) override {
        if (!source->hasText()) {
            QPlainTextEdit::insertFromMimeData(source);
            return;
        }
        // Text set by code may exceed the limit and make the room negative; left() with a negative
        // count would return the whole text, hence the floor of 0.
        insertPlainText(source->text().left(qMax(0, room())));
    }

private:
    // Characters that may still be added, counting a selection that the input replaces.
    int room() const {
        // With a limit of 10 and 10 characters, 3 of them selected, there is room for 3.
        const int selected = static_cast<int>(textCursor().selectedText().length());
        return limit - static_cast<int>(toPlainText().length()) + selected;
    }

    int limit;
};

// Compares positions, which works because both lists begin at 0.
bool isMarker(const QComboBox* popMins, const QComboBox* popSecs) {
    return popMins->currentIndex() == 0 && popSecs->currentIndex() == 0;
}

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

namespace SegmentControls {

QComboBox* makeMinutesPopup(QWidget* parent, const QRect& place) {
    auto* popup = new QComboBox(parent);
    popup->setObjectName(QStringLiteral("popMins"));
    popup->setGeometry(place);
    // Items are added in order from 0 so that position and value agree; showMinutes selects by
    // position.
    for (int minutes = 0; minutes <= ListedMinutes; ++minutes)
        popup->addItem(QString::number(minutes), minutes);
    // Position 3 is three minutes, so with the seconds at 0 a new pair of popups reads 3:00 and
    // not a marker.
    popup->setCurrentIndex(3);
    popup->setToolTip(QStringLiteral("Enter Duration Minutes of Item"));
    return popup;
}

QComboBox* makeSecondsPopup(QWidget* parent, const QRect& place) {
    auto* popup = new QComboBox(parent);
    popup->setObjectName(QStringLiteral("popSecs"));
    popup->setGeometry(place);
    for (int seconds = 0; seconds < 60; ++seconds)
        popup->addItem(twoDigits(seconds), seconds);
    popup->setCurrentIndex(0);
    popup->setToolTip(QStringLiteral("Seconds of Item (0-59s)"));
    return popup;
}

ColorSwatch* makeSwatch(QWidget* parent, const char* name, const QRect& place, const QColor& fill,
                        const QString& tip) {
    auto* swatch = new ColorSwatch(parent);
    swatch->setObjectName(QLatin1String(name));
    swatch->setGeometry(place);
    swatch->setFillColor(fill);
    swatch->setToolTip(tip);
    return swatch;
}

QPlainTextEdit* makeTextArea(QWidget* parent, const char* name, const QRect& place,
                             const QString& tip) {
    auto* area = new LimitedTextArea(MaxTextLength, parent);
    area->setObjectName(QLatin1String(name));
    area->setGeometry(place);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without this, Tab would type a tab character, which the key filter lets through as
    // unprintable.
    area->setTabChangesFocus(true);
    area->setToolTip(tip);
    return area;
}

// Looked up at each call, so a label coloured earlier keeps its old colour until it is coloured
// again.
QColor labelText() {
    return Appearance::look(Appearance::isDarkMode()).text;
}

// Touches only the colour, so it can be repeated after a change of appearance without setting the
// text again.
void colourDuration(QLabel* label, const QComboBox* popMins, const QComboBox* popSecs) {
    TextColours::setColour(label, QPalette::WindowText,
                           isMarker(popMins, popSecs) ? QColor(0xFF, 0x00, 0x00) : labelText());
}

// Minutes appear as listed and seconds with two digits: 3 and 05 give "Duration: 3:05".
void showDuration(QLabel* label, const QComboBox* popMins, const QComboBox* popSecs) {
    const bool marker = isMarker(popMins, popSecs);
    QFont font = label->font();
    font.setBold(marker);
    label->setFont(font);
    colourDuration(label, popMins, popSecs);
    label->setText(marker ? QStringLiteral("Clock Marker")
                          : QStringLiteral("Duration: ") + popMins->currentText() +
                                QLatin1Char(':') + popSecs->currentText());
}

} // namespace SegmentControls

// Expects minutes of 0 or more. A length past the listed ones gets an item of its own at the end:
// with 60 listed, 75 is added at position 61.
void SegmentControls::showMinutes(QComboBox* popup, qint64 minutes) {
    // Capped before narrowing, so a huge 64-bit count cannot overflow the int.
    int shown = static_cast<int>(std::min<qint64>(minutes, ListedMinutes));
    if (minutes > ListedMinutes) {
        shown = popup->findData(QVariant::fromValue<qlonglong>(minutes));
        if (shown < 0) {
            popup->addItem(QString::number(minutes), QVariant::fromValue<qlonglong>(minutes));
            shown = popup->count() - 1;
        }
    }
    // Selected before the clean-up below, so that the item being removed is not the current one.
    popup->setCurrentIndex(shown);
    // A length added for another row is not offered for this one.
    for (int index = popup->count() - 1; index > ListedMinutes; --index)
        if (index != shown)
            popup->removeItem(index);
}

void SegmentFields::show(const SegmentRow& row) {
    // Fractions are cut, and a negative or NaN duration shows as 0.
    const qint64 seconds = std::max<qint64>(TextForms::toInt64(row.durationSeconds()), 0);
    SegmentControls::showMinutes(popMins, seconds / 60);
    popSecs->setCurrentIndex(static_cast<int>(seconds % 60));
    txtDescription->showText(row[SegmentRow::Description]);
    txtAnnotation->setPlainText(row[SegmentRow::Annotation]);
    txtNotes->setPlainText(row[SegmentRow::Notes]);
    chkShowAnnotation->setChecked(TextForms::isFlagSet(row[SegmentRow::ShowAnnotation]));
    // Sets the fill without pick(), so showing a row does not emit picked.
    btnColor->setFillColor(TextForms::colorFromText(row[SegmentRow::Color]));
    btnTextColor->setFillColor(TextForms::colorFromText(row[SegmentRow::TextColor]));
    // Taken after both popups are set, and from them rather than from the row, so edited compares
    // like with like.
    shownSeconds = popupSeconds();
}

qint64 SegmentFields::popupSeconds() const {
    // An item's value is its data: the minutes list may end with a length beyond 60.
    return popMins->currentData().toLongLong() * 60 + popSecs->currentData().toLongLong();
}

// Starts from a copy, so whatever has no control here keeps the value it has in base.
SegmentRow SegmentFields::edited(const SegmentRow& base) const {
    SegmentRow row = base;
    // Leaves a duration the popups cannot show exactly as it was: 90.5 seconds shows as 1:30, and
    // while the popups still give 90 the half second survives. When no row has been shown yet, the
    // popups' value is used.
    if (!shownSeconds || popupSeconds() != *shownSeconds)
        row.setDuration(popupSeconds());
    row[SegmentRow::Description] = txtDescription->text();
    // Colours and the flag are written anew even when untouched: a flag of "true" comes back as
    // "True", and a malformed colour as opaque black.
    row[SegmentRow::Color] = TextForms::colorText(btnColor->fillColor());
    row[SegmentRow::ShowAnnotation] = TextForms::flagText(chkShowAnnotation->isChecked());
    row[SegmentRow::Annotation] = txtAnnotation->toPlainText();
    row[SegmentRow::TextColor] = TextForms::colorText(btnTextColor->fillColor());
    row[SegmentRow::Notes] = txtNotes->toPlainText();
    return row;
}
