#pragma once

// Clocks whose faces the rendering tests paint: document-style labels in black, white and
// colours, on wedges of every colour, with a clock marker every seventh row.
#include "rendering/ClockFace.h"

#include <QImage>
#include <QString>
#include <vector>

namespace TestClocks {

struct Clock {
    const char* name;
    qint64 length;
    bool dark;
    std::vector<DialSegment> segments;
    QSize canvas;
};

inline std::vector<DialSegment> segments(int count, double total, int shift) {
    std::vector<DialSegment> list;
    for (int i = 0; i < count; ++i) {
        const QColor text = i % 3 == 0   ? QColor(Qt::black)
                            : i % 3 == 1 ? QColor(Qt::white)
                                         : QColor::fromHsv((i * 53 + shift) % 360, 200, 120);
        list.push_back(
            {i % 7 == 3 ? 0.0 : total / count, QColor::fromHsv((i * 37 + shift) % 360, 90, 240),
             QStringLiteral("Local news and sport %1").arg(i + 1, 5, 10, QLatin1Char('0')), text});
    }
    return list;
}

// Clocks every pixel comparison looks at: segments running past the hour, and two hours.
inline Clock overRun() {
    return {"over-run", 3600, false, segments(25, 4700, 5), {948, 669}};
}
inline Clock twoHours() {
    return {"two hours", 7200, false, segments(60, 7000, 17), {1100, 800}};
}

inline double runningTime(const Clock& clock) {
    double total = 0;
    for (const DialSegment& segment : clock.segments)
        total += segment.seconds;
    return total;
}

inline ClockFace layout(const Clock& clock) {
    return ClockFace::layout(clock.length, runningTime(clock), clock.segments, clock.canvas);
}

// The first pixel where two pictures differ, for the message.
inline QString firstDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return QStringLiteral("sizes differ");
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("(%1, %2): %3 against %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16)
                    .arg(b.pixel(x, y), 8, 16);
    return {};
}

} // namespace TestClocks
