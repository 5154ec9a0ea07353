#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>
#include <QtGlobal>

// The value rules of the clock document that do not depend on the XML layer.
namespace DocumentRules {

// The clock length from ClockDuration: 1800 or 30 give 1800 seconds, 7200 or 120 give
// 7200, anything else (missing and malformed included) 3600.
qint64 clockLength(QStringView clockDuration);

// The document version from Version: its whole part, where 0 (also missing, empty or no
// number) means the first version, 1.
qint64 documentVersion(QStringView version);

// A first-version duration (decimal minutes in 5-second steps) as whole seconds:
// 3 -> 180, 2.5 -> 150, 1.083 -> 65, 1.3 -> 60 (30 hundredths is no 5-second step).
qint64 ConvertVersion1(QStringView minutesText);

// Whole seconds from a duration text "MM:SS" ("-MM:SS" for a negative duration).
qint64 secondsFromDurationText(QStringView durationText);

// The Duration attribute of a current document from a row's duration tag: a whole-number
// tag exactly, any other rounded to whole seconds.
QString durationAttribute(const QVariant& tag);

// Whether a clock document can carry the character (XML 1.0 allows it).
bool isDocumentCharacter(char32_t c);

// A text as a clock document can carry it: what XML cannot hold at all (lone surrogates, most
// control characters, U+FFFE, U+FFFF) becomes U+FFFD. The reader applies it to every value it
// reads and the writer to every value it writes, so a save never changes what was shown.
QString documentText(const QString& text);

// Whether a duration tag holds a whole number of seconds as an integer.
bool isWholeTag(const QVariant& tag);

} // namespace DocumentRules
