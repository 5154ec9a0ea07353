#include "document/TextForms.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace TextForms {

namespace {
bool isDigit(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// The number at the start of a text, split into views of its digits.
struct LeadingNumber {
    bool hasDigits = false;
    bool negative = false;
    QStringView integerDigits;  // without leading zeros
    QStringView fractionDigits; // without trailing zeros
};

LeadingNumber scanNumber(QStringView text) {
    LeadingNumber number;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    number.negative = i < n && text[i] == u'-';
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    const qsizetype integerStart = i;
    while (i < n && isDigit(text[i]))
        ++i;
    number.integerDigits = text.mid(integerStart, i - integerStart);
    if (i < n && text[i] == u'.') {
        const qsizetype fractionStart = ++i;
        while (i < n && isDigit(text[i]))
            ++i;
        number.fractionDigits = text.mid(fractionStart, i - fractionStart);
    }
    number.hasDigits = !number.integerDigits.isEmpty() || !number.fractionDigits.isEmpty();
    while (!number.integerDigits.isEmpty() && number.integerDigits.front() == u'0')
        number.integerDigits = number.integerDigits.mid(1);
    while (!number.fractionDigits.isEmpty() && number.fractionDigits.back() == u'0')
        number.fractionDigits.chop(1);
    return number;
}

// The largest double has 309 integer digits; anything below 1e-400 rounds to zero.
constexpr qsizetype MaxIntegerDigits = 309;
constexpr qsizetype MaxLeadingFractionZeros = 400;
// Correct rounding never needs more significant digits than this: past it, what matters is
// only whether anything nonzero follows.
constexpr qsizetype MaxSignificantDigits = 800;
// Up to this many digits a decimal is read by one division of doubles that hold both parts
// exactly (below 2^53, and a power of ten up to 10^22).
constexpr qsizetype MaxExactDigits = 15;
constexpr double PowersOfTen[MaxExactDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}
} // namespace

double readDecimal(QStringView text) {
    const LeadingNumber number = scanNumber(text);
    if (!number.hasDigits)
        return 0.0;
    const double zero = number.negative ? -0.0 : 0.0;
    const double largest =
        number.negative ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    const QStringView integer = number.integerDigits;
    const QStringView fraction = number.fractionDigits;
    if (integer.isEmpty() && fraction.isEmpty())
        return zero;
    if (integer.size() > MaxIntegerDigits)
        return largest;
    if (integer.size() + fraction.size() <= MaxExactDigits) {
        // Every digit fits a double exactly, and so does the power of ten: one division,
        // rounded as every division is, is the correctly rounded value.
        quint64 digits = 0;
        for (const QChar c : integer)
            digits = digits * 10 + (c.unicode() - u'0');
        for (const QChar c : fraction)
            digits = digits * 10 + (c.unicode() - u'0');
        const double value = static_cast<double>(digits) / PowersOfTen[fraction.size()];
        return number.negative ? -value : value;
    }

    std::string digits;
    digits.reserve(static_cast<std::size_t>(
        integer.size() + std::min(fraction.size(), MaxLeadingFractionZeros + MaxSignificantDigits) +
        3));
    if (integer.isEmpty())
        digits += '0';
    for (const QChar c : integer)
        digits += static_cast<char>(c.unicode());
    qsizetype significant = integer.size();
    if (!fraction.isEmpty()) {
        digits += '.';
        bool cut = false;
        qsizetype leadingZeros = 0;
        for (const QChar c : fraction) {
            if (significant == 0 && c == u'0') {
                if (++leadingZeros > MaxLeadingFractionZeros)
                    return zero;
                digits += '0';
                continue;
            }
            if (significant == MaxSignificantDigits) {
                cut = true;
                break;
            }
            digits += static_cast<char>(c.unicode());
            ++significant;
        }
        if (cut)
            digits += '1'; // stands for the nonzero digits left out
    }
    double value = 0.0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                        std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range)
        return integer.isEmpty() ? zero : largest;
    if (result.ec != std::errc())
        return 0.0;
    return number.negative ? -value : value;
}

qint64 readInteger(QStringView text) {
    const LeadingNumber number = scanNumber(text);
    constexpr quint64 largest = std::numeric_limits<qint64>::max();
    const quint64 limit = number.negative ? largest + 1 : largest;
    quint64 value = 0;
    for (const QChar c : number.integerDigits) {
        const unsigned digit = c.unicode() - u'0';
        if (value > (limit - digit) / 10) {
            value = limit;
            break;
        }
        value = value * 10 + digit;
    }
    if (!number.negative)
        return static_cast<qint64>(value);
    return value == largest + 1 ? std::numeric_limits<qint64>::min() : -static_cast<qint64>(value);
}

bool isWholeNumber(QStringView text) {
    return scanNumber(text).fractionDigits.isEmpty();
}

qint64 toInt64(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double limit = 9223372036854775807.0; // 2^63, not representable as qint64
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    if (value <= -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value); // truncates toward zero
}

QString durationText(double seconds) {
    return wholeDurationText(toInt64(seconds));
}

QString wholeDurationText(qint64 whole) {
    const QLatin1String text = DurationDigits(whole).text();
    return QString::fromLatin1(text.data(), text.size());
}

DurationDigits::DurationDigits(qint64 whole) {
    // Work on the magnitude so the smallest qint64 cannot overflow.
    const quint64 magnitude = whole < 0 ? 0 - static_cast<quint64>(whole) : whole;
    const quint64 secs = magnitude % 60;
    buffer[--first] = static_cast<char>('0' + secs % 10);
    buffer[--first] = static_cast<char>('0' + secs / 10);
    buffer[--first] = ':';
    quint64 minutes = magnitude / 60;
    int minuteDigits = 0;
    do {
        buffer[--first] = static_cast<char>('0' + minutes % 10);
        minutes /= 10;
        ++minuteDigits;
    } while (minutes > 0);
    if (minuteDigits < 2)
        buffer[--first] = '0';
    if (whole < 0)
        buffer[--first] = '-';
}

QString colorText(const QColor& color) {
    const QRgb rgb = color.rgba();
    const quint32 value = (static_cast<quint32>(255 - qAlpha(rgb)) << 24) |
                          (static_cast<quint32>(qRed(rgb)) << 16) |
                          (static_cast<quint32>(qGreen(rgb)) << 8) | qBlue(rgb);
    return QStringLiteral("&h") +
           QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

QColor colorFromText(QStringView text) {
    // "&h" in either case (no other letter folds to an h).
    if (text.size() != 10 || text[0] != u'&' || (text[1] != u'h' && text[1] != u'H'))
        return QColor(0, 0, 0);
    // Eight hex digits, as colorText writes them, are read here; any other form as the
    // locale's number reading takes it.
    quint32 value = 0;
    for (const QChar c : text.mid(2)) {
        const int digit = hexDigit(c);
        if (digit < 0) {
            bool ok = false;
            value = text.mid(2).toUInt(&ok, 16);
            if (!ok)
                return QColor(0, 0, 0);
            break;
        }
        value = value * 16 + static_cast<quint32>(digit);
    }
    return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF,
                  255 - static_cast<int>((value >> 24) & 0xFF));
}

bool isFlagSet(QStringView text) {
    return text.compare(u"true", Qt::CaseInsensitive) == 0;
}

QString decimalText(double value) {
    if (!std::isfinite(value))
        return QStringLiteral("0");
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace TextForms
