#include "document/TextForms.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace TextForms {

double readDecimal(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    QByteArray number;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        number.append(static_cast<char>(text[i++].unicode()));
    bool digits = false;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        number.append(static_cast<char>(text[i++].unicode()));
        digits = true;
    }
    if (i < n && text[i] == u'.') {
        number.append('.');
        ++i;
        while (i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9') {
            number.append(static_cast<char>(text[i++].unicode()));
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    bool ok = false;
    const double value = QLocale::c().toDouble(QLatin1StringView(number), &ok);
    if (!ok || !std::isfinite(value))
        return number.startsWith('-') ? -std::numeric_limits<double>::max()
                                      : std::numeric_limits<double>::max();
    return value;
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
    const QString text = QStringLiteral("%1:%2")
                             .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
                             .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
    return whole < 0 ? QLatin1Char('-') + text : text;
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
