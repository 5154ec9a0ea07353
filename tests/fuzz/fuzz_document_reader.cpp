// The clock document reader on any bytes: it must return, stay within its bounds, and what it
// reads must save and read back to the same clock, the second save equal to the first.
#include "FuzzTarget.h"

#include "document/ClockReader.h"
#include "document/ClockState.h"
#include "document/ClockWriter.h"
#include "document/DocumentRules.h"

#include <QBuffer>

using FuzzTarget::require;

namespace {
// Gives false and leaves `clock` as it was when the reader returns no document; otherwise the
// document is moved into `clock`. The bytes are set before the buffer is opened because QBuffer
// ignores setData on an open device.
bool readClock(const QByteArray& bytes, ClockState& clock) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    std::optional<ClockDocument> document = ClockReader().read(&buffer);
    if (document)
        clock.takeDocument(std::move(*document));
    return document.has_value();
}

// The buffer writes straight into `bytes`, so the array is declared first and outlives it. A
// failed write aborts inside require, so callers can use the result unchecked.
QByteArray saved(const ClockState& clock) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ClockWriter writer;
    require(writer.write(clock, &buffer), "a clock that was read can be written");
    return bytes;
}

bool hasLoneSurrogate(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate followed by a low one is a pair, and the extra step passes over both:
        // D83D DE00 is accepted, DE00 D83D is reported at the first unit. The size test comes
        // before text[i + 1] so that a high surrogate at the very end is not read past; it falls
        // to the next branch and counts as lone.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

// What the user sees of a clock, and what a save carries.
void requireSameClock(const ClockState& a, const ClockState& b) {
    require(a.szClockName() == b.szClockName(), "the name survives a save");
    require(a.iClock() == b.iClock(), "the length survives a save");
    require(a.iClockOrientation() == b.iClockOrientation(), "the orientation survives a save");
    require(a.fntClock() == b.fntClock() && a.fntAnnotation() == b.fntAnnotation(),
            "the fonts survive a save");
    require(a.szLogoFilePath() == b.szLogoFilePath(), "the logo path survives a save");
    // Must come before the loop, which uses the row numbers of `a` to index `b`.
    require(a.rows().count() == b.rows().count(), "every segment survives a save");
    for (int i = 0; i < a.rows().count(); ++i) {
        const SegmentRow& x = a.rows().row(i);
        const SegmentRow& y = b.rows().row(i);
        for (auto column : {SegmentRow::Description, SegmentRow::Color, SegmentRow::ShowAnnotation,
                            SegmentRow::Annotation, SegmentRow::Notes, SegmentRow::TextColor})
            require(x[column] == y[column], "segment texts survive a save");
        // A fraction of a second is rounded by the save; whole seconds stay as they were.
        if (DocumentRules::isWholeTag(x.durationTag))
            require(x[SegmentRow::Duration] == y[SegmentRow::Duration] &&
                        x[SegmentRow::Seconds] == y[SegmentRow::Seconds],
                    "whole durations survive a save");
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzTarget::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ClockState first;
    // Input that gives no document is a valid outcome, not a broken property.
    if (!readClock(bytes, first))
        return 0;
    require(first.rows().count() <= ClockReader::MaxEntries, "the segment count is bounded");
    require(!hasLoneSurrogate(first.szClockName()), "texts are read as valid Unicode");
    for (int i = 0; i < first.rows().count(); ++i)
        for (const QString& cell : first.rows().row(i).cells)
            require(!hasLoneSurrogate(cell), "texts are read as valid Unicode");

    const QByteArray firstSave = saved(first);
    // Starts from a fresh state, so that what it holds after the read comes from the saved bytes
    // and not from `first`.
    ClockState second;
    require(readClock(firstSave, second), "what the writer wrote reads back");
    requireSameClock(first, second);
    // Compares bytes, so it also covers the fractional durations that requireSameClock passes
    // over: once rounded by the first save, they must not change again.
    require(saved(second) == firstSave, "a second save writes what the first wrote");
    return 0;
}
