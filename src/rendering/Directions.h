#pragma once

#include <QPointF>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

// The directions, seen from a point outside a rectangle, in which the rectangle lies: an arc
// of angles as the face measures them (from 3 o'clock, clockwise on the screen), narrower
// than a half turn.
class Directions {
public:
    // Nothing when the point lies within the rectangle.
    static std::optional<Directions> of(const QRectF& rect, QPointF from) {
        if (rect.contains(from))
            return std::nullopt;
        const QPointF middle = rect.center() - from;
        const double towards = std::atan2(middle.y(), middle.x());
        double least = 0.0, most = 0.0;
        for (const QPointF corner :
             {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()}) {
            const QPointF to = corner - from;
            const double off =
                std::remainder(std::atan2(to.y(), to.x()) - towards, 2.0 * std::numbers::pi);
            least = std::min(least, off);
            most = std::max(most, off);
        }
        return Directions{towards + least, towards + most};
    }

    // Whether the arc of angles from the smaller of `a` and `b` to the larger meets these
    // directions; an arc of half a turn or more always does.
    bool meet(double a, double b) const {
        const double width = std::abs(b - a);
        if (!(width < std::numbers::pi))
            return true;
        // The arc moved by whole turns to start within a half turn of these directions: both
        // narrower than a half turn, they cannot meet one turn further on.
        const double start = from + std::remainder(std::min(a, b) - from, 2.0 * std::numbers::pi);
        return start <= to && start + width >= from;
    }

private:
    Directions(double from, double to) : from(from), to(to) {}
    double from;
    double to;
};
