#pragma once

#include "document/ClockDocument.h"

#include <QString>
#include <optional>

class QIODevice;

// Reads a clock document: name, length, orientation, version, logo, fonts and one segment row
// per Entry, for the open clock to take (ClockState::takeDocument). The elements may stand in
// any order; only the first ID, LOGOPATH, LOGO and FONTS under a Quarnix element count.
// What the reader accepts is bounded, so that no file can make it run for long or take much
// more memory than its own size.
class ClockReader {
public:
    static constexpr qint64 MaxDocumentBytes = ClockDocument::MaxBytes;
    // The longest LOGO text that is decoded into a picture. A logo import stores its picture
    // as PNG, so a photograph taken in as a JPEG of under 200 KB may become several MiB of
    // text. A longer text is kept for saving but not decoded: that would hold up the window
    // for seconds and take many times its size in memory.
    static constexpr qsizetype MaxLogoTextLength = 16 * 1024 * 1024;
    // A clock document needs three levels of elements.
    static constexpr int MaxDepth = 256;
    // However short its elements, a document brings no more segments than a clock may hold.
    static constexpr int MaxEntries = ClockDocument::MaxSegments;

    enum class Failure {
        None,
        CannotOpen, // the file could not be opened for reading
        NotAClock,  // not well-formed XML, or no ID under a Quarnix element
    };

    // What the user is told about a refused document.
    static QString notAClockMessage();
    // What the user is told about a file that cannot be opened at all.
    static QString cannotOpenMessage(const QString& path);
    // Why a document beyond MaxDocumentBytes, or with more than MaxEntries segments, is refused.
    static QString tooLargeReason();
    static QString tooManySegmentsReason();
    // What the user is told about a logo text too long to decode.
    static QString logoTooLargeMessage();

    // The document, or none when it is refused (failure() tells how, errorString() why, in
    // one short line the user may be shown).
    std::optional<ClockDocument> read(QIODevice* device);
    // The document in a file: how Open, the desktop's hand-over and every reading of a path
    // reads one. Only a regular file is read (see RegularFile), and one beyond
    // MaxDocumentBytes is refused before a byte of it is read.
    std::optional<ClockDocument> readFile(const QString& path);

    Failure failure() const { return failed; }
    QString errorString() const { return error; }
    // Whether the last document read had a logo text too long to decode: the document then
    // has the text but no logo picture.
    bool logoTooLarge() const { return tooLargeLogo; }

private:
    bool fail(Failure kind, const QString& reason);

    Failure failed = Failure::None;
    QString error;
    bool tooLargeLogo = false;
};
