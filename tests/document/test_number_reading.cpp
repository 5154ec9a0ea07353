// Numbers read from documents and cell texts: any length, exact integers, saturation, and
// what the number forms write reads back unchanged.
#include "document/DocumentRules.h"
#include "document/TextForms.h"

#include "support/QtPrinters.h"

#include <QColor>
#include <charconv>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {
constexpr qint64 Largest = std::numeric_limits<qint64>::max();
constexpr qint64 Smallest = std::numeric_limits<qint64>::min();
// Decimals too large for a double are expected to stop at this value and not become infinity.
constexpr double LargestDouble = std::numeric_limits<double>::max();

QString zeros(int count) {
    return QString(count, u'0');
}

TEST(NumberReading, DecimalsOfAnyLength) {
    // The zero runs are far longer than any fixed buffer of moderate size. 2 followed by 308 zeros
    // is above the largest double, about 1.797e308, and is held there, while a 1 after 500 decimal
    // zeros is too small for a double and reads as 0.
    const std::pair<QString, double> cases[] = {
        {zeros(64) + QStringLiteral("90"), 90},
        {zeros(5000) + QStringLiteral("7200"), 7200},
        {QStringLiteral("-") + zeros(100) + QStringLiteral("1.5"), -1.5},
        {QStringLiteral("1") + zeros(70), 1e70},
        {QStringLiteral("0.") + zeros(70) + QStringLiteral("5"), 5e-71},
        {QStringLiteral("1.") + QString(3000, u'3'), 1.3333333333333333},
        {QStringLiteral("2.5") + zeros(2000) + QStringLiteral("x"), 2.5},
        {QString(400, u'9'), LargestDouble},
        {QStringLiteral("-") + QString(400, u'9'), -LargestDouble},
        {QStringLiteral("0.") + zeros(500) + QStringLiteral("1"), 0},
        {QStringLiteral("1") + zeros(308) + QStringLiteral(".5"), 1e308},
        {QStringLiteral("2") + zeros(308), LargestDouble},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(TextForms::readDecimal(text), value) << text.left(80).toStdString();
}

TEST(NumberReading, WhatDecimalTextWritesReadsBack) {
    // Shortest forms longer than 64 characters among them: huge, tiny and long fractions.
    for (double v : {1e300, LargestDouble, -LargestDouble, 1e-300, 5e-324, 2.2250738585072014e-308,
                     123456789.12345679e200, 0.1, 1.0 / 3, 9007199254740993.0}) {
        // readDecimal stops at an exponent letter, so this text has to spell out every digit.
        // 1e300 therefore becomes a text of about three hundred characters.
        const QString text = TextForms::decimalText(v);
        EXPECT_EQ(TextForms::readDecimal(text), v) << text.toStdString();
    }
    // The fixed seed gives the same sequence on every run, so a failing value can be reproduced.
    std::mt19937_64 random(20261216);
    int checked = 0;
    while (checked < 20000) {
        const quint64 bits = random();
        double v;
        // Copying the bits reaches the whole range of exponents, subnormals included, and avoids
        // reading an integer through a double pointer, which the language does not define.
        std::memcpy(&v, &bits, sizeof v);
        // Infinities and NaN have no decimal form to read back, and NaN would not even equal
        // itself. Only finite values advance the count, so exactly 20000 are compared.
        if (!std::isfinite(v))
            continue;
        ++checked;
        const QString text = TextForms::decimalText(v);
        ASSERT_EQ(TextForms::readDecimal(text), v) << text.toStdString();
    }
}

// Decimals of up to fifteen digits take a quicker way: each must read as the standard
// library reads the same digits, correctly rounded.
TEST(NumberReading, ShortDecimalsReadAsTheStandardLibraryReadsThem) {
    std::mt19937_64 random(20261217);
    for (int i = 0; i < 200000; ++i) {
        const int digitCount = 1 + static_cast<int>(random() % 15);
        std::string digits;
        for (int d = 0; d < digitCount; ++d)
            digits += static_cast<char>('0' + random() % 10);
        // The point may fall before the first digit or after the last: "123" can become ".123" or
        // "123." as well as "1.23".
        const int point = static_cast<int>(random() % (digitCount + 1));
        std::string plain = digits.substr(0, point) + "." + digits.substr(point);
        double expected = 0.0;
        // The expected value comes from the digits before any padding. Plain text always holds a
        // point, so zeros added at the end are decimals and leave the value as it is.
        std::from_chars(plain.data(), plain.data() + plain.size(), expected);
        // Written as documents and cells write them, with zeros before and after and a sign.
        std::string text = std::string(random() % 3, '0') + plain + std::string(random() % 3, '0');
        // The sign is added after the standard library has read the digits, so the expected value
        // is negated by hand. A negative zero still compares equal to zero.
        if (random() % 4 == 0) {
            text.insert(text.begin(), '-');
            expected = -expected;
        }
        ASSERT_EQ(TextForms::readDecimal(QString::fromStdString(text)), expected) << text;
    }
}

// Colours read quickly when written as eight hex digits; every other form of the same length
// as the locale's reading of the digits takes it.
TEST(NumberReading, ColourTextsReadAsTheirHexDigits) {
    // The reference reading skips the two prefix characters and takes the rest as one hexadecimal
    // number. The top byte is transparency, the reverse of Qt's alpha: "&h00FF8001" is red 255,
    // green 128, blue 1 with alpha 255. Digits that cannot be read give opaque black.
    const auto asBefore = [](const QString& text) {
        bool ok = false;
        const quint32 value = QStringView(text).mid(2).toUInt(&ok, 16);
        return ok ? QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF,
                           255 - static_cast<int>((value >> 24) & 0xFF))
                  : QColor(0, 0, 0);
    };
    std::mt19937_64 random(20261218);
    const char hex[] = "0123456789abcdefABCDEF";
    // Upper-case and lower-case prefixes alternate, and the digits mix both cases. The modulus of
    // 22 leaves out the terminating zero of the array.
    for (int i = 0; i < 20000; ++i) {
        QString text = i % 2 ? QStringLiteral("&h") : QStringLiteral("&H");
        for (int d = 0; d < 8; ++d)
            text += QChar(hex[random() % 22]);
        ASSERT_EQ(TextForms::colorFromText(text), asBefore(text)) << text.toStdString();
    }
    // These are all ten characters long, like a well-formed colour, so length alone cannot send
    // them down the quick way. The expected colour is taken from the reference reading, since
    // signs, spaces and a second prefix are judged by Qt's own conversion.
    for (const char* odd : {"&h+0000001", "&h 000000F", "&h0x00000F", "&h0000000G", "&h-0000001",
                            "&h0000001 ", "&hFFFFFFFF"})
        EXPECT_EQ(TextForms::colorFromText(QString::fromLatin1(odd)),
                  asBefore(QString::fromLatin1(odd)))
            << odd;
}

