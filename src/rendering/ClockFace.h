#pragma once

#include "document/SegmentRow.h"

#include <QColor>
#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QtGlobal>
#include <array>
#include <vector>

class SegmentTable;

// One segment as the dial needs it.
struct DialSegment {
    double seconds = 0.0;
    QColor fill;
    QString description;
    QColor textColor;
};

// One segment laid out on the dial. Angles in radians run clockwise from 3 o'clock
// (y axis down), so 12 o'clock is -pi/2.
struct DialWedge {
    double startAngle = 0.0;
    double span = 0.0;
    double endAngle = 0.0; // where the divider that closes the segment lies
    QColor fill;
    // The label: centre halfway out along the middle radius, angle in whole degrees
    // counted anticlockwise from 3 o'clock.
    QPoint labelCentre;
    double labelAngle = 0.0;
    QString text;
    QColor textColor;
    // False when the segment's angles are not finite numbers; such a row draws nothing.
    bool drawable = true;

    // A segment of zero length is a clock marker: a thick line instead of a wedge.
    bool isMarker() const { return span == 0.0; }
};

// One minute mark that carries a tick and a number.
struct DialMark {
    qint64 j = 0;       // index of the mark; it stands at (j + 1) / mark count of the turn
    double angle = 0.0; // radians, clockwise from 3 o'clock
    QString number;
    bool bold = false;
};

// Everything the clock face shows, worked out from the clock without drawing anything.
struct ClockFace {
    QPoint centre;
    double faceSide = 0.0;
    QRectF wedgeRect; // the square the wedges are cut from
    int wedgeRadius = 0;
    QRectF outerRect; // the outer outline circle
    int tickRadius = 0;
    QRectF overrunRect;
    int numberRadius = 0;

    // Seconds for one full turn: the clock's hour (or two), stretched to the running time
    // when the segments run past it.
    double ringLength = 3600.0;
    qint64 markCount = 60;
    double overrunSeconds = 0.0;
    bool showOverrun = false;
    double overrunSweep = 0.0; // degrees, negative: anticlockwise from 12 o'clock

    bool showLabels = false;
    std::vector<DialWedge> wedges;
    std::vector<double> markerAngles;
    // Only the marks that are drawn. Long running times on a small dial would give more
    // marks than the ring has pixels, so then only every few minutes is kept.
    std::vector<DialMark> marks;

    // Labels are left out on canvases smaller than this in either direction.
    static constexpr int LabelMinimumSide = 400;

    static ClockFace layout(qint64 clockLength, double runningTime,
                            const std::vector<DialSegment>& segments, QSize canvas);
};

// The rows of the segment list as dial segments, in clock order.
std::vector<DialSegment> dialSegments(const SegmentTable& rows);
// The columns of a row the dial reads: the only ones a change to which can change the face.
inline constexpr std::array<SegmentRow::Column, 4> DialColumns = {
    SegmentRow::Seconds, SegmentRow::Color, SegmentRow::Description, SegmentRow::TextColor};
