#pragma once

#include "rendering/ClockFace.h"
#include "rendering/LabelPictures.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <optional>

class QPainter;

// Draws a laid-out clock face onto any painter, in order: each row's wedge and label, then the
// 12 o'clock line and the dividers, the outline circles, the over-run arc, the marker lines, and
// the minute ticks and numbers. Text sizes are pixel sizes, so the face looks the same on every
// screen.
class ClockFacePainter {
public:
    static inline const QColor LightBackground{0xFF, 0xFF, 0xFF};
    static inline const QColor DarkBackground{0x42, 0x42, 0x42};
    static constexpr int LabelTextSize = LabelDrawing::TextSize; // set at this size, shown at half
    static constexpr int NumberTextSize = 10;                    // minute numbers

    // Labels are taken from `labels`, where each is made once; without it every label is set
    // on the spot. Either way the face looks the same.
    ClockFacePainter(QPainter& painter, bool dark,
                     LabelPictures* labels = &LabelPictures::shared());

    static void paintBackground(QPainter& painter, QSize canvas, bool dark);

    void paint(const ClockFace& face, QSize canvas);

    // One label rotated about its centre (x, y); angle in degrees, anticlockwise.
    // Labels on the left half are turned half a turn so that they never read upside down.
    // The label picture is never wider than maxWidth pixels: what lies beyond is cut off. A
    // label that lies wholly off the canvas of the paint under way is neither made nor drawn.
    void drawRotatedText(int x, int y, double angle, const QString& text, const QColor& color,
                         int maxWidth);

    // The widest label picture drawn on a canvas. Shown at half size about a centre on the
    // canvas, a picture four diagonals wide already reaches past every edge, so the bound
    // only ever cuts what could not be seen; it keeps a runaway text from costing memory.
    static int labelWidthLimit(QSize canvas);

private:
    void paintWedges(const ClockFace& face, QSize canvas);
    // The 12 o'clock line and one divider closing every segment, markers included.
    void paintDividers(const ClockFace& face);
    void paintOutlines(const ClockFace& face);
    void paintOverrun(const ClockFace& face);
    void paintMarkers(const ClockFace& face);
    void paintMarks(const ClockFace& face);

    QPainter& g;
    LabelPictures* labels;
    QColor foreground;
    QFont labelFont;
    QFont numberFont;
    QFont boldNumberFont;
    std::optional<QRect> canvasRect;          // of the paint under way
    LabelDrawing::TurnedDrawing turnedLabels; // without kept labels
};