TEST(NumberReading, IntegersAreExactAndSaturate) {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so these cases fail if an integer
    // is ever read by way of one. Fractions are cut toward zero, so "-0.9" gives 0, and an
    // exponent is not read, so "1e5" gives 1.
    const std::pair<QString, qint64> cases[] = {
        {QStringLiteral("9007199254740993"), 9007199254740993},
        {QStringLiteral("-9007199254740993"), -9007199254740993},
        {QStringLiteral("9223372036854775807"), Largest},
        {QStringLiteral("9223372036854775808"), Largest},
        {QStringLiteral("-9223372036854775808"), Smallest},
        {QStringLiteral("-9223372036854775809"), Smallest},
        {QString(400, u'9'), Largest},
        {zeros(100) + QStringLiteral("42"), 42},
        {QStringLiteral("-3.7"), -3},
        {QStringLiteral("-0.9"), 0},
        {QStringLiteral("12abc"), 12},
        {QStringLiteral(" +8"), 8},
        {QStringLiteral("1e5"), 1},
        {QStringLiteral(""), 0},
        {QStringLiteral("abc"), 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(TextForms::readInteger(text), value) << text.left(80).toStdString();
}

// A text with no number at its start counts as whole, and "7x.5" ends at the x before its fraction
// is seen. The last fraction would round to exactly 1 as a double, so the digits themselves have
// to be examined.
TEST(NumberReading, WholeNumbersHaveNoFractionButZeros) {
    for (const char* whole : {"90", "90.", "90.000", "-4", "", "abc", "7x.5"})
        EXPECT_TRUE(TextForms::isWholeNumber(QString::fromLatin1(whole))) << whole;
    for (const char* fraction : {"90.5", "0.001", "-.5", "1.0000000000000000000001"})
        EXPECT_FALSE(TextForms::isWholeNumber(QString::fromLatin1(fraction))) << fraction;
}

TEST(NumberReading, DurationTextSaturatesInsteadOfOverflowing) {
    // 153722867280912930 minutes are 9223372036854775800 seconds. Eight more give 2^63, which fits
    // only with a minus sign: the negative text is exactly Smallest, the positive one is held at
    // Largest. The sign at the front of the text decides the result; a minus on the seconds does
    // not. The last case, 9007199254741020 + 5, is odd and above 2^53, so it would be lost in a
    // double.
    const std::pair<const char*, qint64> cases[] = {
        {"-0:-9223372036854775808", Smallest}, {"0:-9223372036854775808", Largest},
        {"0:9223372036854775807", Largest},    {"153722867280912930:08", Largest},
        {"-153722867280912930:08", Smallest},  {"-153722867280912930:09", Smallest},
        {"99999999999999999999:00", Largest},  {"150119987579017:05", 9007199254741025},
    };
    for (const auto& [text, seconds] : cases)
        EXPECT_EQ(DocumentRules::secondsFromDurationText(QString::fromLatin1(text)), seconds)
            << text;
}

TEST(NumberReading, WholeDurationTextReadsBackOverTheWholeRange) {
    // Smallest has no positive counterpart in 64 bits, so neither writing nor reading may simply
    // negate the value and carry on.
    for (qint64 seconds : {Smallest, Smallest + 1, qint64(-90), qint64(0), qint64(59),
                           qint64(9007199254740993), Largest - 1, Largest}) {
        const QString text = TextForms::wholeDurationText(seconds);
        EXPECT_EQ(DocumentRules::secondsFromDurationText(text), seconds) << text.toStdString();
    }
    EXPECT_EQ(TextForms::wholeDurationText(Smallest), QStringLiteral("-153722867280912930:08"));
}

// An integer tag is written digit for digit without passing through a double. A double tag is
// rounded to the nearest second with halves going away from zero, so -90.5 gives -91, and a huge
// one is held at the largest integer.
TEST(NumberReading, DurationAttributeKeepsWholeTagsExactly) {
    EXPECT_EQ(DocumentRules::durationAttribute(QVariant::fromValue<qlonglong>(9007199254740993)),
              QStringLiteral("9007199254740993"));
    EXPECT_EQ(DocumentRules::durationAttribute(QVariant::fromValue<qlonglong>(Smallest)),
              QStringLiteral("-9223372036854775808"));
    EXPECT_EQ(DocumentRules::durationAttribute(90.4), QStringLiteral("90"));
    EXPECT_EQ(DocumentRules::durationAttribute(-90.5), QStringLiteral("-91"));
    EXPECT_EQ(DocumentRules::durationAttribute(1e300), QString::number(Largest));
}

} // namespace
