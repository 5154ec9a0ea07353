// First-version documents: durations in decimal minutes, converted on reading.
#include "DocumentTestSupport.h"
#include "document/DocumentRules.h"

#include <gtest/gtest.h>

// The fraction counts only when it lies close to a five-second step; otherwise it is dropped.
// "1.083" is 64.98 seconds and gives 65, while "1.3" is 78 seconds and falls back to 60. "0.996"
// is near enough to the full minute to give 60, but "4.99" is not and gives 240. Reading stops at
// the first character that is not part of a plain decimal, so "1e3" is one minute.
TEST(ConvertVersion1, DecimalMinutesInFiveSecondSteps) {
    struct Case {
        const char* minutes;
        qint64 seconds;
    };
    const Case cases[] = {
        {"3", 180},    {"2.5", 150},  {"1.083", 65}, {"0.25", 15},  {"1.3", 60},
        {"4.99", 240}, {"text", 0},   {"", 0},       {"0.08", 5},   {".5", 30},
        {"0.166", 10}, {"1.75", 105}, {"0.917", 55}, {"0.92", 55},  {"10.5min", 630},
        {"0.996", 60}, {"-1.5", -90}, {"0", 0},      {"2.45", 120}, {"1e3", 60},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DocumentRules::ConvertVersion1(QString::fromLatin1(c.minutes)), c.seconds)
            << c.minutes;
}

TEST(ConvertVersion1, HugeValuesSaturate) {
    EXPECT_EQ(DocumentRules::ConvertVersion1(QString(400, u'9')),
              std::numeric_limits<qint64>::max());
}

TEST(FirstVersionWriting, SecondsComeFromTheDurationText) {
    struct Case {
        const char* text;
        qint64 seconds;
    };
    // The sign covers both parts, so "-01:30" is -(60 + 30). A text without a colon is whole
    // minutes: "7" gives 7 x 60 = 420.
    const Case cases[] = {{"03:00", 180},  {"00:59", 59}, {"100:00", 6000},
                          {"-01:30", -90}, {"", 0},       {"7", 420}};
    for (const Case& c : cases)
        EXPECT_EQ(DocumentRules::secondsFromDurationText(QString::fromLatin1(c.text)), c.seconds)
            << c.text;
}
