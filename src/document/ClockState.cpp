/*
 * Carries out the edits of the open clock and keeps its times, title and flags in step with its
 * rows. A segment edit is checked first, then written to the table, and then goes through one
 * shared ending that reckons the times, sets the dirty mark and emits changed(). A move splits
 * that ending: the mark comes at once, the times and the signal when a timer fires. Starting a
 * clock or taking a document sets the state whole and leaves it clean. The timing rule skips its
 * pass over the rows while table revisions show that nothing it depends on has moved.
 */
#include "document/ClockState.h"

#include "document/ClockLengthCheck.h"
#include "document/TextForms.h"
#include "document/modClock.h"

#include <QFileInfo>
#include <cmath>

using ClockLengthCheck::Clock;

ClockState::ClockState(QObject* parent) : QObject(parent), table(this) {
    moveSettler.setInterval(MoveSettleMilliseconds);
    moveSettler.setSingleShot(true);
    // The row is moved in one event and its times follow in a later one, once the move is shown.
    connect(&moveSettler, &QTimer::timeout, this, &ClockState::settleMove);
}

QString ClockState::documentTitle(const QString& filePath) {
    return AppTitle + QStringLiteral(" - ") + QFileInfo(filePath).fileName();
}

// ---- Segment edits ----

void ClockState::segmentsEdited() {
    // Times come first, so that whoever handles changed() reads start times and totals that
    // already match the rows.
    ReCalculateTime();
    applyDirtyMark();
    emit changed();
}

ClockState::Refusal ClockState::refusalToGrow() const {
    static_assert(ClockDocument::MaxSegments == 10000, "the message names the limit");
    if (table.count() >= ClockDocument::MaxSegments)
        return TooManySegmentsMessage;
    return std::nullopt;
}

ClockState::Refusal ClockState::addSegment(const SegmentRow& row, bool allowOverScheduling) {
    return insertSegment(table.count(), row, allowOverScheduling);
}

ClockState::Refusal ClockState::insertSegment(int index, const SegmentRow& row,
                                              bool allowOverScheduling) {
    if (Refusal refusal = refusalToGrow())
        return refusal;
    // Nothing is replaced by a new segment, so its whole duration is added to the running time.
    if (Refusal refusal = ClockLengthCheck::refusalToWrite(Clock::of(*this, allowOverScheduling),
                                                           row.durationSeconds(), 0.0))
        return refusal;
    // The clock's first segment makes the commands that need one usable.
    if (table.count() == 0)
        shown = true;
    table.insertRowAt(index, row);
    segmentsEdited();
    return std::nullopt;
}

ClockState::Refusal ClockState::replaceSegment(int index, const SegmentRow& row,
                                               bool allowOverScheduling) {
    if (!isRow(index))
        return std::nullopt;
    // The old duration is read before the row is overwritten; the length check takes it off the
    // total, so a full clock still accepts a segment of equal or shorter length.
    const double replaced = table.row(index).durationSeconds();
    if (Refusal refusal = ClockLengthCheck::refusalToWrite(Clock::of(*this, allowOverScheduling),
                                                           row.durationSeconds(), replaced))
        return refusal;
    table.setRow(index, row);
    segmentsEdited();
    return std::nullopt;
}

ClockState::Refusal ClockState::copySegment(int index, bool allowOverScheduling) {
    if (!isRow(index))
        return std::nullopt;
    if (Refusal refusal = refusalToGrow())
        return refusal;
    const SegmentRow& original = table.row(index);
    if (Refusal refusal = ClockLengthCheck::refusalToCopy(Clock::of(*this, allowOverScheduling),
                                                          original.durationSeconds()))
        return refusal;
    // Everything but the notes; the start time follows from the timing rule.
    SegmentRow copy = original;
    copy[SegmentRow::Notes].clear();
    // With the cell empty, the next timing pass finds it different from the reckoned text and
    // writes the start time that belongs to the copy's place at the end.
    copy[SegmentRow::StartTime].clear();
    table.appendRow(copy);
    segmentsEdited();
    return std::nullopt;
}

void ClockState::removeSegment(int index) {
    if (!isRow(index))
        return;
    table.removeRowAt(index);
    // An emptied clock is still a changed one: the commands go, the dirty mark stays.
    if (table.count() == 0)
        shown = logoOffered = false;
    segmentsEdited();
}

