#include "rendering/FaceInputs.h"

#include "document/ClockState.h"

FaceInputs FaceInputs::of(const ClockState& clock, QSize canvas, qreal pixelRatio, bool dark) {
    FaceInputs inputs;
    inputs.clockLength = clock.iClock;
    inputs.runningTime = clock.iRunningTime;
    inputs.canvas = canvas;
    inputs.pixelRatio = pixelRatio;
    inputs.dark = dark;
    // The texts themselves, not what they read as: copies share the row's text, so taking
    // and comparing them costs little even for thousands of rows.
    const std::vector<SegmentRow>& rows = clock.rows.allRows();
    inputs.rows.reserve(rows.size());
    for (const SegmentRow& row : rows)
        inputs.rows.push_back({row[SegmentRow::Seconds], row[SegmentRow::Color],
                               row[SegmentRow::Description], row[SegmentRow::TextColor]});
    return inputs;
}
