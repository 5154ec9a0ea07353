#pragma once

#include <QLineF>
#include <QRectF>
#include <algorithm>
#include <optional>

// The part of a line that lies within a rectangle, or nothing when the line misses it.
inline std::optional<QLineF> partWithin(const QLineF& line, const QRectF& rect) {
    double from = 0.0, to = 1.0;
    const QPointF d = line.p2() - line.p1();
    // Narrows [from, to] to where the line is on the inner side of one edge.
    const auto clip = [&](double towards, double room) {
        if (towards == 0.0)
            return room >= 0.0;
        const double t = room / towards;
        if (towards < 0.0)
            from = std::max(from, t);
        else
            to = std::min(to, t);
        return from <= to;
    };
    if (!clip(-d.x(), line.p1().x() - rect.left()) || !clip(d.x(), rect.right() - line.p1().x()) ||
        !clip(-d.y(), line.p1().y() - rect.top()) || !clip(d.y(), rect.bottom() - line.p1().y()))
        return std::nullopt;
    return QLineF(line.pointAt(from), line.pointAt(to));
}