bool ClockState::moveSegment(int from, int to) {
    // Settling a waiting move here gives it its own times and its own changed(); otherwise
    // restarting the timer below would merge both moves into one announcement.
    if (moveSettler.isActive())
        settleMove();
    if (!table.moveRowTo(from, to))
        return false;
    applyDirtyMark();
    moveSettler.start();
    return true;
}

void ClockState::settleMove() {
    // This also runs ahead of the timer, from moveSegment; stopping it keeps the same move from
    // being settled twice.
    moveSettler.stop();
    ReCalculateTime();
    emit changed();
}

// ---- The clock's own values ----

ClockState::Refusal ClockState::setProperties(const Properties& properties,
                                              bool allowOverScheduling) {
    if (Refusal refusal = refusalOfProperties(properties, runningTime, allowOverScheduling))
        return refusal;
    name = properties.name;
    length = properties.length;
    // Start times and the running time do not depend on the clock's length, so only the remainder
    // is worked out again: 3000 seconds of segments leave 600 of 3600 and 4200 of 7200.
    settleRemainingTime();
    clockFont = properties.clockFont;
    annotationFont = properties.annotationFont;
    orientation = properties.orientation;
    applyDirtyMark();
    emit changed();
    return std::nullopt;
}

ClockState::Refusal ClockState::refusalOfProperties(const Properties& properties,
                                                    double runningTime, bool allowOverScheduling) {
    if (properties.name.isEmpty())
        return BlankNameMessage;
    return ClockLengthCheck::refusalToSetLength(
        Clock{properties.length, runningTime, allowOverScheduling}, properties.length);
}

ClockState::Properties ClockState::newClockProperties(qint64 preferredOrientation) const {
    return {name, DefaultLength, preferredOrientation, defaultClockFont, defaultAnnotationFont};
}

void ClockState::openWithDefaults(const cmFont& defaultClock, const cmFont& defaultAnnotation,
                                  qint64 preferredOrientation) {
    defaultClockFont = defaultClock;
    defaultAnnotationFont = defaultAnnotation;
    useDefaultFonts();
    orientation = preferredOrientation;
    emit changed();
}

void ClockState::setDefaultFonts(const cmFont& defaultClock, const cmFont& defaultAnnotation) {
    defaultClockFont = defaultClock;
    defaultAnnotationFont = defaultAnnotation;
    emit changed();
}

void ClockState::useDefaultFonts() {
    clockFont = defaultClockFont;
    annotationFont = defaultAnnotationFont;
}

// ---- Logo ----

void ClockState::setLogo(const QImage& picture, const QString& uuencodedPng,
                         const QString& filePath) {
    logo = picture;
    logoFilePath = filePath;
    pictureData = uuencodedPng;
    applyDirtyMark();
    emit changed();
}

void ClockState::clearLogo() {
    // Both are tested because logo text that does not decode is kept without a picture; it must
    // still be possible to clear it. With neither there, the clock is not marked as changed.
    if (logo.isNull() && pictureData.isEmpty())
        return;
    forgetLogo();
    applyDirtyMark();
    emit changed();
}

void ClockState::forgetLogo() {
    logo = QImage();
    pictureData.clear();
}

// ---- The clock as a whole ----

void ClockState::startNewClock(const Properties& properties) {
    windowTitle = AppTitle;
    name = properties.name;
    clockFont = properties.clockFont;
    annotationFont = properties.annotationFont;
    orientation = properties.orientation;
    table.removeAllRows();
    // No timing pass runs here, so the total is set by hand, and before the remaining time is
    // derived from it. A later pass is not skipped by mistake, since the running time is among the
    // values compared.
    runningTime = 0.0;
    length = properties.length;
    settleRemainingTime();
    dirty = false;
    shown = false;
    logoOffered = true;
    documentFile.clear();
    forgetLogo();
    emit changed();
}

void ClockState::takeDocument(ClockDocument document, const QString& file, OldLogo oldLogo) {
    name = std::move(document.name);
    length = document.length;
    orientation = document.orientation;
    version = document.version;
    logoFilePath = std::move(document.logoPath);
    pictureData = std::move(document.pictureData);
    // The test reads the text just taken from the document. Text that did not decode therefore
    // still replaces the old picture, with none; the old one stays only when there is no text and
    // the caller did not ask to drop it.
    if (!pictureData.isEmpty() || oldLogo == OldLogo::Dropped)
        logo = std::move(document.logo);
    clockFont = document.clockFont.value_or(defaultClockFont);
    annotationFont = document.annotationFont.value_or(defaultAnnotationFont);
    table.setRows(std::move(document.rows));
    // Needs the new length and rows in place, since the remaining time comes from both.
    ReCalculateTime();
    documentFile = file;
    dirty = false;
    windowTitle = file.isEmpty() ? AppTitle : documentTitle(file);
    shown = true;
    logoOffered = false;
    emit changed();
}

