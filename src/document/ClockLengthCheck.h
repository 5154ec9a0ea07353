#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

class ClockState;

// The clock-length rule of the segment edits and of a new length: no segment longer than the
// clock, and no more segments than fit into it, unless over-scheduling is allowed. Each
// function gives the message that refuses the change, or none.
namespace ClockLengthCheck {

inline const QString Over30Message =
    QStringLiteral("Existing clock already exceeds 30 minutes, either delete some entries or "
                   "start a new clock");
inline const QString Over60Message =
    QStringLiteral("Existing clock already exceeds 60 minutes, either allow over scheduling "
                   "in preferences, delete some entries or start a new clock");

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

// Giving the clock a new length of 1800, 3600 or 7200 seconds: the segments must fit 30
// minutes whatever the switch says, and 60 minutes unless over-scheduling is allowed; two
// hours take any segments.
std::optional<QString> refusalToSetLength(const Clock& clock, qint64 length);

} // namespace ClockLengthCheck
