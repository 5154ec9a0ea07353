/*
 * Checks lengths against the clock's: each check gives nothing when the length fits, or the
 * sentence to show the user when it does not.
 */
#include "editing/ClockLengthCheck.h"

#include "document/TextForms.h"

namespace ClockLengthCheck {

std::optional<QString> segmentRefusal(qint64 durationSeconds, qint64 clockLength) {
    // A segment exactly as long as the clock passes.
    if (durationSeconds <= clockLength)
        return std::nullopt;
    return QStringLiteral("The Duration must be less than %1 minutes").arg(clockLength / 60);
}

std::optional<QString> totalRefusal(double newTotal, qint64 clockLength) {
    // Negated so that a NaN total passes, as an equal one does.
    if (!(newTotal > static_cast<double>(clockLength)))
        return std::nullopt;
    // With a clock of 3600, a total of 3930.9 leaves 330.9, cut to 330 and shown as 05:30.
    const qint64 excess = TextForms::toInt64(newTotal - static_cast<double>(clockLength));
    return QStringLiteral("This clock cannot exceed %1 minutes. You are %2 over (mins:secs)")
        .arg(clockLength / 60)
        .arg(minutesSecondsText(excess));
}

QString minutesSecondsText(qint64 seconds) {
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace ClockLengthCheck
