/*
 * Weighs the size of a control's text against the rectangle its style would draw it in, and works
 * out a larger size where the text lacks room. The control's type decides which helper measures
 * it, and the style-based helpers describe the control to its style at the size asked about, so a
 * size can be tried before the control takes it. The shortfall of that pair then drives the
 * growth. Nothing here changes a control; measuring a label stands apart from this path and knows
 * of no room.
 */
#include "ui-kit/TextRoom.h"

#include "ui-kit/SegmentedControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <algorithm>
#include <limits>

namespace {

// The gap a style leaves between an icon and the text beside it.
constexpr int IconGap = 4;

QSize captionSize(const QWidget* control, const QString& text, const QIcon& icon, QSize iconSize) {
    // The ampersand that marks a shortcut letter takes no width: "&Save" measures as "Save".
    QSize size = control->fontMetrics().size(Qt::TextShowMnemonic, text);
    // An empty caption still needs the height of one line. With an icon the widths add up and the
    // greater height counts: a text of 50 by 14 beside an icon of 16 by 16 needs 70 by 16.
    size.setHeight(std::max(size.height(), control->fontMetrics().height()));
    if (!icon.isNull())
        size = {size.width() + iconSize.width() + IconGap,
                std::max(size.height(), iconSize.height())};
    return size;
}

QStyleOptionButton buttonOption(const QAbstractButton* button, QSize size) {
    QStyleOptionButton option;
    option.initFrom(button);
    // Must come after initFrom(), which fills in the widget's present rectangle.
    option.rect = QRect(QPoint(), size);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    if (const auto* push = qobject_cast<const QPushButton*>(button)) {
        // A style may keep extra space around a default or auto-default button, which changes the
        // room left for the caption, so these flags must match the real button.
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        if (push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
    }
    return option;
}

// `contents` names the part of the button the style leaves for its caption; for check and radio
// buttons that part excludes the indicator, so the text size need not count it.
TextRoom::Fit buttonFit(const QAbstractButton* button, QSize size, QStyle::SubElement contents) {
    const QStyleOptionButton option = buttonOption(button, size);
    return {captionSize(button, button->text(), button->icon(), button->iconSize()),
            button->style()->subElementRect(contents, &option, button).size()};
}

TextRoom::Fit toolButtonFit(const QToolButton* button, QSize size) {
    QStyleOptionToolButton option;
    option.initFrom(button);
    option.rect = QRect(QPoint(), size);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    option.toolButtonStyle = button->toolButtonStyle();
    option.subControls = QStyle::SC_ToolButton;
    const QStyle* style = button->style();
    // The label is drawn inside the button's frame.
    const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
    const QRect room =
        style->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, button)
            .adjusted(frame, frame, -frame, -frame);
    // A text-only button draws no icon even when it has one, so an empty icon keeps it out of the
    // measure.
    const bool besideIcon = button->toolButtonStyle() != Qt::ToolButtonTextOnly;
    return {captionSize(button, button->text(), besideIcon ? button->icon() : QIcon(),
                        button->iconSize()),
            room.size()};
}

TextRoom::Fit popupFit(const QComboBox* popup, QSize size) {
    QStyleOptionComboBox option;
    option.initFrom(popup);
    option.rect = QRect(QPoint(), size);
    option.editable = popup->isEditable();
    option.frame = popup->hasFrame();
    // The current item is drawn a pixel in from each side of the edit field.
    const QRect field = popup->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, popup);
    // Measured over the whole list, not the current item, so the answer holds whichever item is
    // chosen later; an empty popup can lack height only.
    int widest = 0;
    for (int i = 0; i < popup->count(); ++i)
        widest = std::max(widest, popup->fontMetrics().horizontalAdvance(popup->itemText(i)));
    return {{widest, popup->fontMetrics().height()}, field.adjusted(1, 0, -1, 0).size()};
}

TextRoom::Fit fieldFit(const QLineEdit* field, QSize size) {
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = QRect(QPoint(), size);
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                       &option, field)
                                         : 0;
    const QRect contents =
        field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    const QMargins margins = field->textMargins();
    // A field scrolls its text sideways: only the height of a line must fit, within the field's
    // own vertical margin of a pixel.
    constexpr int VerticalMargin = 1;
    const int roomHeight =
        contents.height() - margins.top() - margins.bottom() - 2 * VerticalMargin;
    // No text width against the largest possible room: the width can never fall short, however
    // long the text.
    return {{0, field->fontMetrics().height()}, {std::numeric_limits<int>::max(), roomHeight}};
}

