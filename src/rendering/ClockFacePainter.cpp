#include "rendering/ClockFacePainter.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double DegreesPerRadian = 180.0 / std::numbers::pi;
// One-pixel lines run through pixel centres, the centre the outline circles have too, so a
// line at 12 o'clock or a tick at 3 o'clock covers one whole pixel instead of half of two.
constexpr QPointF PixelCentre{0.5, 0.5};

QFont pixelFont(const QString& family, int pixelSize, bool bold = false) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(false);
    return font;
}

QPointF onCircle(QPoint centre, double radius, double angle) {
    return {centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle)};
}

// The wedge's fill, into a path that keeps its memory from one wedge to the next.
void sector(const ClockFace& face, const DialWedge& wedge, QPainterPath& into) {
    // Within one turn: rows far beyond the ring would give angles no arc can take.
    const double start = std::remainder(-wedge.startAngle * DegreesPerRadian, 360.0);
    const double sweep = std::clamp(-wedge.span * DegreesPerRadian, -360.0, 360.0);
    into.clear();
    into.moveTo(face.centre);
    into.arcTo(face.wedgeRect, start, sweep);
    into.closeSubpath();
}

} // namespace

ClockFacePainter::ClockFacePainter(QPainter& painter, bool dark, LabelPictures* labels)
    : g(painter), labels(labels), foreground(dark ? Qt::white : Qt::black),
      labelFont(LabelDrawing::font()),
      numberFont(pixelFont(QStringLiteral("Helvetica"), NumberTextSize)),
      boldNumberFont(pixelFont(QStringLiteral("Helvetica"), NumberTextSize, true)) {}

void ClockFacePainter::paintBackground(QPainter& painter, QSize canvas, bool dark) {
    painter.fillRect(QRect(QPoint(0, 0), canvas), dark ? DarkBackground : LightBackground);
}

void ClockFacePainter::paint(const ClockFace& face, QSize canvas) {
    canvasRect = QRect(QPoint(0, 0), canvas);
    g.save();
    // Under a clip of one rectangle the raster engine puts a thin smoothed line straight into
    // the picture, pixel by pixel, with the sum a blend of spans works out: the same pixels
    // in a third of the time. Nothing of the face lies outside the canvas.
    if (!g.hasClipping() && g.paintEngine() && g.paintEngine()->type() == QPaintEngine::Raster)
        g.setClipRect(*canvasRect);
    g.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    if (!face.wedges.empty()) {
        g.save();
        paintWedges(face, canvas);
        g.setRenderHint(QPainter::Antialiasing, true);
        paintDividers(face);
        g.restore();
    }
    paintOutlines(face);
    if (face.showOverrun)
        paintOverrun(face);
    paintMarkers(face);
    paintMarks(face);
    g.restore();
    canvasRect.reset();
    if (labels)
        labels->paintEnded();
}

void ClockFacePainter::paintWedges(const ClockFace& face, QSize canvas) {
    // Smoothing a fill costs in proportion to its bounding box, which for thin wedges far
    // exceeds their area; the smoothed dividers and outline drawn over every edge hide it.
    g.setRenderHint(QPainter::Antialiasing, false);
    g.setPen(Qt::NoPen);
    const int labelWidth = labelWidthLimit(canvas);
    QPainterPath fill;
    for (const DialWedge& wedge : face.wedges) {
        if (!wedge.drawable || wedge.isMarker())
            continue;
        sector(face, wedge, fill);
        g.fillPath(fill, wedge.fill);
        if (face.showLabels)
            drawRotatedText(wedge.labelCentre.x(), wedge.labelCentre.y(), wedge.labelAngle,
                            wedge.text, wedge.textColor, labelWidth);
    }
}

void ClockFacePainter::paintDividers(const ClockFace& face) {
    const QPointF centre = QPointF(face.centre) + PixelCentre;
    std::vector<QLineF> lines;
    lines.reserve(face.wedges.size() + 1);
    lines.emplace_back(centre, centre - QPointF(0, face.wedgeRadius));
    for (const DialWedge& wedge : face.wedges) {
        if (wedge.drawable)
            lines.emplace_back(centre, onCircle(face.centre, face.wedgeRadius, wedge.endAngle) +
                                           PixelCentre);
    }
    // Handed over at once: each is drawn as it would be alone, without a call per line.
    g.setPen(QPen(foreground, 1));
    g.drawLines(lines.data(), static_cast<int>(lines.size()));
}

