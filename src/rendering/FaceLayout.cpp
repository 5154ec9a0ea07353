/*
 * Keeps one laid-out face and computes it again only when the clock's lengths, the surface or a
 * column revision differs from the inputs of the last layout.
 */
#include "rendering/FaceLayout.h"

#include "document/ClockState.h"

FaceLayout::Inputs FaceLayout::inputsOf(const ClockState& clock, const Surface& surface) {
    Inputs inputs;
    inputs.clockLength = clock.iClock();
    inputs.runningTime = clock.iRunningTime();
    inputs.surface = surface;
    for (size_t c = 0; c < DialColumns.size(); ++c)
        inputs.columns[c] = clock.rows().revision(DialColumns[c]);
    return inputs;
}

bool FaceLayout::isCurrent(const ClockState& clock, const Surface& surface) const {
    return laidOutFrom == inputsOf(clock, surface);
}

const ClockFace& FaceLayout::of(const ClockState& clock, const Surface& surface) {
    Inputs now = inputsOf(clock, surface);
    if (laidOutFrom != now) {
        face = ClockFace::layout(clock.iClock(), clock.iRunningTime(), dialSegments(clock.rows()),
                                 surface.size);
        // Stored only after the layout is done, so an exception there leaves the old inputs and
        // the next call tries again.
        laidOutFrom = std::move(now);
    }
    return face;
}
