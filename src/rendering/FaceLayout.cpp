#include "rendering/FaceLayout.h"

#include "document/ClockState.h"

const ClockFace& FaceLayout::of(const ClockState& clock, QSize canvasNow) {
    const SegmentTable& rows = clock.rows();
    // A row that came, went or moved changes every column's revision.
    const bool rowsChanged = segments.size() != rows.allRows().size();
    if (rowsChanged)
        segments.resize(rows.allRows().size());
    bool placesMoved = !laidOut || rowsChanged || clockLength != clock.iClock() ||
                       runningTime != clock.iRunningTime() || canvas != canvasNow;
    bool looksChanged = false;
    for (size_t c = 0; c < DialColumns.size(); ++c) {
        const quint64 revision = rows.revision(DialColumns[c]);
        if (!rowsChanged && laidOut && revision == readRevisions[c])
            continue;
        readDialColumn(rows, DialColumns[c], segments);
        readRevisions[c] = revision;
        if (DialColumns[c] == SegmentRow::Seconds)
            placesMoved = true;
        else
            looksChanged = true;
    }
    if (placesMoved) {
        face = ClockFace::layout(clock.iClock(), clock.iRunningTime(), segments, canvasNow);
        laidOut = true;
        clockLength = clock.iClock();
        runningTime = clock.iRunningTime();
        canvas = canvasNow;
    } else if (looksChanged) {
        for (size_t i = 0; i < segments.size(); ++i)
            face.wedges[i].takeLook(segments[i]);
    }
    return face;
}
