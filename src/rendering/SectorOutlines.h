#pragma once

#include "rendering/ClockFace.h"

#include <QPointF>
#include <atomic>
#include <cstddef>
#include <memory>

class QPainterPath;

// The outline of each wedge's fill, worked out once for a paint and handed to every tile the
// wedge reaches: working out an arc's curves costs more than filling a thin wedge within a
// tile. Safe to use from several threads at once.
class SectorOutlines {
public:
    explicit SectorOutlines(const ClockFace& face);
    ~SectorOutlines();
    SectorOutlines(const SectorOutlines&) = delete;
    SectorOutlines& operator=(const SectorOutlines&) = delete;

    // Makes `into` the path ClockFacePainter::sector() gives for the wedge, element for
    // element, made by the same calls: filled, it lands on the same pixels.
    void sector(size_t wedge, QPainterPath& into) const;

private:
    // Arcs of up to a half turn, two curves: the thin wedges that reach many tiles. A wider
    // one is made afresh each time.
    static constexpr int MostCurvePoints = 6;
    enum State : unsigned char { Unknown, Recording, Recorded, Unusual };
    // Plain numbers, so that making the block of them sets nothing.
    struct Point {
        double x, y;
        operator QPointF() const { return {x, y}; }
    };
    struct Outline {
        int curvePoints;
        Point arcStart;
        Point curves[MostCurvePoints]; // control, control, end for each curve
    };
    // Keeps the outline of a path made by sector(), when it has the usual shape.
    static bool record(const QPainterPath& path, QPointF centre, Outline& outline);
    static void replay(const Outline& outline, QPointF centre, QPainterPath& into);

    const ClockFace& face;
    std::unique_ptr<std::atomic<unsigned char>[]> states; // a State for each wedge
    // Written only when recorded: a paint does not wait for a large block to be cleared (and,
    // fresh from the system, faulted in page by page) before its tiles start.
    std::unique_ptr<Outline[]> outlines;
};
