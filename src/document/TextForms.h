#pragma once

#include <QColor>
#include <QString>
#include <QStringView>
#include <QtGlobal>

// The text forms in which the clock keeps durations, colours, flags and numbers.
namespace TextForms {

// Decimal value at the start of a text ("12.5abc" -> 12.5); no exponent, inf or nan.
// Empty text, or text that does not begin with a number, reads as 0. Any number of digits is
// read and rounded correctly; past the range of a double the value saturates at its largest.
double readDecimal(QStringView text);

// Whole part of the decimal value at the start of a text, read digit by digit (never through
// a double) and saturating at the 64-bit limits: "-3.7" -> -3, "9007199254740993" exactly.
qint64 readInteger(QStringView text);

// Whether the number at the start of a text has no fraction other than zeros ("90", "90.00").
bool isWholeNumber(QStringView text);

// Cuts toward zero and saturates at the 64-bit limits; NaN gives 0.
qint64 toInt64(double value);

// Seconds cut to whole seconds as "MM:SS" (at least two minute digits): 180 -> "03:00".
QString durationText(double seconds);
// The same for a whole number of seconds, exact over the whole 64-bit range.
QString wholeDurationText(qint64 seconds);
// That text kept in place, without a string of its own: comparing it with a text already
// written costs no allocation.
class DurationDigits {
public:
    explicit DurationDigits(qint64 seconds);
    QLatin1String text() const { return QLatin1String(buffer + first, Capacity - first); }

private:
    static constexpr int Capacity = 24; // "-", up to 18 minute digits, ":", 2 second digits
    char buffer[Capacity];
    int first = Capacity;
};

// "&h" and eight hex digits: alpha byte first (00 opaque), then red, green, blue.
QString colorText(const QColor& color);
// Reads what colorText writes; empty or malformed text gives opaque black.
QColor colorFromText(QStringView text);

// The show-annotation flag: set when the text equals "true", ignoring letter case.
bool isFlagSet(QStringView text);
inline QString flagText(bool set) {
    return set ? QStringLiteral("True") : QStringLiteral("False");
}

// Decimal text of a number that readDecimal reads back unchanged.
QString decimalText(double value);

} // namespace TextForms
