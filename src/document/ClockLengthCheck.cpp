/*
 * Tells whether a planned segment write, copy or new clock length fits, working on a snapshot of
 * the clock's values; writing and copying work out the total to come and share one check of it.
 */
#include "document/ClockLengthCheck.h"

#include "document/ClockState.h"
#include "document/TextForms.h"

namespace ClockLengthCheck {
namespace {
std::optional<QString> totalRefusal(const Clock& clock, double newTotal) {
    const auto length = static_cast<double>(clock.length);
    if (clock.allowOverScheduling || !(newTotal > length))
        return std::nullopt;
    return QStringLiteral("This clock cannot exceed %1 minutes. You are %2 over (mins:secs)")
        .arg(clock.length / 60)
        .arg(TextForms::durationText(newTotal - length));
}
} // namespace

Clock Clock::of(const ClockState& clock, bool allowOverScheduling) {
    return {clock.iClock(), clock.iRunningTime(), allowOverScheduling};
}

std::optional<QString> refusalToWrite(const Clock& clock, double seconds, double replacedSeconds) {
    if (clock.allowOverScheduling)
        return std::nullopt;
    if (seconds > static_cast<double>(clock.length))
        return QStringLiteral("The Duration must be less than %1 minutes").arg(clock.length / 60);
    // Only the difference counts: with 3500 seconds running on a 3600-second clock, 230 seconds in
    // place of 100 give 3630, which is refused as 30 seconds over.
    return totalRefusal(clock, clock.runningTime + (seconds - replacedSeconds));
}

std::optional<QString> refusalToCopy(const Clock& clock, double seconds) {
    const auto whole = static_cast<double>(TextForms::toInt64(seconds));
    return totalRefusal(clock, clock.runningTime + whole);
}

std::optional<QString> refusalToSetLength(const Clock& clock, qint64 length) {
    // Judges the length asked for, not clock.length; exactly 1800 seconds of segments still fit 30
    // minutes.
    if (length == 1800 && clock.runningTime > 1800.0)
        return Over30Message;
    if (length == 3600 && clock.runningTime > 3600.0 && !clock.allowOverScheduling)
        return Over60Message;
    return std::nullopt;
}

} // namespace ClockLengthCheck
