#include "rendering/ClockFacePainter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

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

} // namespace

ClockFacePainter::ClockFacePainter(QPainter& painter, bool dark)
    : g(painter), foreground(dark ? Qt::white : Qt::black),
      labelFont(pixelFont(QStringLiteral("Arial"), LabelTextSize)), labelMetrics(labelFont),
      numberFont(pixelFont(QStringLiteral("Helvetica"), NumberTextSize)),
      boldNumberFont(pixelFont(QStringLiteral("Helvetica"), NumberTextSize, true)) {}

void ClockFacePainter::paintBackground(QPainter& painter, QSize canvas, bool dark) {
    painter.fillRect(QRect(QPoint(0, 0), canvas), dark ? DarkBackground : LightBackground);
}

void ClockFacePainter::paint(const ClockFace& face, QSize canvas) {
    g.save();
    g.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                     QPainter::SmoothPixmapTransform);
    if (!face.wedges.empty())
        paintWedges(face, canvas);
    paintOutlines(face);
    if (face.showOverrun)
        paintOverrun(face);
    paintMarkers(face);
    paintMarks(face);
    g.restore();
}

void ClockFacePainter::paintWedges(const ClockFace& face, QSize canvas) {
    // Smoothing a fill costs in proportion to its bounding box, which for thin wedges far
    // exceeds their area; the smoothed dividers and outline drawn over every edge hide it.
    g.setRenderHint(QPainter::Antialiasing, false);
    g.setPen(Qt::NoPen);
    for (const DialWedge& wedge : face.wedges) {
        if (!wedge.drawable || wedge.isMarker())
            continue;
        // Within one turn: rows far beyond the ring would give angles no arc can take.
        const double start = std::remainder(-wedge.startAngle * DegreesPerRadian, 360.0);
        const double sweep = std::clamp(-wedge.span * DegreesPerRadian, -360.0, 360.0);
        QPainterPath sector(face.centre);
        sector.arcTo(face.wedgeRect, start, sweep);
        sector.closeSubpath();
        g.fillPath(sector, wedge.fill);
        if (face.showLabels)
            drawRotatedText(wedge.labelCentre.x(), wedge.labelCentre.y(), wedge.labelAngle,
                            wedge.text, wedge.textColor, canvas.width());
    }
    g.setRenderHint(QPainter::Antialiasing, true);

    // The 12 o'clock line and one divider closing every segment, markers included.
    g.setPen(QPen(foreground, 1));
    const QPointF centre = QPointF(face.centre) + PixelCentre;
    g.drawLine(centre, centre - QPointF(0, face.wedgeRadius));
    for (const DialWedge& wedge : face.wedges) {
        if (wedge.drawable)
            g.drawLine(centre,
                       onCircle(face.centre, face.wedgeRadius, wedge.endAngle) + PixelCentre);
    }
}

void ClockFacePainter::paintOutlines(const ClockFace& face) {
    g.setPen(QPen(foreground, 2));
    g.setBrush(Qt::NoBrush);
    for (const QRectF& shape : {face.wedgeRect, face.outerRect})
        g.drawEllipse(QRectF(shape.topLeft(), shape.size() + QSizeF(1, 1)));
}

void ClockFacePainter::paintOverrun(const ClockFace& face) {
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
        g.drawLine(QPointF(face.centre), onCircle(face.centre, face.wedgeRadius, angle));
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

void ClockFacePainter::drawRotatedText(int x, int y, double angle, const QString& text,
                                       const QColor& color, int maxWidth) {
    if (maxWidth <= 0)
        return;
    // No glyph is narrower than a pixel, so a longer text cannot fill more of the picture.
    const QString shown = text.isEmpty() ? QStringLiteral(" ") : text.left(maxWidth);
    const int width = std::min(static_cast<int>(labelMetrics.horizontalAdvance(shown)), maxWidth);
    if (width <= 0)
        return;

    // The label is set at full size into a picture (baseline 25 of 30), which is then turned
    // about its centre and shown at half size.
    QImage picture(width, LabelTextSize, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter label(&picture);
    label.setRenderHint(QPainter::TextAntialiasing);
    label.setFont(labelFont);
    label.setPen(color);
    label.drawText(QPointF(0, 25), shown);
    label.end();

    const double turn =
        std::remainder(angle > -270.0 && angle < -90.0 ? 180.0 + angle : angle, 360.0);
    g.save();
    // The picture's border is transparent, so smoothing its edges would only cost time.
    g.setRenderHint(QPainter::Antialiasing, false);
    g.setRenderHint(QPainter::SmoothPixmapTransform, true);
    g.translate(x, y);
    g.rotate(-turn);
    g.scale(0.5, 0.5);
    g.drawImage(QPointF(-width / 2.0, -LabelTextSize / 2.0), picture);
    g.restore();
}
