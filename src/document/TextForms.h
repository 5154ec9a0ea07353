#pragma once

#include <QColor>
#include <QString>
#include <QStringView>
#include <QtGlobal>

// The text forms in which the clock keeps durations, colours, flags and numbers.
namespace TextForms {

// Decimal value at the start of a text ("12.5abc" -> 12.5); no exponent, inf or nan.
// Empty text, or text that does not begin with a number, reads as 0.
double readDecimal(QStringView text);

// Cuts toward zero and saturates at the 64-bit limits; NaN gives 0.
qint64 toInt64(double value);

// Seconds cut to whole seconds as "MM:SS" (at least two minute digits): 180 -> "03:00".
QString durationText(double seconds);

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
