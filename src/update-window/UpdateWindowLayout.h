#pragma once

#include <QList>
#include <QRect>
#include <QSize>

class QLabel;
class QWidget;

// Places the update window's controls for the window's size and for their texts. A control
// stands where its anchors put it as long as its text shows whole there. A label over the
// release notes that needs more height (a larger font, a message wrapped onto more lines) grows
// downwards and moves what lies below it down. A control of the bottom line whose text its style
// cannot show takes the size the style asks for, and the controls of its row keep to the right
// edge, as far apart as designed. The two rows of the bottom line (the choices; the progress
// with its Cancel) share one height, so that one takes the other's place. The release notes
// give up the height the others take.
class UpdateWindowLayout {
public:
    struct Controls {
        QList<QLabel*> labels; // from the top down
        QWidget* notes;
        QList<QWidget*> choices; // one row, left to right
        QWidget* bar;            // the other row: the progress, in the room left of its button
        QWidget* cancel;
    };

    // Takes the window's size and the controls' places, as they are now, for the design.
    UpdateWindowLayout(const QWidget* window, Controls controls);

    // Places every control for a window of `size`, and returns the least size at which every
    // text shows whole at that width (a narrower window wraps the message onto more lines).
    QSize apply(QSize size) const;

private:
    struct Anchor {
        QWidget* widget;
        int edges;
        QRect designed;
    };
    void anchor(QWidget* widget, int edges);
    QRect anchored(const QWidget* widget, QSize size) const;
    // The room designed between a control of a row and the one to its left.
    int designedGap(const QWidget* left, const QWidget* right) const;

    Controls controls;
    QSize designSize;
    QList<Anchor> anchors;
    int margin; // from the window's edges, as designed
};