void ClockFacePainter::paintOutlines(const ClockFace& face) {
    g.setPen(QPen(foreground, 2));
    g.setBrush(Qt::NoBrush);
    for (const QRectF& shape : {face.wedgeRect, face.outerRect})
        g.drawEllipse(QRectF(shape.topLeft(), shape.size() + QSizeF(1, 1)));
}

void ClockFacePainter::paintOverrun(const ClockFace& face) {
    // Ten pixels wide, cut square at its ends.
    QPainterPath arc;
    arc.arcMoveTo(face.overrunRect, 90.0);
    arc.arcTo(face.overrunRect, 90.0, -face.overrunSweep);
    g.strokePath(arc, QPen(QColor(0xFF, 0x00, 0x00), 10, Qt::SolidLine, Qt::FlatCap));
}

void ClockFacePainter::paintMarkers(const ClockFace& face) {
    if (face.markerAngles.empty())
        return;
    g.setPen(QPen(foreground, 4, Qt::SolidLine, Qt::FlatCap));
    for (double angle : face.markerAngles)
        g.drawLine(QLineF(QPointF(face.centre), onCircle(face.centre, face.wedgeRadius, angle)));
}

void ClockFacePainter::paintMarks(const ClockFace& face) {
    const QFontMetricsF plainMetrics(numberFont);
    const QFontMetricsF boldMetrics(boldNumberFont);
    g.setPen(QPen(foreground, 1));
    for (const DialMark& mark : face.marks) {
        g.drawLine(onCircle(face.centre, face.wedgeRadius, mark.angle) + PixelCentre,
                   onCircle(face.centre, face.tickRadius, mark.angle) + PixelCentre);

        // The number's bottom edge lies half its height below the point on the number
        // circle, which centres it on that point.
        const QFontMetricsF& metrics = mark.bold ? boldMetrics : plainMetrics;
        const QPointF anchor = onCircle(face.centre, face.numberRadius, mark.angle);
        const double bottom = anchor.y() + std::trunc(metrics.height()) / 2.0;
        const double left = anchor.x() - metrics.horizontalAdvance(mark.number) / 2.0;
        g.setFont(mark.bold ? boldNumberFont : numberFont);
        g.drawText(QPointF(left, bottom - metrics.descent()), mark.number);
    }
}

int ClockFacePainter::labelWidthLimit(QSize canvas) {
    const double diagonal = std::hypot(std::max(canvas.width(), 0), std::max(canvas.height(), 0));
    return static_cast<int>(std::min(4.0 * std::ceil(diagonal), 1e9));
}

void ClockFacePainter::drawRotatedText(int x, int y, double angle, const QString& text,
                                       const QColor& color, int maxWidth) {
    if (maxWidth <= 0)
        return;
    // No glyph is narrower than a pixel, so a longer text cannot fill more of the picture.
    const QString shown = text.isEmpty() ? QStringLiteral(" ") : text.left(maxWidth);
    const double turn =
        std::remainder(angle > -270.0 && angle < -90.0 ? 180.0 + angle : angle, 360.0);
    const QPoint centre(x, y);
    const qreal pixelRatio = g.device() ? g.device()->devicePixelRatio() : 1.0;
    const LabelPictures::Key key{shown, labelFont, turn, pixelRatio};
    const LabelPictures::Picture* label = labels ? labels->kept(key, maxWidth) : nullptr;
    const int textWidth = label
                              ? label->textWidth
                              : static_cast<int>(QFontMetricsF(labelFont).horizontalAdvance(shown));
    const int width = std::min(textWidth, maxWidth);
    if (width <= 0)
        return;
    const QRect frame = LabelDrawing::turnedFrame(centre, turn, width);
    if (canvasRect && !frame.intersects(*canvasRect))
        return;
    const QRect visible = canvasRect.value_or(QRect());
    if (labels) {
        // A label reaching past the canvas keeps only what lands on it: a long one may be
        // several times the canvas, and most of it would never be drawn.
        const QRect clip = canvasRect && !canvasRect->contains(frame)
                               ? LabelDrawing::coverageClip(visible, centre, pixelRatio)
                               : QRect();
        labels->drawing().draw(g, labels->drawn(key, textWidth, width, clip).label, color, centre,
                               visible);
        return;
    }
    turnedLabels.draw(
        g,
        LabelDrawing::turned(LabelDrawing::textCoverage(shown, width, labelFont, pixelRatio), turn,
                             pixelRatio),
        color, centre, visible);
}
