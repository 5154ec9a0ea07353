#pragma once

#include <QDateTime>

// The difference between two moments broken into years, months, days, hours, minutes
// and seconds, as a calendar reads it; and, apart from those, the whole days in all.
struct DateDifference {
    qint64 Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
    qint64 TotalDay = 0;

    // later - earlier; every part is negative when `later` lies before `earlier`.
    static DateDifference between(const QDateTime& later, const QDateTime& earlier);
};
