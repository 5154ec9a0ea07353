/*
 * Builds a row of checkable tool buttons, one for each caption, and keeps the selection in their
 * checked state alone, so there is no second copy to hold in step. In the exclusive kind a button
 * group unchecks the old segment when another is checked. The style paints unchecked segments;
 * checked ones paint their own fill and choose a text colour that contrasts with it.
 */
#include "ui-kit/SegmentedControl.h"

#include "ui-kit/TextColours.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QIcon>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

namespace {

// Text on `fill` in the selection's text colour, unless that reads poorly there; then black or
// white, whichever reads better.
QColor textOn(const QColor& fill, const QColor& selectionText) {
    using TextColours::contrast;
    constexpr double Readable = 4.5;
    if (contrast(selectionText, fill) >= Readable)
        return selectionText;
    return contrast(Qt::black, fill) >= contrast(Qt::white, fill) ? QColor(Qt::black)
                                                                  : QColor(Qt::white);
}

// One segment. A selected one is filled with the selection colour: the style's own mark (a
// slightly darker button) all but vanishes in a dark look.
class Segment : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent* event) override {
        if (!isChecked()) {
            QToolButton::paintEvent(event);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        // Fill and text are both taken from this one group, so they match when the window is
        // inactive or the segment disabled.
        const QPalette::ColorGroup group =
            isEnabled() ? (isActiveWindow() ? QPalette::Active : QPalette::Inactive)
                        : QPalette::Disabled;
        const QColor fill = palette().color(group, QPalette::Highlight);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(fill.darker(130));
        painter.setBrush(fill);
        // The outline is centred on the path, so half a pixel of inset keeps it inside the widget:
        // a width of 100 is drawn from 0.5 to 99.5.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2.0, 2.0);
        option.palette.setColor(QPalette::ButtonText,
                                textOn(fill, palette().color(group, QPalette::HighlightedText)));
        painter.drawControl(QStyle::CE_ToolButtonLabel, option);
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            // Set after the assignment above, which brought in the whole button's rectangle.
            focus.rect = rect().adjusted(3, 3, -3, -3);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
};

} // namespace

SegmentedControl::SegmentedControl(const QStringList& captions, Selection selection,
                                   QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (selection == Selection::Exclusive) {
        group = new QButtonGroup(this);
        group->setExclusive(true);
    }
    for (const QString& caption : captions) {
        auto* button = new Segment(this);
        button->setObjectName(caption);
        button->setText(caption);
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        row->addWidget(button);
        // The segment is not in the list yet, so count() gives its own index as the group id: 0
        // for the first.
        if (group)
            group->addButton(button, count());
        segments.append(button);
    }
    // The segments take the keyboard focus as one control.
    if (!segments.isEmpty())
        setFocusProxy(segments.constFirst());
}

void SegmentedControl::setSegmentIcon(int index, const QIcon& icon) {
    segments.at(index)->setIcon(icon);
}

bool SegmentedControl::isSelected(int index) const {
    return segments.at(index)->isChecked();
}

// In the exclusive kind the group keeps its checked segment, so passing false for that one changes
// nothing; select another instead.
void SegmentedControl::setSelected(int index, bool selected) {
    segments.at(index)->setChecked(selected);
}

int SegmentedControl::selectedIndex() const {
    for (int i = 0; i < count(); ++i)
        if (segments.at(i)->isChecked())
            return i;
    return -1;
}
