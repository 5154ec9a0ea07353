// The number reader and the duration texts, checked against the C library's correctly
// rounded conversion and against each other.
#include "FuzzTarget.h"

#include "document/DocumentRules.h"
#include "document/TextForms.h"

#include <QString>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

using FuzzTarget::require;

namespace {
// The leading number as plain ASCII: blanks, a sign, digits, a point, digits.
std::string leadingNumber(const QString& text) {
    std::string number;
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        number += static_cast<char>(text[i++].unicode());
    const auto digits = [&] {
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
            number += static_cast<char>(text[i++].unicode());
    };
    digits();
    if (i < text.size() && text[i] == u'.') {
        number += '.';
        ++i;
        digits();
    }
    return number;
}

// What the reader must give: strtod's correctly rounded value, held within the finite range.
double expectedDecimal(const std::string& number) {
    if (number.find_first_of("0123456789") == std::string::npos)
        return 0.0;
    const double value = std::strtod(number.c_str(), nullptr);
    if (std::isinf(value))
        return std::copysign(std::numeric_limits<double>::max(), value);
    return value;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzTarget::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The bytes as Latin-1 text: every byte is one character, digits stay digits.
    const QString text =
        QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const double value = TextForms::readDecimal(text);
    require(std::isfinite(value), "a decimal reads as a finite number");
    require(value == expectedDecimal(leadingNumber(text)), "a decimal reads correctly rounded");
    require(TextForms::readDecimal(TextForms::decimalText(value)) == value,
            "decimalText reads back to the same value");

    const qint64 whole = TextForms::readInteger(text);
    constexpr qint64 exactInDouble = qint64(1) << 53;
    if (TextForms::isWholeNumber(text) && whole > -exactInDouble && whole < exactInDouble)
        require(static_cast<double>(whole) == value, "a whole number reads alike both ways");
    require(TextForms::readInteger(QString::number(whole)) == whole,
            "a written integer reads back exactly");

    const QString duration = TextForms::wholeDurationText(whole);
    require(DocumentRules::secondsFromDurationText(duration) == whole,
            "a duration text reads back to its seconds");
    const qint64 seconds = DocumentRules::secondsFromDurationText(text);
    const bool negativeText = text.trimmed().startsWith(u'-');
    require(negativeText ? seconds <= 0 : seconds >= 0, "a duration text keeps its sign");
    DocumentRules::ConvertVersion1(text);
    TextForms::durationText(value);
    return 0;
}
