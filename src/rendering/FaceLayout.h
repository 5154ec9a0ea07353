#pragma once

#include "rendering/ClockFace.h"

#include <QSize>
#include <QtGlobal>
#include <array>
#include <optional>

class ClockState;

// The open clock's face laid out for its canvas, kept with what it was laid out from: the one
// place that decides whether the face must be laid out, and so painted, again. Two paints from
// equal inputs give the same face, pixel for pixel, so a change that leaves them equal (a note,
// an annotation, the clock's name, start times that came out as they were) needs no new paint.
// The rows are followed by the revisions of the columns the face reads, which cost the same for
// any number of rows.
class FaceLayout {
public:
    // What the face is drawn on.
    struct Surface {
        QSize size;
        qreal pixelRatio = 1.0;
        bool dark = false;
        bool operator==(const Surface&) const = default;
    };

    // Whether the face laid out last is the face of `clock` on `surface` as they are now.
    bool isCurrent(const ClockState& clock, const Surface& surface) const;
    // The face of `clock` on `surface`, laid out again unless it is current.
    const ClockFace& of(const ClockState& clock, const Surface& surface);

private:
    struct Inputs {
        qint64 clockLength = 0;
        double runningTime = 0.0;
        Surface surface;
        std::array<quint64, DialColumns.size()> columns{}; // their revisions
        bool operator==(const Inputs&) const = default;
    };
    static Inputs inputsOf(const ClockState& clock, const Surface& surface);

    std::optional<Inputs> laidOutFrom;
    ClockFace face;
};
