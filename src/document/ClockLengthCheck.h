#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

class ClockState;

// The clock-length rule of the segment dialog, the inspector and the Copy command: no segment
// longer than the clock, and no more segments than fit into it, unless over-scheduling is
// allowed. Each function gives the message that refuses the change, or none.
namespace ClockLengthCheck {

struct Clock {
    qint64 length = 3600;     // seconds: 1800, 3600 or 7200
    double runningTime = 0.0; // the segments' total
    bool allowOverScheduling = false;

    static Clock of(const ClockState& clock, bool allowOverScheduling);
};

// Writing a segment of `seconds` in place of one of `replacedSeconds` (0 for a new segment):
// "The Duration must be less than 60 minutes" when the segment alone is longer than the clock,
// else "This clock cannot exceed 60 minutes. You are 05:30 over (mins:secs)" when the total
// would be. Lengths equal to the clock's pass; the excess is cut to whole seconds.
std::optional<QString> refusalToWrite(const Clock& clock, double seconds, double replacedSeconds);

// Appending a copy of a segment: only the total counts, and the copy by its whole seconds.
std::optional<QString> refusalToCopy(const Clock& clock, double seconds);

} // namespace ClockLengthCheck
