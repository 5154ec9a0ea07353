#include "document/TextForms.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>

namespace TextForms {

double readDecimal(QStringView text) {
    // Copy the leading number into a small buffer, then convert it in the C locale.
    char buffer[64];
    std::size_t length = 0;
    bool digits = false;
    bool tooLong = false;
    const auto isDigit = [](QChar c) {
        return c.unicode() >= '0' && c.unicode() <= '9';
    };
    const auto put = [&](QChar c) {
        if (length < sizeof buffer)
            buffer[length++] = static_cast<char>(c.unicode());
        else
            tooLong = true;
    };
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const bool negative = i < n && text[i] == u'-';
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    qsizetype integerDigits = 0;
    while (i < n && isDigit(text[i])) {
        put(text[i++]);
        digits = true;
        ++integerDigits;
    }
    if (i < n && text[i] == u'.') {
        put(u'.');
        ++i;
        while (i < n && isDigit(text[i])) {
            if (length < sizeof buffer)
                put(text[i]);
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    double value = 0.0;
    if (tooLong && integerDigits >= static_cast<qsizetype>(sizeof buffer)) {
        value = std::numeric_limits<double>::max(); // more digits than any double holds
    } else {
        const auto [end, error] = std::from_chars(buffer, buffer + length, value);
        if (error == std::errc::result_out_of_range)
            value = std::numeric_limits<double>::max();
        else if (error != std::errc())
            value = 0.0;
    }
    return negative ? -value : value;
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
    const qint64 whole = toInt64(seconds);
    // Work on the magnitude so the smallest qint64 cannot overflow.
    const quint64 magnitude = whole < 0 ? 0 - static_cast<quint64>(whole) : whole;
    char buffer[32];
    char* p = buffer + sizeof buffer;
    const quint64 secs = magnitude % 60;
    *--p = static_cast<char>('0' + secs % 10);
    *--p = static_cast<char>('0' + secs / 10);
    *--p = ':';
    quint64 minutes = magnitude / 60;
    int minuteDigits = 0;
    do {
        *--p = static_cast<char>('0' + minutes % 10);
        minutes /= 10;
        ++minuteDigits;
    } while (minutes > 0);
    if (minuteDigits < 2)
        *--p = '0';
    if (whole < 0)
        *--p = '-';
    return QString::fromLatin1(p, buffer + sizeof buffer - p);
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
    if (text.size() != 10 || !text.startsWith(u"&h", Qt::CaseInsensitive))
        return QColor(0, 0, 0);
    bool ok = false;
    const quint32 value = text.mid(2).toUInt(&ok, 16);
    if (!ok)
        return QColor(0, 0, 0);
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
