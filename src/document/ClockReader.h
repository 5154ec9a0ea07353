#pragma once

#include "document/ClockDocument.h"

#include <QString>
#include <memory>
#include <optional>

class QIODevice;

// Reads a clock document: name, length, orientation, version, logo, fonts and one segment row
// per Entry, for the open clock to take (ClockState::takeDocument). The elements may stand in
// any order; only the first ID, LOGOPATH, LOGO and FONTS under a Quarnix element count.
// What the reader accepts is bounded, so that no file can make it run for long or take much
// more memory than its own size.
class ClockReader {
public:
    // Far above any real clock, whose logo is a few MiB of text at most.
    static constexpr qint64 MaxDocumentBytes = 64 * 1024 * 1024;
    // The longest LOGO text that is decoded into a picture. A logo import stores its picture
    // as PNG, so a photograph taken in as a JPEG of under 200 KB may become several MiB of
    // text. A longer text is kept for saving but not decoded: that would hold up the window
    // for seconds and take many times its size in memory.
    static constexpr qsizetype MaxLogoTextLength = 16 * 1024 * 1024;
    // A clock document needs three levels of elements.
    static constexpr int MaxDepth = 256;
    // A two-hour clock cut into one-second segments has 7200; each row costs some hundred
    // bytes and its share of every repaint of the list, however short its element.
    static constexpr int MaxEntries = 10000;

    enum class Failure {
        None,
        CannotOpen, // the file could not be opened for reading
        NotAClock,  // not well-formed XML, or no ID under a Quarnix element
    };

    // What the user is told about a refused document.
    static QString notAClockMessage();
    // What the user is told about a file that cannot be opened at all.
    static QString cannotOpenMessage(const QString& path);
    // What the user is told about a logo text too long to decode.
    static QString logoTooLargeMessage();

    // What a document holds, read from its bytes and checked, with nothing of any clock
    // touched yet: the part of reading that takes time, which may run on any thread.
    class Contents {
    public:
        Contents();
        Contents(Contents&&) noexcept;
        Contents& operator=(Contents&&) noexcept;
        ~Contents();

    private:
        friend class ClockReader;
        struct Data;
        std::unique_ptr<Data> data;
    };
    static Contents gather(QIODevice* device);

    // The document the gathered contents hold, or none when they are refused as `read`
    // would refuse them.
    std::optional<ClockDocument> document(Contents contents);
    // The document, or none when it is refused (failure() and errorString() tell why).
    std::optional<ClockDocument> read(QIODevice* device);
    // Reads only a regular file (see RegularFile).
    std::optional<ClockDocument> readFile(const QString& path);

    Failure failure() const { return failed; }
    QString errorString() const { return error; }
    // Whether the last document read had a logo text too long to decode: the document then
    // has the text but no logo picture.
    bool logoTooLarge() const { return tooLargeLogo; }

private:
    static Contents refused(Failure kind, const QString& reason);
    bool fail(Failure kind, const QString& reason);

    Failure failed = Failure::None;
    QString error;
    bool tooLargeLogo = false;
};
