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

bool ClockState::timesStandAsReckoned() const {
    return reckoned && reckoned->seconds == rows.revision(SegmentRow::Seconds) &&
           reckoned->durations == rows.revision(SegmentRow::Duration) &&
           reckoned->startTimes == rows.revision(SegmentRow::StartTime) &&
           reckoned->runningTime == iRunningTime;
}

void ClockState::ReCalculateTime() {
    if (!timesStandAsReckoned())
        reckonTimes();
    iRemainingTime = static_cast<double>(iClock) - iRunningTime;
    modClock::SendToLog(QStringLiteral("Remaining Time is ") + QString::number(iRemainingTime));
    emit changed();
}

void ClockState::reckonTimes() {
    iRunningTime = 0.0;
    qint64 start = 0;
    // Only the start times that moved are written: an edit that keeps every duration writes
    // none, and a large clock's column is not allocated afresh at every change.
    std::vector<SegmentTable::CellText> movedStarts;
    for (int i = 0; i <= rows.count() - 1; ++i) {
        const auto& row = rows.row(i);
        const TextForms::DurationDigits startText(TextForms::toInt64(static_cast<double>(start)));
        if (row[SegmentRow::StartTime] != startText.text())
            movedStarts.push_back({i, QString(startText.text())});
        modClock::SendToLog(QStringLiteral("--"));
        modClock::SendToLog(
            [start] { return QStringLiteral("iStart = ") + QString::number(start); });
        start = TextForms::toInt64(static_cast<double>(start) +
                                   TextForms::readDecimal(row[SegmentRow::Seconds]));
        iRunningTime = row.durationSeconds() + iRunningTime;
        iRunningTime = cutToThousandths(iRunningTime);
    }
    rows.setColumnTexts(SegmentRow::StartTime, movedStarts);
    reckoned =
        TimesReckoned{rows.revision(SegmentRow::Seconds), rows.revision(SegmentRow::Duration),
                      rows.revision(SegmentRow::StartTime), iRunningTime};
}

void ClockState::updateDurations(double seconds, int row) {
    SegmentRow updated = rows.row(row);
    updated[SegmentRow::Duration] = TextForms::durationText(seconds);
    rows.setRow(row, updated);
}
