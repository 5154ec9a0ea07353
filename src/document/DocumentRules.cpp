/*
 * Turns the texts and cell tags of a clock into the numbers and characters its document may hold,
 * and back. Both duration parsers split their input into minutes and seconds, work on unsigned
 * magnitudes and put the sign back last, so extreme values saturate instead of overflowing. The
 * character test serves documentText here and the attribute escaping in ClockWriter. The functions
 * keep no state between calls, though the duration parsers log what they read.
 */
#include "document/DocumentRules.h"

#include "document/TextForms.h"
#include "document/modClock.h"

#include <QString>
#include <cmath>
#include <limits>

namespace DocumentRules {
namespace {
// Seconds of the hundredths digits of a first-version duration; pairs not listed are 0.
int secondsOfHundredths(int hundredths) {
    struct Step {
        int from, to, seconds;
    };
    // Each range surrounds a multiple of five seconds given in hundredths of a minute: 20 seconds
    // are 33.3 hundredths, hence 32 to 34. Both ends are inclusive.
    static constexpr Step steps[] = {{0, 0, 0},    {7, 9, 5},    {15, 17, 10}, {24, 26, 15},
                                     {32, 34, 20}, {40, 42, 25}, {49, 51, 30}, {57, 59, 35},
                                     {65, 67, 40}, {74, 76, 45}, {82, 84, 50}, {90, 92, 55}};
    for (const Step& step : steps)
        if (hundredths >= step.from && hundredths <= step.to)
            return step.seconds;
    return 0;
}

constexpr quint64 LargestSeconds = std::numeric_limits<qint64>::max();

// minutes * 60 + seconds for non-negative parts, saturating at `limit` instead of overflowing.
quint64 wholeSeconds(quint64 minutes, quint64 seconds, quint64 limit = LargestSeconds) {
    // Seconds are compared first because limit - seconds would wrap if they were larger. Dividing
    // avoids a product that could overflow: with limit 100, 1 minute and 50 seconds, 1 > 50 / 60
    // yields 100.
    if (seconds > limit || minutes > (limit - seconds) / 60)
        return limit;
    return minutes * 60 + seconds;
}

quint64 magnitude(qint64 value) {
    // Subtracting as unsigned is defined even for the smallest qint64, whose negation does not fit
    // in a qint64.
    return value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
}

// A magnitude with its sign; a magnitude of 2^63 is the smallest 64-bit value.
qint64 signedSeconds(bool negative, quint64 magnitude) {
    if (!negative)
        return static_cast<qint64>(magnitude);
    return magnitude > LargestSeconds ? std::numeric_limits<qint64>::min()
                                      : -static_cast<qint64>(magnitude);
}
} // namespace

// Accepts the length in minutes or in seconds, so 30 and 1800 both give 1800; a number not listed
// gives an hour.
qint64 clockLength(QStringView clockDuration) {
    const qint64 whole = TextForms::readInteger(clockDuration);
    if (whole == 1800 || whole == 30)
        return 1800;
    if (whole == 7200 || whole == 120)
        return 7200;
    return 3600;
}

qint64 documentVersion(QStringView version) {
    const qint64 whole = TextForms::readInteger(version);
    return whole == 0 ? 1 : whole;
}

// For example, 2.75 is split into 2 minutes and 75 hundredths, which the table turns into 45
// seconds, 165 in all. Rounding comes before the split, so 1.996 counts as 2.00.
qint64 ConvertVersion1(QStringView minutesText) {
    const double minutes = TextForms::readDecimal(minutesText);
    // Two decimals, rounded, as the old "#.00" mask wrote them.
    const QString written = QString::number(minutes, 'f', 2);
    qsizetype point = written.indexOf(u'.');
    // A finite number always has a point here; without one, the hundredths are empty and read as
    // 0.
    if (point < 0)
        point = written.size();
    const QStringView wholePart = QStringView(written).left(point);
    const int hundredths = QStringView(written).mid(point + 1, 2).toInt();
    const qint64 wholeMinutes = TextForms::readInteger(wholePart);
    const int seconds = secondsOfHundredths(hundredths);
    modClock::SendToLog(QStringLiteral("Version 1 duration ") + written + QStringLiteral(" is ") +
                        QString::number(wholeMinutes) + QStringLiteral(" min ") +
                        QString::number(seconds) + QStringLiteral(" sec"));
    // The seconds belong to the sign of the whole value: -1.50 is minus 90 seconds.
    return signedSeconds(minutes < 0, wholeSeconds(magnitude(wholeMinutes), seconds));
}

// Without a colon the whole text is minutes. Seconds may exceed 59: "1:90" gives 150. The sign is
// taken from the text, since the number read from "-0" in "-0:30" has lost it.
qint64 secondsFromDurationText(QStringView durationText) {
    const qsizetype colon = durationText.indexOf(u':');
    const QStringView minutesPart = colon < 0 ? durationText : durationText.left(colon);
    const QStringView secondsPart = colon < 0 ? QStringView() : durationText.mid(colon + 1);
    const qint64 minutes = TextForms::readInteger(minutesPart);
    const qint64 seconds = TextForms::readInteger(secondsPart);
    modClock::SendToLog(QStringLiteral("Cell Data is ") + minutesPart.toString() +
                        QStringLiteral(" Second member ") + secondsPart.toString());
    // durationText writes a negative duration as "-MM:SS": the sign covers both parts.
    const bool negative = minutesPart.trimmed().startsWith(u'-');
    // Saturates at the 64-bit limits; "-MM:SS" reaches the smallest value itself.
    const quint64 total =
        wholeSeconds(magnitude(minutes), magnitude(seconds), LargestSeconds + (negative ? 1 : 0));
    const qint64 result = signedSeconds(negative, total);
    modClock::SendToLog(QStringLiteral("SegmentData is ") + QString::number(result));
    return result;
}

// Takes a whole code point, so surrogate pairs must be joined first; a lone surrogate is refused.
bool isDocumentCharacter(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

QString documentText(const QString& text) {
    QString safe;
    // Start of the stretch not yet moved to `safe`; good text is appended in runs, not unit by
    // unit.
    qsizetype copied = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (isDocumentCharacter(c.unicode()))
            continue;
        safe += QStringView(text).mid(copied, i - copied);
        safe += QChar::ReplacementCharacter;
        copied = i + 1;
    }
    // A replacement sets `copied` to at least 1, so 0 means nothing was replaced and the text is
    // returned as it came.
    if (copied == 0)
        return text;
    safe += QStringView(text).mid(copied);
    return safe;
}

// Whole tags skip double, which is exact only up to 2^53. Others are rounded with halves away from
// zero, so 89.5 becomes "90".
QString durationAttribute(const QVariant& tag) {
    if (isWholeTag(tag))
        return QString::number(tag.toLongLong());
    return QString::number(TextForms::toInt64(std::round(tag.toDouble())));
}

// Judges the stored type, not the value: a double of 90.0 is not whole.
bool isWholeTag(const QVariant& tag) {
    switch (tag.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return true;
    default:
        return false;
    }
}

} // namespace DocumentRules
