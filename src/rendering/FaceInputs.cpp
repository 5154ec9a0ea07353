#include "rendering/FaceInputs.h"

#include "document/ClockState.h"

FaceInputs FaceInputs::of(const ClockState& clock, QSize canvas, qreal pixelRatio, bool dark) {
    FaceInputs inputs;
    inputs.clockLength = clock.iClock;
    inputs.runningTime = clock.iRunningTime;
    inputs.canvas = canvas;
    inputs.pixelRatio = pixelRatio;
    inputs.dark = dark;
    const SegmentTable& rows = clock.rows;
    inputs.columns = {rows.revision(SegmentRow::Seconds), rows.revision(SegmentRow::Color),
                      rows.revision(SegmentRow::Description), rows.revision(SegmentRow::TextColor)};
    return inputs;
}
