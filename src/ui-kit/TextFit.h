#pragma once

#include <QHash>
#include <QList>
#include <QRect>
#include <QSize>

class QLabel;
class QWidget;

// Keeps a fixed-size form's design (a dialog, or a panel's inner rectangle) while its labels
// and controls show their whole text in the fonts of this system. A caption (right-aligned, in
// front of a column of controls) grows to its left, keeping a margin from the form's left edge;
// when the room there runs out, everything from that column on moves right and the form widens.
// A sample (a text shown at the right of its row: a font shown in itself, a line that follows
// the controls) grows to its right, and down and up about its row as far as the rows above and
// below leave room, and the form widens to hold it, as far as its screen has room; where that
// room cannot hold its text, the sample is drawn in a smaller size of its font. A control (a
// button, a popup, a segmented control, a one-line field) whose text its style cannot show at
// the designed size takes the size its style asks for, about the middle of its row, and what
// stands to its right in the row moves over; a list that does not scroll sideways widens to
// show its widest item. Nothing is ever smaller than designed, and where every text shows
// whole, everything stands as designed.
class TextFit {
public:
    // Takes the form's size and its controls' places, as they are now, for the design.
    TextFit(QWidget* form, QList<QLabel*> captions, QList<QLabel*> samples);

    // Places every control anew from the design, and returns the size the form needs; again
    // whenever a text or a font changed, each sample in its own font again first.
    QSize apply();

private:
    QWidget* form;
    QList<QLabel*> captions;
    QList<QLabel*> samples;
    QSize designSize;
    QHash<QWidget*, QRect> designed;
    QList<QWidget*> leftToRight; // the form's controls but the captions, as designed
};
