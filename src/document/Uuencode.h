#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The traditional Unix uuencode text form: "begin <mode> <name>", lines of up to 45 bytes
// (a length character, then four characters per three bytes), "`" and "end".
namespace Uuencode {

// Encodes with the given octal mode (493 is 755); control characters in the name become "_".
QString encode(const QByteArray& data, const QString& name, int mode = 0755);

// Decodes what encode and the system's uuencode write; the header's name and mode are ignored.
// Gives nothing when the text has no begin line or a line is malformed. Lines may end in
// "\n", "\r\n" or "\r".
std::optional<QByteArray> decode(const QString& text);

// The text again with its line breaks, for text whose line breaks became blanks (as an XML
// reader turns raw line breaks inside an attribute into spaces). Each encoded line's length
// character tells how long the line is, and so where the next one begins. Gives nothing when
// the text cannot be read that way.
std::optional<QString> restoreLineBreaks(const QString& text);
// The same, into the text itself, which then needs no second copy; false, and the text as it
// was, when it cannot be read that way. A text shared with another is copied first.
bool restoreLineBreaksInPlace(QString& text);

} // namespace Uuencode
