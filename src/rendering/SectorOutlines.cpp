#include "rendering/SectorOutlines.h"

#include "rendering/ClockFacePainter.h"

#include <QPainterPath>

SectorOutlines::SectorOutlines(const ClockFace& face)
    : face(face), states(std::make_unique<std::atomic<unsigned char>[]>(face.wedges.size())),
      outlines(std::make_unique_for_overwrite<Outline[]>(face.wedges.size())) {}

SectorOutlines::~SectorOutlines() = default;

void SectorOutlines::sector(size_t wedge, QPainterPath& into) const {
    std::atomic<unsigned char>& state = states[wedge];
    Outline& outline = outlines[wedge];
    const QPointF centre(face.centre);
    if (state.load(std::memory_order_acquire) == Recorded) {
        replay(outline, centre, into);
        return;
    }
    ClockFacePainter::sector(face, face.wedges[wedge], into);
    // The first thread to get here keeps the outline; the others meanwhile make their own.
    unsigned char expected = Unknown;
    if (state.compare_exchange_strong(expected, Recording, std::memory_order_acquire))
        state.store(record(into, centre, outline) ? Recorded : Unusual, std::memory_order_release);
}

bool SectorOutlines::record(const QPainterPath& path, QPointF centre, Outline& outline) {
    // The usual wedge: from the centre a line to where the arc starts, the arc's curves, and
    // the line back that closing the path adds. Anything else is made afresh every time.
    const int count = path.elementCount();
    if (count < 6 || path.elementAt(0).type != QPainterPath::MoveToElement ||
        QPointF(path.elementAt(0)) != centre ||
        path.elementAt(1).type != QPainterPath::LineToElement)
        return false;
    const QPainterPath::Element last = path.elementAt(count - 1);
    if (last.type != QPainterPath::LineToElement || QPointF(last) != centre)
        return false;
    const int curvePoints = count - 3;
    if (curvePoints % 3 != 0 || curvePoints > MostCurvePoints)
        return false;
    for (int i = 0; i < curvePoints; ++i) {
        const QPainterPath::Element element = path.elementAt(2 + i);
        const QPainterPath::ElementType expected =
            i % 3 == 0 ? QPainterPath::CurveToElement : QPainterPath::CurveToDataElement;
        if (element.type != expected)
            return false;
        outline.curves[i] = {element.x, element.y};
    }
    outline.arcStart = {path.elementAt(1).x, path.elementAt(1).y};
    outline.curvePoints = curvePoints;
    return true;
}

void SectorOutlines::replay(const Outline& outline, QPointF centre, QPainterPath& into) {
    // The calls sector() makes, arcTo() spelled out: a line to the arc's start, its curves.
    into.clear();
    into.moveTo(centre);
    into.lineTo(outline.arcStart);
    for (int i = 0; i < outline.curvePoints; i += 3)
        into.cubicTo(outline.curves[i], outline.curves[i + 1], outline.curves[i + 2]);
    into.closeSubpath();
}
