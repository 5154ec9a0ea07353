#include "document/ClockState.h"

#include "document/TextForms.h"
#include "document/modClock.h"

#include <QFileInfo>
#include <cmath>

ClockState::ClockState(QObject* parent) : QObject(parent), rows(this) {}

void ClockState::setTitle(const QString& title) {
    if (title == windowTitle)
        return;
    windowTitle = title;
    emit titleChanged(windowTitle);
}

void ClockState::applyDirtyMark() {
    if (!isDirty) {
        setTitle(windowTitle + DirtySuffix);
        ContentsChanged = true;
    }
    isDirty = true;
    emit dirtyChanged(true);
}

void ClockState::markClean() {
    isDirty = false;
    ContentsChanged = false;
    if (windowTitle.endsWith(DirtySuffix))
        setTitle(windowTitle.chopped(DirtySuffix.size()));
    emit dirtyChanged(false);
}

void ClockState::markClean(const QString& newTitle) {
    isDirty = false;
    ContentsChanged = false;
    setTitle(newTitle);
    emit dirtyChanged(false);
}

QString ClockState::documentTitle(const QString& filePath) {
    return AppTitle + QStringLiteral(" - ") + QFileInfo(filePath).fileName();
}

namespace {
// Seconds cut down to whole thousandths. A sum that is a whole number of thousandths in
// decimal can lie a hair below it in binary (1000 x 1.001 gives 1000.9999...); it keeps that
// thousandth instead of losing one at every row.
double cutToThousandths(double seconds) {
    const double thousandths = 1000.0 * seconds;
    const double nearest = std::round(thousandths);
    const bool wholeAlready = std::abs(thousandths - nearest) < 1e-6;
    return (wholeAlready ? nearest : std::floor(thousandths)) / 1000.0;
}
} // namespace

void ClockState::ReCalculateTime() {
    iRunningTime = 0.0;
    qint64 start = 0;
    QStringList startTexts;
    startTexts.reserve(rows.count());
    for (int i = 0; i <= rows.count() - 1; ++i) {
        startTexts.append(TextForms::durationText(static_cast<double>(start)));
        modClock::SendToLog(QStringLiteral("--"));
        modClock::SendToLog(QStringLiteral("iStart = ") + QString::number(start));
        const auto& row = rows.row(i);
        start = TextForms::toInt64(static_cast<double>(start) +
                                   TextForms::readDecimal(row[SegmentRow::Seconds]));
        iRunningTime = row.durationSeconds() + iRunningTime;
        iRunningTime = cutToThousandths(iRunningTime);
    }
    // All start times land in one ranged update rather than one signal per row.
    rows.setColumnTexts(SegmentRow::StartTime, startTexts);
    iRemainingTime = static_cast<double>(iClock) - iRunningTime;
    modClock::SendToLog(QStringLiteral("Remaining Time is ") + QString::number(iRemainingTime));
    emit changed();
}

void ClockState::updateDurations(double seconds, int row) {
    SegmentRow updated = rows.row(row);
    updated[SegmentRow::Duration] = TextForms::durationText(seconds);
    rows.setRow(row, updated);
}