// A segmented control holds its text when each of its segments, sharing its width, does.
TextRoom::Fit segmentsFit(const SegmentedControl* segments, QSize size) {
    // The room is the whole size, and the text is set below to that size plus what is lacking, so
    // shortfall() gives back exactly the lacking part. With four segments in a width of 200, each
    // has 50; if the worst lacks 6, the text counts as 224 wide and the shortfall is 24.
    TextRoom::Fit fit{{0, 0}, size};
    // At least one, so that a control without segments does not divide by zero; it then lacks
    // nothing.
    const int count = std::max(1, segments->count());
    const QSize share(size.width() / count, size.height());
    QSize lacking(0, 0);
    for (int i = 0; i < segments->count(); ++i) {
        const std::optional<TextRoom::Fit> one = TextRoom::at(segments->segment(i), share);
        if (one)
            lacking = lacking.expandedTo(one->shortfall());
    }
    fit.text = size + QSize(lacking.width() * count, lacking.height());
    return fit;
}

} // namespace

// The casts also match subclasses, so a TextField is measured as a line edit. A segmented control
// comes back here once for each segment.
std::optional<TextRoom::Fit> TextRoom::at(const QWidget* control, QSize size) {
    if (const auto* segments = qobject_cast<const SegmentedControl*>(control))
        return segmentsFit(segments, size);
    if (const auto* push = qobject_cast<const QPushButton*>(control))
        return buttonFit(push, size, QStyle::SE_PushButtonContents);
    if (const auto* check = qobject_cast<const QCheckBox*>(control))
        return buttonFit(check, size, QStyle::SE_CheckBoxContents);
    if (const auto* radio = qobject_cast<const QRadioButton*>(control))
        return buttonFit(radio, size, QStyle::SE_RadioButtonContents);
    if (const auto* tool = qobject_cast<const QToolButton*>(control))
        return toolButtonFit(tool, size);
    if (const auto* popup = qobject_cast<const QComboBox*>(control))
        return popupFit(popup, size);
    if (const auto* field = qobject_cast<const QLineEdit*>(control))
        return fieldFit(field, size);
    return std::nullopt;
}

QSize TextRoom::styleSize(const QWidget* control) {
    const auto* push = qobject_cast<const QPushButton*>(control);
    if (!push)
        return control->sizeHint();
    // The style's size for the caption's box, asked without the caption so that no floor
    // for captioned buttons applies.
    QStyleOptionButton option = buttonOption(push, push->size());
    option.text.clear();
    // The caption counts through this size, icon included, although the option no longer carries
    // its text.
    const QSize text = captionSize(push, push->text(), push->icon(), push->iconSize());
    return push->style()->sizeFromContents(QStyle::CT_PushButton, &option, text, push);
}

QSize TextRoom::enough(const QWidget* control, QSize size) {
    const std::optional<Fit> fit = at(control, size);
    if (!fit)
        return size;
    const QSize lacking = fit->shortfall();
    // Returning before the style is asked keeps a control whose text fits at its size, even where
    // the style would like more.
    if (lacking.isNull())
        return size;
    const QSize asked = styleSize(control);
    // Each direction grows on its own. At 60 by 24, lacking 10 in width only, with a style size of
    // 85 by 30, the result is 85 by 24.
    if (lacking.width() > 0)
        size.setWidth(std::max(size.width() + lacking.width(), asked.width()));
    if (lacking.height() > 0)
        size.setHeight(std::max(size.height() + lacking.height(), asked.height()));
    return size;
}

// The font is passed in, so a caller can try several sizes without setting them on the label.
QSize TextRoom::labelSize(const QLabel* label, const QFont& font) {
    const QFontMetrics metrics(font);
    const QString text = label->text();
    // Slanted or overhanging letters can reach past the advance width, so the wider of the two
    // measures counts.
    const int width = std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).width());
    const QMargins margins = label->contentsMargins();
    // The label's margin lies on both sides: a margin of 3 adds 6 to the width and to the height.
    const int extra = 2 * label->margin();
    return {width + margins.left() + margins.right() + extra,
            metrics.height() + margins.top() + margins.bottom() + extra};
}
