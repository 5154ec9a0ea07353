#pragma once

#include <QString>

class ClockState;
class QIODevice;

// Writes the open clock as a clock document: ID, one Entry per segment row, LOGOPATH, LOGO
// and FONTS, every attribute in its fixed order. Always writes the current version. A document
// larger than the reader opens (ClockDocument::MaxBytes) is not written: the write fails.
class ClockWriter {
public:
    // Why a clock whose document would be too large to open again is not saved.
    static QString tooLargeReason();

    bool write(const ClockState& clock, QIODevice* device);
    // Writes the whole file or nothing: a failure leaves what the file held before.
    bool writeFile(const ClockState& clock, const QString& path);

    QString errorString() const { return error; }

private:
    QString error;
};
