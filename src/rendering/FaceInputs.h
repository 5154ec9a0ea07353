#pragma once

#include <QSize>
#include <QtGlobal>
#include <array>

class ClockState;

// Everything the clock face is drawn from, as the open clock holds it. Two paints from equal
// inputs give the same face, pixel for pixel, so a change that leaves them equal (a note, an
// annotation, the clock's name, start times that came out as they were) needs no new paint.
// The rows are followed by the revisions of the columns the face reads, which cost the same
// for any number of rows.
class FaceInputs {
public:
    static FaceInputs of(const ClockState& clock, QSize canvas, qreal pixelRatio, bool dark);

    bool operator==(const FaceInputs&) const = default;

private:
    qint64 clockLength = 0;
    double runningTime = 0.0;
    QSize canvas;
    qreal pixelRatio = 0.0;
    bool dark = false;
    // Of the columns the dial reads (DialColumns).
    std::array<quint64, 4> columns{};
};