void ClockState::markSaved(const QString& file) {
    documentFile = file;
    dirty = false;
    // Building the title afresh drops the suffix, which together with the cleared flag lets the
    // next edit append it once.
    windowTitle = documentTitle(file);
    emit changed();
}

void ClockState::offerLogo() {
    if (offersLogo())
        return;
    logoOffered = true;
    emit changed();
}

void ClockState::hideWhenEmpty() {
    // A clock that shows nothing and offers no logo is left alone too, so repeated calls send no
    // further signal.
    if (table.count() > 0 || (!shown && !logoOffered))
        return;
    shown = logoOffered = false;
    emit changed();
}

// ---- Dirty mark ----

void ClockState::applyDirtyMark() {
    // The flag is read before it is set, so a second edit adds no second suffix.
    if (!dirty)
        windowTitle += DirtySuffix;
    dirty = true;
}

// ---- Timing rule ----

namespace {
// Seconds cut down to whole thousandths. A sum that is a whole number of thousandths in
// decimal can lie a hair below it in binary (1000 x 1.001 gives 1000.9999...); it keeps that
// thousandth instead of losing one at every row.
double cutToThousandths(double seconds) {
    // Traced: 1.0015 seconds become 1001.5 thousandths, which is not close to a whole number and
    // is cut to 1.001; 1000.9999999 lies within a millionth of 1001 and is kept as 1.001.
    const double thousandths = 1000.0 * seconds;
    const double nearest = std::round(thousandths);
    const bool wholeAlready = std::abs(thousandths - nearest) < 1e-6;
    return (wholeAlready ? nearest : std::floor(thousandths)) / 1000.0;
}
} // namespace

// False until the first pass has run. Comparing the doubles exactly is enough, as the stored
// running time is a plain copy of the member.
bool ClockState::timesStandAsReckoned() const {
    return reckoned && reckoned->seconds == table.revision(SegmentRow::Seconds) &&
           reckoned->durations == table.revision(SegmentRow::Duration) &&
           reckoned->startTimes == table.revision(SegmentRow::StartTime) &&
           reckoned->runningTime == runningTime;
}

void ClockState::ReCalculateTime() {
    if (!timesStandAsReckoned())
        reckonTimes();
    // Runs even when the pass is skipped, because the length may have changed while the rows did
    // not.
    settleRemainingTime();
    modClock::SendToLog(QStringLiteral("Remaining Time is ") + QString::number(remainingTime));
}

void ClockState::settleRemainingTime() {
    remainingTime = static_cast<double>(length) - runningTime;
}

void ClockState::reckonTimes() {
    // Two sums run side by side: start is brought back to a whole number after each row, while the
    // running time keeps thousandths. Rows of 600 and 90 seconds start at 0 and 600 and total 690.
    // An empty table gives a total of 0.
    runningTime = 0.0;
    qint64 start = 0;
    // Only the start times that moved are written: an edit that keeps every duration writes
    // none, and a large clock's column is not allocated afresh at every change.
    std::vector<SegmentTable::CellText> movedStarts;
    for (int i = 0; i <= table.count() - 1; ++i) {
        const auto& row = table.row(i);
        const TextForms::DurationDigits startText(TextForms::toInt64(static_cast<double>(start)));
        if (row[SegmentRow::StartTime] != startText.text())
            movedStarts.push_back({i, QString(startText.text())});
        modClock::SendToLog(QStringLiteral("--"));
        modClock::SendToLog(
            [start] { return QStringLiteral("iStart = ") + QString::number(start); });
        start = TextForms::toInt64(static_cast<double>(start) +
                                   TextForms::readDecimal(row[SegmentRow::Seconds]));
        runningTime = row.durationSeconds() + runningTime;
        runningTime = cutToThousandths(runningTime);
    }
    table.setColumnTexts(SegmentRow::StartTime, movedStarts);
    // Taken after the start times are written, so that the stored revisions include this pass's
    // own writes; taken earlier, those writes would look like an outside change and cause another
    // pass.
    reckoned =
        TimesReckoned{table.revision(SegmentRow::Seconds), table.revision(SegmentRow::Duration),
                      table.revision(SegmentRow::StartTime), runningTime};
}
