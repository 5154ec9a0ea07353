/*
 * Sets a row's duration tag, duration text and seconds text together, so that the three agree.
 */
#include "document/SegmentRow.h"

#include "document/TextForms.h"

SegmentRow SegmentRow::ofDuration(qint64 seconds) {
    SegmentRow row;
    row.setDuration(seconds);
    return row;
}

void SegmentRow::setDuration(qint64 seconds) {
    durationTag = QVariant::fromValue<qlonglong>(seconds);
    cells[Duration] = TextForms::wholeDurationText(seconds);
    cells[Seconds] = QString::number(seconds);
}

void SegmentRow::setDocumentDuration(double seconds) {
    // Only the duration text drops the fraction: 90.5 gives "01:30" but keeps "90.5" as seconds
    // text.
    durationTag = seconds;
    cells[Duration] = TextForms::durationText(seconds);
    cells[Seconds] = TextForms::decimalText(seconds);
}
