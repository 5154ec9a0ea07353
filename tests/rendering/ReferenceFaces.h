#pragma once

// Clocks whose faces were drawn once and kept as pictures in tests/data/rendering/face_*.png:
// the face must keep these pixels. Labels in black, translucent black, white and colours, on
// wedges of every colour (a few translucent), with a clock marker every seventh row.
#include "rendering/ClockFace.h"

#include <QColor>
#include <QSize>
#include <QString>
#include <vector>

namespace ReferenceFaces {

struct Clock {
    const char* name; // the picture is face_<name>.png
    qint64 length;
    bool dark;
    std::vector<DialSegment> segments;
    QSize canvas;
};

inline QColor textColour(int i, int shift) {
    switch (i % 5) {
    case 0:
        return Qt::black;
    case 1:
        return Qt::white;
    case 2:
        return QColor(0, 0, 0, 140);
    case 3:
        return QColor(200, 30, 90, 160);
    default:
        return QColor::fromHsv((i * 53 + shift) % 360, 200, 120);
    }
}

inline QColor fillColour(int i, int shift) {
    QColor fill = QColor::fromHsv((i * 37 + shift) % 360, 90, 240);
    if (i % 13 == 6)
        fill.setAlpha(128);
    return fill;
}

// `count` segments sharing `total` seconds, every seventh one a marker.
inline std::vector<DialSegment> segments(int count, double total, int shift,
                                         const QString& text = QStringLiteral("Local news and "
                                                                              "sport %1")) {
    std::vector<DialSegment> list;
    for (int i = 0; i < count; ++i) {
        list.push_back({i % 7 == 3 ? 0.0 : total / count, fillColour(i, shift),
                        text.arg(i + 1, 5, 10, QLatin1Char('0')), textColour(i, shift)});
    }
    return list;
}

inline std::vector<Clock> clocks() {
    const QString longText = QStringLiteral(
        "Morning show with traffic, weather and the news headlines, read live in studio %1");
    return {
        {"light", 3600, false, segments(30, 3600, 0), {420, 400}},
        {"dark", 3600, true, segments(30, 3600, 11), {400, 420}},
        {"over_run", 3600, true, segments(25, 4700, 5), {440, 399}},
        {"two_hours", 7200, false, segments(48, 7000, 17), {440, 400}},
        {"long_labels", 3600, false, segments(10, 3600, 29, longText), {420, 400}},
        {"crowded", 3600, false, segments(150, 3600, 2), {400, 400}},
    };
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

} // namespace ReferenceFaces
