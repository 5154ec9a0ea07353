#pragma once

#include <QHash>
#include <QList>
#include <QRect>
#include <QSize>

class QDialog;
class QLabel;
class QWidget;

// Keeps a fixed-size dialog's design while its labels show their whole text in the fonts of
// this system. A caption (right-aligned, in front of a column of controls) grows to its left;
// when the room there runs out, everything from that column on moves right and the dialog
// widens. A sample (a font shown in itself, at the right) grows to its right, and down and up
// about its row, and the dialog widens to hold it, as far as its screen has room. Nothing is
// ever smaller than designed.
class LabelFit {
public:
    // Takes the dialog's size and its controls' places, as they are now, for the design.
    LabelFit(QDialog* dialog, QList<QLabel*> captions, QList<QLabel*> samples);

    // Places every control anew from the design; again whenever a label's text or font changed.
    void apply();

private:
    QDialog* dialog;
    QList<QLabel*> captions;
    QList<QLabel*> samples;
    QSize designSize;
    QHash<QWidget*, QRect> designed;
};
