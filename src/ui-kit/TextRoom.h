#pragma once

#include <QSize>
#include <algorithm>
#include <optional>

class QFont;
class QLabel;
class QWidget;

// How a control's text fits the room its style gives it: push, check and radio buttons, tool
// buttons, popups and one-line fields, as their style paints them in their font.
namespace TextRoom {

struct Fit {
    QSize text; // the text (with its icon) as the control draws it
    QSize room; // where the style draws it, were the control of the size asked about
    // What the room lacks in each direction; nothing when the text shows whole.
    QSize shortfall() const {
        return {std::max(0, text.width() - room.width()),
                std::max(0, text.height() - room.height())};
    }
};

// The control's text and the room for it at `size`; none for a control without a text of its
// own to fit (a text area or a list scrolls, a slider shows none). A one-line field scrolls its
// text sideways, so only its height counts. A popup must hold each of its items.
std::optional<Fit> at(const QWidget* control, QSize size);

// The size the control's style asks for its text. A captioned push button's own hint has a
// floor (80 pixels in some styles) that a narrower designed button holding its text whole
// needs not.
QSize styleSize(const QWidget* control);

// `size` where the control's text shows whole in it; else grown where the text lacks room, to
// the size the style asks for and at least by what is lacking.
QSize enough(const QWidget* control, QSize size);

// The size a label's line of text takes in `font`, the label's margins included.
QSize labelSize(const QLabel* label, const QFont& font);

} // namespace TextRoom
