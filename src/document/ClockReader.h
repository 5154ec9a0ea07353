#pragma once

#include <QString>
#include <functional>

class ClockState;
class QIODevice;

// Reads a clock document into the open clock: name, length, orientation, version, logo,
// fonts and one segment row per Entry; then runs the timing rule. The elements may stand in
// any order; only the first ID, LOGOPATH, LOGO and FONTS under a Quarnix element count.
// A document that is refused leaves the clock untouched.
class ClockReader {
public:
    enum class Failure {
        None,
        CannotOpen, // the file could not be opened for reading
        NotAClock,  // not well-formed XML, or no ID under a Quarnix element
    };

    // What the user is told about a refused document.
    static QString notAClockMessage();
    // What the user is told about a file that cannot be opened at all.
    static QString cannotOpenMessage(const QString& path);

    // Runs once the ID element is in the clock, before its logo, fonts and rows: the moment
    // to tell the user about an old document.
    std::function<void(const ClockState&)> idRead;

    bool read(QIODevice* device, ClockState& clock);
    bool readFile(const QString& path, ClockState& clock);

    Failure failure() const { return failed; }
    QString errorString() const { return error; }

private:
    bool fail(Failure kind, const QString& reason);

    Failure failed = Failure::None;
    QString error;
};
