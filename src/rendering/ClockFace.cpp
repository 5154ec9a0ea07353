/*
 * Turns segments and a canvas size into the geometry of a clock dial, without drawing.
 * dialSegments reads table rows into plain segments; layout fixes the centre and radii, then the
 * length of a full turn, then wedges, and last the marks. That order matters: wedge angles divide
 * by the ring length, and the thinning of marks depends on the tick radius. Wedges lie end to end,
 * starting at 12 o'clock.
 */
#include "rendering/ClockFace.h"

#include "document/SegmentTable.h"
#include "document/TextForms.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double TwelveOClock = -Pi / 2.0;

QRectF squareAround(QPoint centre, double side) {
    return {centre.x() - side / 2.0, centre.y() - side / 2.0, side, side};
}

int truncated(double value) {
    return static_cast<int>(std::clamp<qint64>(TextForms::toInt64(value),
                                               std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

// A running time that is not a finite number still gives a dial.
double usableRunningTime(double runningTime) {
    if (std::isnan(runningTime))
        return 0.0;
    // Infinity becomes the largest finite double; otherwise the over-run divided by the ring
    // length would be infinity over infinity.
    return std::clamp(runningTime, -std::numeric_limits<double>::max(),
                      std::numeric_limits<double>::max());
}

QString markNumber(qint64 n, qint64 markCount, bool twoHours) {
    if (n == markCount)
        return QStringLiteral("0");
    // On the two-hour dial minutes 60 to 119 read as hour and minute, so 75 becomes 1:15.
    if (twoHours && n >= 60 && n - 1 < 119)
        return QStringLiteral("1:%1").arg(n - 60, 2, 10, QLatin1Char('0'));
    return QString::number(n);
}

} // namespace

ClockFace ClockFace::layout(qint64 clockLength, double runningTime,
                            const std::vector<DialSegment>& segments, QSize canvas) {
    ClockFace face;
    const int w = std::max(canvas.width(), 0);
    const int h = std::max(canvas.height(), 0);
    const int cx = w / 2;
    const int cy = (h - 15) / 2; // integer division truncates toward zero
    face.centre = {cx, cy};
    // A canvas of 400 by 400 has cx 200 and cy 192, so the height is taken: wedges reach 160
    // pixels out, ticks 170 and numbers 185.
    face.faceSide = cx < cy ? w : h;
    const double side = face.faceSide;
    face.wedgeRect = squareAround(face.centre, 0.8 * side);
    face.wedgeRadius = truncated(0.4 * side);
    face.outerRect = squareAround(face.centre, 0.85 * side);
    face.tickRadius = truncated(0.425 * side);
    face.overrunRect = squareAround(face.centre, 0.82 * side);
    face.numberRadius = face.tickRadius + 15;

    // Past the clock's hour (or two) the ring stretches to the running time.
    const bool twoHours = clockLength == 7200;
    // Only a length of exactly 7200 gives the two-hour dial; every other length starts from 3600
    // seconds.
    const double plainRing = twoHours ? 7200.0 : 3600.0;
    const double running = usableRunningTime(runningTime);
    if (running > plainRing) {
        face.ringLength = std::ceil(running);
        // A one-hour clock running 4000 seconds gets 66 marks, a ring of 4000, an over-run of 400
        // and a sweep of -36 degrees.
        face.markCount = TextForms::toInt64(running) / 60;
        face.overrunSeconds = face.ringLength - plainRing;
    } else {
        face.ringLength = plainRing;
        face.markCount = twoHours ? 120 : 60;
    }
    face.showOverrun = face.overrunSeconds > (twoHours ? 120.0 : 60.0);
    face.overrunSweep = -(face.overrunSeconds / face.ringLength) * 360.0;

    face.showLabels = w >= LabelMinimumSide && h >= LabelMinimumSide;
    double radians = TwelveOClock;
    double degrees = 90.0;
    const double halfRadius = face.wedgeRadius / 2.0;
    face.wedges.reserve(segments.size());
    for (const DialSegment& segment : segments) {
        DialWedge wedge;
        wedge.span = segment.seconds / face.ringLength * 2.0 * Pi;
        const double sweep = segment.seconds * (360.0 / face.ringLength);
        wedge.startAngle = radians;
        wedge.endAngle = radians + wedge.span;
        wedge.fill = segment.fill;
        wedge.text = segment.description;
        wedge.textColor = segment.textColor;
        // Degrees run against the radians: a first segment of 900 seconds on a ring of 3600 ends
        // at 0 radians, and its label stands at 90 - 90 / 2 = 45 degrees.
        wedge.labelAngle = std::trunc(degrees - sweep / 2.0);
        const double mid = wedge.labelAngle * Pi / 180.0;
        wedge.labelCentre = {truncated(cx + std::cos(mid) * halfRadius),
                             truncated(cy - std::sin(mid) * halfRadius)};
        // The angles are running sums, so once one is not finite, every later segment is
        // undrawable too.
        wedge.drawable = std::isfinite(wedge.startAngle) && std::isfinite(wedge.endAngle) &&
                         std::isfinite(wedge.labelAngle);
        if (wedge.isMarker() && wedge.drawable)
            face.markerAngles.push_back(radians);
        face.wedges.push_back(wedge);
        degrees -= sweep;
        radians += wedge.span;
    }

    // No more marks than the tick ring has pixels; the usual dials of 60 and 120 marks
    // always keep all of theirs (the two-hour dial shows every second one).
    const qint64 ringPixels =
        static_cast<qint64>(std::ceil(2.0 * Pi * std::max(face.tickRadius, 0)));
    const qint64 markLimit = std::max<qint64>(120, ringPixels);
    qint64 stride = 1;
    if (face.markCount >= 120) {
        // Division rounded up: 600 marks on a tick radius of 40, or 252 pixels, give 3, which the
        // next line makes 4, leaving 150 marks.
        stride = std::max<qint64>(2, (face.markCount + markLimit - 1) / markLimit);
        stride += stride % 2; // an even step keeps to the odd marks, as the plain rule does
    }
    face.marks.reserve(static_cast<size_t>(face.markCount / stride));
    for (qint64 n = stride; n <= face.markCount; n += stride) {
        DialMark mark;
        mark.j = n - 1;
        mark.angle =
            TwelveOClock + static_cast<double>(n) * 2.0 * Pi / static_cast<double>(face.markCount);
        mark.number = markNumber(n, face.markCount, twoHours);
        mark.bold = n % 5 == 0;
        face.marks.push_back(mark);
    }
    return face;
}

std::vector<DialSegment> dialSegments(const SegmentTable& rows) {
    std::vector<DialSegment> segments;
    segments.reserve(rows.allRows().size());
    for (const SegmentRow& row : rows.allRows()) {
        // These must stay the columns listed in DialColumns: one read here but not listed there
        // could change without the face being laid out again.
        segments.push_back({TextForms::readDecimal(row[SegmentRow::Seconds]),
                            TextForms::colorFromText(row[SegmentRow::Color]),
                            row[SegmentRow::Description],
                            TextForms::colorFromText(row[SegmentRow::TextColor])});
    }
    return segments;
}
