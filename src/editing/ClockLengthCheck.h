#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The clock-length rules shared by the segment dialog and the Copy command.
namespace ClockLengthCheck {

// "The Duration must be less than 60 minutes" when one segment is longer than the clock.
std::optional<QString> segmentRefusal(qint64 durationSeconds, qint64 clockLength);

// "This clock cannot exceed 60 minutes. You are 05:30 over (mins:secs)" when the segments
// would total more than the clock's length; the excess is cut to whole seconds.
std::optional<QString> totalRefusal(double newTotal, qint64 clockLength);

// Whole minutes with at least two digits, ":", seconds with two: 80 -> "01:20", 7500 -> "125:00".
QString minutesSecondsText(qint64 seconds);

} // namespace ClockLengthCheck
