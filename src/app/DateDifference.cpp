#include "app/DateDifference.h"

DateDifference DateDifference::between(const QDateTime& later, const QDateTime& earlier) {
    if (!later.isValid() || !earlier.isValid())
        return {};
    if (later < earlier) {
        DateDifference d = between(earlier, later);
        return {-d.Year, -d.Month, -d.Day, -d.Hour, -d.Minute, -d.Second, -d.TotalDay};
    }
    // Counted on the wall clock, so a daylight-saving change does not turn 8 days into 7.
    const auto wallClock = [](const QDateTime& t) {
        return QDateTime(t.date(), t.time(), Qt::UTC);
    };
    // Whole months first, counted from the earlier moment, then what remains.
    qint64 months = (later.date().year() - earlier.date().year()) * 12 +
                    (later.date().month() - earlier.date().month());
    while (months > 0 && earlier.addMonths(static_cast<int>(months)) > later)
        --months;
    const QDateTime afterMonths = earlier.addMonths(static_cast<int>(months));
    qint64 seconds = wallClock(afterMonths).secsTo(wallClock(later));
    DateDifference d;
    d.TotalDay = wallClock(earlier).secsTo(wallClock(later)) / 86400;
    d.Year = months / 12;
    d.Month = months % 12;
    d.Day = seconds / 86400;
    seconds %= 86400;
    d.Hour = seconds / 3600;
    d.Minute = (seconds % 3600) / 60;
    d.Second = seconds % 60;
    return d;
}
