/*
 * Gathers the values a clock face depends on into one comparable snapshot, taking column revisions
 * in place of the rows themselves.
 */
#include "rendering/FaceInputs.h"

#include "document/ClockState.h"
#include "rendering/ClockFace.h"

FaceInputs FaceInputs::of(const ClockState& clock, QSize canvas, qreal pixelRatio, bool dark) {
    FaceInputs inputs;
    inputs.clockLength = clock.iClock();
    inputs.runningTime = clock.iRunningTime();
    inputs.canvas = canvas;
    inputs.pixelRatio = pixelRatio;
    inputs.dark = dark;
    // The header spells out the array size, so a longer DialColumns stops the build here.
    static_assert(std::tuple_size_v<decltype(inputs.columns)> == DialColumns.size());
    for (size_t c = 0; c < DialColumns.size(); ++c)
        inputs.columns[c] = clock.rows().revision(DialColumns[c]);
    return inputs;
}
