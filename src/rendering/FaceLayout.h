#pragma once

#include "rendering/ClockFace.h"

#include <QSize>
#include <array>
#include <vector>

class ClockState;

// The open clock's face laid out for its canvas, kept from one paint to the next. The rows are
// read again only in the columns that changed since (each column's revision tells), and the
// wedges laid out again only when their places can have moved: a new description or colour in
// a large clock costs no pass over every row's texts, nor every wedge's angles worked out again.
// The face is always the one ClockFace::layout gives for the clock as it is now.
class FaceLayout {
public:
    const ClockFace& of(const ClockState& clock, QSize canvas);
    // Lets go of the kept face and rows.
    void clear() { *this = FaceLayout(); }

private:
    std::vector<DialSegment> segments;
    std::array<quint64, DialColumns.size()> readRevisions{}; // as `segments` holds them
    bool laidOut = false;
    qint64 clockLength = 0;
    double runningTime = 0.0;
    QSize canvas;
    ClockFace face;
};
