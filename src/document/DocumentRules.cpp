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
    static constexpr Step steps[] = {{0, 0, 0},    {7, 9, 5},    {15, 17, 10}, {24, 26, 15},
                                     {32, 34, 20}, {40, 42, 25}, {49, 51, 30}, {57, 59, 35},
                                     {65, 67, 40}, {74, 76, 45}, {82, 84, 50}, {90, 92, 55}};
    for (const Step& step : steps)
        if (hundredths >= step.from && hundredths <= step.to)
            return step.seconds;
    return 0;
}

// minutes * 60 + seconds for non-negative parts, saturating instead of overflowing.
qint64 wholeSeconds(quint64 minutes, quint64 seconds) {
    constexpr quint64 limit = std::numeric_limits<qint64>::max();
    if (minutes > (limit - seconds) / 60)
        return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(minutes * 60 + seconds);
}

quint64 magnitude(qint64 value) {
    return value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
}
} // namespace

qint64 clockLength(QStringView clockDuration) {
    const qint64 whole = TextForms::toInt64(TextForms::readDecimal(clockDuration));
    if (whole == 1800 || whole == 30)
        return 1800;
    if (whole == 7200 || whole == 120)
        return 7200;
    return 3600;
}

qint64 documentVersion(QStringView version) {
    const qint64 whole = TextForms::toInt64(TextForms::readDecimal(version));
    return whole == 0 ? 1 : whole;
}

qint64 ConvertVersion1(QStringView minutesText) {
    const double minutes = TextForms::readDecimal(minutesText);
    // Two decimals, rounded, as the old "#.00" mask wrote them.
    const QString written = QString::number(minutes, 'f', 2);
    qsizetype point = written.indexOf(u'.');
    if (point < 0)
        point = written.size();
    const QStringView wholePart = QStringView(written).left(point);
    const int hundredths = QStringView(written).mid(point + 1, 2).toInt();
    const qint64 wholeMinutes = TextForms::toInt64(TextForms::readDecimal(wholePart));
    const int seconds = secondsOfHundredths(hundredths);
    modClock::SendToLog(QStringLiteral("Version 1 duration ") + written + QStringLiteral(" is ") +
                        QString::number(wholeMinutes) + QStringLiteral(" min ") +
                        QString::number(seconds) + QStringLiteral(" sec"));
    // The seconds belong to the sign of the whole value: -1.50 is minus 90 seconds.
    const qint64 total = wholeSeconds(magnitude(wholeMinutes), seconds);
    return minutes < 0 ? -total : total;
}

qint64 secondsFromDurationText(QStringView durationText) {
    const qsizetype colon = durationText.indexOf(u':');
    const QStringView minutesPart = colon < 0 ? durationText : durationText.left(colon);
    const QStringView secondsPart = colon < 0 ? QStringView() : durationText.mid(colon + 1);
    const qint64 minutes = TextForms::toInt64(TextForms::readDecimal(minutesPart));
    const qint64 seconds = TextForms::toInt64(TextForms::readDecimal(secondsPart));
    modClock::SendToLog(QStringLiteral("Cell Data is ") + minutesPart.toString() +
                        QStringLiteral(" Second member ") + secondsPart.toString());
    // durationText writes a negative duration as "-MM:SS": the sign covers both parts.
    const bool negative = minutesPart.trimmed().startsWith(u'-');
    const qint64 total = wholeSeconds(magnitude(minutes), magnitude(seconds));
    modClock::SendToLog(QStringLiteral("SegmentData is ") + QString::number(total));
    return negative ? -total : total;
}

QString durationAttribute(double seconds) {
    return QString::number(TextForms::toInt64(std::round(seconds)));
}

} // namespace DocumentRules
