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
    // An arc of at most a full turn is at most five curves.
    static constexpr int MostCurvePoints = 15;
    enum State : unsigned char { Unknown, Recording, Recorded, Unusual };
    struct Outline {
        std::atomic<unsigned char> state{Unknown};
        int curvePoints = 0;
        QPointF arcStart;
        QPointF curves[MostCurvePoints]; // control, control, end for each curve
    };
    // Keeps the outline of a path made by sector(), when it has the usual shape.
    static bool record(const QPainterPath& path, QPointF centre, Outline& outline);
    static void replay(const Outline& outline, QPointF centre, QPainterPath& into);

    const ClockFace& face;
    std::unique_ptr<Outline[]> outlines;
};
