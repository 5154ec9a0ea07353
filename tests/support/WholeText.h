#pragma once

// Whether the labels and controls of a window show their whole text, measured as their style
// paints them: each text against the rect its style draws it in, at the control's size and in
// its font. The style options are the ones the controls build for their own painting.
#include "support/QtPrinters.h"
#include "ui-kit/SegmentedControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <gtest/gtest.h>
#include <string>

namespace WholeText {

// The application font for as long as it lives; then the one before.
class ScopedApplicationFont {
public:
    explicit ScopedApplicationFont(const QFont& font) { QApplication::setFont(font); }
    ~ScopedApplicationFont() { QApplication::setFont(saved); }
    ScopedApplicationFont(const ScopedApplicationFont&) = delete;
    ScopedApplicationFont& operator=(const ScopedApplicationFont&) = delete;

private:
    QFont saved = QApplication::font();
};

// The system's font at a size a user may choose for it.
inline QFont systemFontOf(int points) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(points);
    return font;
}

// The style option a control paints itself with (its initStyleOption is protected).
template <typename Control, typename Option> Option paintedOption(const Control* control) {
    struct Opened : Control {
        using Control::initStyleOption;
    };
    Option option;
    (control->*(&Opened::initStyleOption))(&option);
    return option;
}

inline std::string nameOf(const QWidget* control) {
    return control->objectName().toStdString() + " (" + control->metaObject()->className() + ")";
}

// A caption with its icon beside it, as a button or a segment draws it.
inline QSize captionBox(const QWidget* control, const QString& text, const QIcon& icon,
                        QSize iconSize) {
    QSize box(control->fontMetrics().size(Qt::TextShowMnemonic, text).width(),
              control->fontMetrics().height());
    if (!icon.isNull())
        box = {box.width() + iconSize.width() + 4, std::max(box.height(), iconSize.height())};
    return box;
}

inline void expectWithin(const QWidget* control, QSize box, QRect room, const QString& text) {
    EXPECT_LE(box.width(), room.width())
        << nameOf(control) << " \"" << text.toStdString() << "\" is cut at the side";
    EXPECT_LE(box.height(), room.height())
        << nameOf(control) << " \"" << text.toStdString() << "\" is cut at the top or bottom";
}

// A label's text inside its contents; a mark of one character needs only its glyph's ink.
inline void expectLabelWhole(const QLabel* label) {
    const QFontMetrics metrics = label->fontMetrics();
    const QString text = label->text();
    const QSize box = text.size() == 1 ? metrics.boundingRect(text.at(0)).size()
                                       : QSize(metrics.horizontalAdvance(text), metrics.height());
    expectWithin(label, box, label->contentsRect(), text);
}

inline void expectButtonWhole(const QPushButton* button) {
    const auto option = paintedOption<QPushButton, QStyleOptionButton>(button);
    expectWithin(button, captionBox(button, button->text(), button->icon(), button->iconSize()),
                 button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button),
                 button->text());
}

template <typename Box> void expectTickBoxWhole(const Box* box, QStyle::SubElement contents) {
    const auto option = paintedOption<Box, QStyleOptionButton>(box);
    expectWithin(box, captionBox(box, box->text(), box->icon(), box->iconSize()),
                 box->style()->subElementRect(contents, &option, box), box->text());
}

inline void expectToolButtonWhole(const QToolButton* button) {
    const auto option = paintedOption<QToolButton, QStyleOptionToolButton>(button);
    const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
    const QRect room =
        button->style()
            ->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, button)
            .adjusted(frame, frame, -frame, -frame);
    // A text-only button draws no icon.
    const QIcon icon = option.toolButtonStyle == Qt::ToolButtonTextOnly ? QIcon() : button->icon();
    expectWithin(button, captionBox(button, button->text(), icon, button->iconSize()), room,
                 button->text());
}

// Each item of a popup, as it shows once picked.
inline void expectPopupWhole(const QComboBox* popup) {
    const auto option = paintedOption<QComboBox, QStyleOptionComboBox>(popup);
    const QRect field =
        popup->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, popup)
            .adjusted(1, 0, -1, 0);
    for (int i = 0; i < popup->count(); ++i)
        expectWithin(popup,
                     {popup->fontMetrics().horizontalAdvance(popup->itemText(i)),
                      popup->fontMetrics().height()},
                     field, popup->itemText(i));
}

// A one-line field scrolls sideways: a line of its text shows whole from top to bottom.
inline void expectFieldWhole(const QLineEdit* field) {
    const auto option = paintedOption<QLineEdit, QStyleOptionFrame>(field);
    const QRect contents =
        field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    const int line = contents.height() - field->textMargins().top() -
                     field->textMargins().bottom() - 2; // the field's own margin of a pixel
    EXPECT_LE(field->fontMetrics().height(), line) << nameOf(field) << " cuts its line";
}

inline void expectControlWhole(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control))
        expectLabelWhole(label);
    else if (const auto* push = qobject_cast<const QPushButton*>(control))
        expectButtonWhole(push);
    else if (const auto* check = qobject_cast<const QCheckBox*>(control))
        expectTickBoxWhole(check, QStyle::SE_CheckBoxContents);
    else if (const auto* radio = qobject_cast<const QRadioButton*>(control))
        expectTickBoxWhole(radio, QStyle::SE_RadioButtonContents);
    else if (const auto* tool = qobject_cast<const QToolButton*>(control))
        expectToolButtonWhole(tool);
    else if (const auto* popup = qobject_cast<const QComboBox*>(control))
        expectPopupWhole(popup);
    else if (const auto* field = qobject_cast<const QLineEdit*>(control))
        expectFieldWhole(field);
    else if (const auto* segments = qobject_cast<const SegmentedControl*>(control))
        for (int i = 0; i < segments->count(); ++i)
            expectControlWhole(segments->segment(i));
}

// Every label and control of `form` (a window, or a panel's inner rectangle) shows its whole
// text, lies inside the form and over no other control; the window stays within its screen.
inline void expectEveryTextWhole(const QWidget* form) {
    const QList<QWidget*> controls = form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const QWidget* control : controls) {
        if (!control->isVisible())
            continue;
        expectControlWhole(control);
        EXPECT_TRUE(form->rect().contains(control->geometry()))
            << nameOf(control) << " " << testing::PrintToString(control->geometry()) << " beyond "
            << form->width() << " x " << form->height();
        for (const QWidget* other : controls) {
            if (other != control && other->isVisible()) {
                EXPECT_FALSE(control->geometry().intersects(other->geometry()))
                    << nameOf(control) << " over " << nameOf(other);
            }
        }
    }
    const QScreen* screen = form->window()->screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_LE(form->window()->width(), screen->availableGeometry().width());
}

} // namespace WholeText
