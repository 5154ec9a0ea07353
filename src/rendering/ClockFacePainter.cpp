#include "rendering/ClockFacePainter.h"

#include "rendering/CanvasTiles.h"
#include "rendering/WedgeTiles.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <deque>
#include <iterator>
#include <numbers>

namespace {

constexpr double DegreesPerRadian = 180.0 / std::numbers::pi;
// One-pixel lines run through pixel centres, the centre the outline circles have too, so a
// line at 12 o'clock or a tick at 3 o'clock covers one whole pixel instead of half of two.
constexpr QPointF PixelCentre{0.5, 0.5};
// A smoothed line of one pixel touches no pixel two pixels away from it.
constexpr double DividerReach = 2.0;
// Nor does a smoothed marker line, four pixels wide, touch a pixel four pixels from its middle.
constexpr double MarkerReach = 4.0;
// Farther than this from the parts drawn again, no fill or divider from the centre touches
// them: the dividers reach two pixels, an unsmoothed fill's pixels have their middles inside it.
constexpr double DirectionsMargin = 4.0;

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

// Whether a finished label copied onto this painter at a whole pixel lands exactly as the
// label drawn there turned would: a raster device of 32-bit pixels, shifted by whole pixels
// at most, blending normally.
bool copiesExactly(QPainter& g) {
    const QTransform& m = g.deviceTransform();
    if (!g.paintEngine() || g.paintEngine()->type() != QPaintEngine::Raster ||
        m.type() > QTransform::TxTranslate || m.dx() != std::trunc(m.dx()) ||
        m.dy() != std::trunc(m.dy()) ||
        g.compositionMode() != QPainter::CompositionMode_SourceOver || g.opacity() != 1.0)
        return false;
    if (g.device()->devType() != QInternal::Image)
        return true; // widgets and pixmaps paint into 32-bit raster pictures
    const QImage::Format format = static_cast<const QImage*>(g.device())->format();
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32;
}

} // namespace

ClockFacePainter::ClockFacePainter(QPainter& painter, bool dark, LabelPictures* labels)
    : g(painter), labels(labels), foreground(dark ? Qt::white : Qt::black),
      labelFont(LabelDrawing::font()), labelMetrics(labelFont),
      numberFont(pixelFont(QStringLiteral("Helvetica"), NumberTextSize)),
      boldNumberFont(pixelFont(QStringLiteral("Helvetica"), NumberTextSize, true)) {}

void ClockFacePainter::paintBackground(QPainter& painter, QSize canvas, bool dark) {
    paintBackground(painter, QRect(QPoint(0, 0), canvas), dark);
}

void ClockFacePainter::paintBackground(QPainter& painter, const QRect& part, bool dark) {
    painter.fillRect(part, dark ? DarkBackground : LightBackground);
}

void ClockFacePainter::paint(const ClockFace& face, QSize canvas, const CanvasTiles& tiles,
                             const LandedLabels& known) {
    only = &tiles;
    if (known.cover(face.wedges.size()))
        knownLabels = &known;
    const QRectF reach =
        QRectF(tiles.bounds())
            .adjusted(-DirectionsMargin, -DirectionsMargin, DirectionsMargin, DirectionsMargin);
    onlyDirections = Directions::of(reach, QPointF(face.centre));
    paint(face, canvas);
    only = nullptr;
    knownLabels = nullptr;
    onlyDirections.reset();
}

void ClockFacePainter::paint(const ClockFace& face, QSize canvas) {
    landed = {};
    paintedCanvas = canvas;
    g.save();
    // Under a clip of one rectangle the raster engine puts a thin smoothed line straight into
    // the picture, pixel by pixel, with the sum a blend of spans works out: the same pixels
    // in a third of the time. Nothing of the face lies outside the canvas.
    if (!g.hasClipping() && g.paintEngine() && g.paintEngine()->type() == QPaintEngine::Raster) {
        canvasClip = QRect(QPoint(0, 0), canvas);
        g.setClipRect(canvasClip);
    }
    g.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                     QPainter::SmoothPixmapTransform);
    if (!face.wedges.empty()) {
        g.save();
        // Nothing beyond the tiles counts, and a fill, a label or a thin line clipped to a
        // rectangle comes out the same within it, for a fraction of the work. (A thick
        // smoothed outline does not always: what follows the wedges is drawn whole.)
        if (only) {
            g.setClipRect(only->bounds(), Qt::IntersectClip);
            if (QImage* picture = pictureUnderCanvasClip()) {
                blendTarget = picture;
                blendWithin = canvasClip.intersected(only->bounds());
            }
        }
        paintWedges(face, canvas);
        blendTarget = nullptr;
        g.restore();
    }
    paintOutlines(face);
    if (face.showOverrun)
        paintOverrun(face);
    paintMarkers(face);
    paintMarks(face);
    g.restore();
    canvasClip = QRect();
}

void ClockFacePainter::paintWedges(const ClockFace& face, QSize canvas) {
    if (sideBySide && WedgeTiles::worthSplitting(face.wedges.size()) &&
        paintWedgesSideBySide(face, canvas))
        return;
    paintWedgesInOrder(face, canvas);
}

bool ClockFacePainter::paintWedgesSideBySide(const ClockFace& face, QSize canvas) {
    // Tiles need a picture of 32-bit pixels painted as it is, under no clip but the canvas,
    // and labels that are copied finished (a label turned onto the face is cut by its clip).
    QImage* picture = pictureUnderCanvasClip();
    if (only || !picture || (face.showLabels && !labels))
        return false;
    if (face.showLabels && storeTooSmallFor(face))
        return false;
    std::vector<const LabelPictures::Picture*> shown;
    if (face.showLabels) {
        shown = keptLabels(face, labelWidthLimit(canvas));
        if (shown.empty())
            return false;
    }
    if (!shown.empty()) {
        landed.areas.resize(face.wedges.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            if (!shown[i])
                continue;
            // A label the canvas cuts is drawn turned, whole, which a tile cannot do.
            if (!fitsCanvas(*shown[i], face.wedges[i].labelCentre, canvas))
                return false;
            landed.areas[i] = shown[i]->bounds(face.wedges[i].labelCentre);
        }
    }
    g.setPen(QPen(foreground, 1));
    const std::vector<QLineF> lines = dividers(face);
    WedgeTiles(face, std::move(shown))
        .paint(*picture, canvasClip, {lines, DividerReach, [this](const QLineF* from, int count) {
                                          g.drawLines(from, count);
                                      }});
    return true;
}

QImage* ClockFacePainter::pictureUnderCanvasClip() const {
    if (canvasClip.isNull() || g.deviceTransform().type() != QTransform::TxNone ||
        !copiesExactly(g) || g.device()->devType() != QInternal::Image)
        return nullptr;
    return static_cast<QImage*>(g.device());
}

bool ClockFacePainter::storeTooSmallFor(const ClockFace& face) const {
    // Nearly full, and holding fewer labels than the face has wedges.
    return labels->usedBytes() > labels->capacityBytes() / 10 * 9 &&
           static_cast<size_t>(labels->count()) < face.wedges.size();
}

std::vector<const LabelPictures::Picture*> ClockFacePainter::keptLabels(const ClockFace& face,
                                                                        int maxWidth) {
    // Made a batch at a time, a few batches ahead, as a paint in order makes them.
    std::vector<std::optional<LabelPictures::Key>> keys;
    keys.reserve(face.wedges.size());
    std::deque<LabelsAhead> ahead;
    for (size_t next = 0; keys.size() < face.wedges.size();) {
        for (; ahead.size() < BatchesAhead && next < face.wedges.size(); next += LabelBatch)
            ahead.push_back(startLabels(face, next, maxWidth));
        LabelsAhead batch = std::move(ahead.front());
        ahead.pop_front();
        keepLabels(face, batch, maxWidth);
        std::move(batch.keys.begin(), batch.keys.end(), std::back_inserter(keys));
        if (storeTooSmallFor(face))
            return {};
    }
    // A label no helper made (too few to hand over) is made here; so many that the store let
    // some go again leave the paint to the order that needs one label at a time.
    constexpr int MostMadeHere = static_cast<int>(LabelBatch);
    std::vector<const LabelPictures::Picture*> kept(face.wedges.size(), nullptr);
    int madeHere = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!keys[i])
            continue;
        kept[i] = labels->find(*keys[i]);
        if (!kept[i]) {
            if (++madeHere > MostMadeHere)
                return {};
            kept[i] = labels->insert(*keys[i], LabelDrawing::finished(*keys[i]));
            if (!kept[i])
                return {};
        }
    }
    // Keeping one may have let an earlier one go.
    if (madeHere > 0) {
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] && labels->find(*keys[i]) != kept[i])
                return {};
        }
    }
    landed.keys = std::move(keys);
    return kept;
}

void ClockFacePainter::paintDividers(const ClockFace& face) {
    // Handed over at once: each is drawn as it would be alone, without a call per line.
    g.setPen(QPen(foreground, 1));
    const std::vector<QLineF> lines = dividers(face);
    g.drawLines(lines.data(), static_cast<int>(lines.size()));
}

std::vector<QLineF> ClockFacePainter::dividers(const ClockFace& face) const {
    const QPointF centre = QPointF(face.centre) + PixelCentre;
    std::vector<QLineF> lines;
    lines.reserve(only ? 64 : face.wedges.size() + 1);
    // With `only`, a line whose angle points away from it is passed over before it is made.
    const auto add = [&](QPointF end) {
        const QLineF line(centre, end);
        if (!only || only->touchesLine(line, DividerReach))
            lines.push_back(line);
    };
    constexpr double TwelveOClock = -std::numbers::pi / 2.0;
    if (inOnlyDirections(TwelveOClock, TwelveOClock))
        add(centre - QPointF(0, face.wedgeRadius));
    for (const DialWedge& wedge : face.wedges) {
        if (wedge.drawable && inOnlyDirections(wedge.endAngle, wedge.endAngle))
            add(onCircle(face.centre, face.wedgeRadius, wedge.endAngle) + PixelCentre);
    }
    return lines;
}

void ClockFacePainter::paintWedgesInOrder(const ClockFace& face, QSize canvas) {
    // Smoothing a fill costs in proportion to its bounding box, which for thin wedges far
    // exceeds their area; the smoothed dividers and outline drawn over every edge hide it.
    g.setRenderHint(QPainter::Antialiasing, false);
    g.setPen(Qt::NoPen);
    const int labelWidth = labelWidthLimit(canvas);
    const bool makeLabelsAhead = face.showLabels && labels && copiesExactly(g) && !only;
    // Labels not kept yet are made side by side on the helper threads, a batch at a time and
    // a few batches ahead: while the wedges of one batch are drawn, the next ones are being
    // made. Each label's key is worked out once, for its batch, and serves again to draw it.
    LabelsAhead batch;
    std::deque<LabelsAhead> ahead;
    QPainterPath fill; // one for every wedge, its memory kept
    size_t nextToStart = 0;
    if (makeLabelsAhead) {
        landed.areas.assign(face.wedges.size(), QRect());
        landed.keys.assign(face.wedges.size(), std::nullopt);
    }
    for (size_t i = 0; i < face.wedges.size(); ++i) {
        const DialWedge& wedge = face.wedges[i];
        if (makeLabelsAhead && i % LabelBatch == 0) {
            for (; ahead.size() < BatchesAhead && nextToStart < face.wedges.size();
                 nextToStart += LabelBatch)
                ahead.push_back(startLabels(face, nextToStart, labelWidth));
            batch = std::move(ahead.front());
            ahead.pop_front();
            keepLabels(face, batch, labelWidth);
        }
        if (!wedge.drawable || wedge.isMarker())
            continue;
        if (!only || (inOnlyDirections(wedge.startAngle, wedge.startAngle + wedge.span) &&
                      sectorReaches(face, wedge, *only))) {
            sector(face, wedge, fill);
            g.fillPath(fill, wedge.fill);
        }
        if (!face.showLabels)
            continue;
        if (makeLabelsAhead) {
            if (const std::optional<LabelPictures::Key>& key = batch.keys[i - batch.first]) {
                landed.areas[i] = drawKeptLabel(*key, wedge.labelCentre);
                landed.keys[i] = key;
            }
        } else if (knownLabels) {
            if (const std::optional<LabelPictures::Key>& key = knownLabels->keys[i];
                key && only->touches(knownLabels->areas[i]))
                drawLabel(*key, wedge.labelCentre);
        } else {
            drawRotatedText(wedge.labelCentre.x(), wedge.labelCentre.y(), wedge.labelAngle,
                            wedge.text, wedge.textColor, labelWidth);
        }
    }
    g.setRenderHint(QPainter::Antialiasing, true);
    paintDividers(face);
}

QPainterPath ClockFacePainter::sector(const ClockFace& face, const DialWedge& wedge) {
    QPainterPath path;
    sector(face, wedge, path);
    return path;
}

void ClockFacePainter::sector(const ClockFace& face, const DialWedge& wedge, QPainterPath& into) {
    // Within one turn: rows far beyond the ring would give angles no arc can take.
    const double start = std::remainder(-wedge.startAngle * DegreesPerRadian, 360.0);
    const double sweep = std::clamp(-wedge.span * DegreesPerRadian, -360.0, 360.0);
    into.clear();
    into.moveTo(face.centre);
    into.arcTo(face.wedgeRect, start, sweep);
    into.closeSubpath();
}

std::optional<ClockFacePainter::ThinSector> ClockFacePainter::thinSector(const ClockFace& face,
                                                                         const DialWedge& wedge) {
    // A thin wedge lies within half its far end's width of its middle line.
    const double halfSpan = std::abs(wedge.span) / 2.0;
    if (!(halfSpan < std::numbers::pi / 12.0))
        return std::nullopt;
    const double radius = face.wedgeRect.width() / 2.0;
    const QPointF centre = face.wedgeRect.center();
    const double middle = wedge.startAngle + wedge.span / 2.0;
    return ThinSector{
        QLineF(centre, centre + (radius + 2.0) * QPointF(std::cos(middle), std::sin(middle))),
        radius * std::tan(halfSpan) + 2.0};
}

bool ClockFacePainter::sectorReaches(const ClockFace& face, const DialWedge& wedge,
                                     const CanvasTiles& tiles) {
    if (const std::optional<ThinSector> thin = thinSector(face, wedge))
        return tiles.touchesLine(thin->middle, thin->margin);
    return tiles.touches(sectorBounds(face, wedge));
}

QRect ClockFacePainter::sectorBounds(const ClockFace& face, const DialWedge& wedge) {
    const QRect whole = face.wedgeRect.toAlignedRect().adjusted(-2, -2, 2, 2);
    if (!(std::abs(wedge.span) < 2.0 * std::numbers::pi))
        return whole;
    // The centre, both ends of the arc and every point of the circle straight left, right,
    // up or down of the centre that the arc passes.
    const double radius = face.wedgeRect.width() / 2.0;
    const QPointF centre = face.wedgeRect.center();
    const double from = std::min(wedge.startAngle, wedge.endAngle);
    const double to = std::max(wedge.startAngle, wedge.endAngle);
    double left = face.centre.x(), right = left, top = face.centre.y(), bottom = top;
    const auto include = [&](double angle) {
        const QPointF point = centre + radius * QPointF(std::cos(angle), std::sin(angle));
        left = std::min(left, point.x());
        right = std::max(right, point.x());
        top = std::min(top, point.y());
        bottom = std::max(bottom, point.y());
    };
    include(from);
    include(to);
    const double quarter = std::numbers::pi / 2.0;
    for (double angle = std::ceil(from / quarter) * quarter; angle < to; angle += quarter)
        include(angle);
    return QRectF(QPointF(left, top), QPointF(right, bottom))
        .toAlignedRect()
        .adjusted(-2, -2, 2, 2)
        .intersected(whole);
}

ClockFacePainter::LabelsAhead ClockFacePainter::startLabels(const ClockFace& face, size_t first,
                                                            int maxWidth) {
    LabelsAhead ahead;
    ahead.first = first;
    const size_t end = std::min(face.wedges.size(), first + LabelBatch);
    if (first >= end)
        return ahead;
    ahead.keys.resize(end - first);
    std::vector<LabelPictures::Key> keys;
    for (size_t i = first; i < end; ++i) {
        const DialWedge& wedge = face.wedges[i];
        if (!wedge.drawable || wedge.isMarker())
            continue;
        ahead.keys[i - first] =
            labelKey(wedge.labelAngle, wedge.text, wedge.textColor, maxWidth, Measuring::Later);
        if (ahead.keys[i - first])
            keys.push_back(*ahead.keys[i - first]);
    }
    ahead.making = labels->startMaking(keys, maxWidth);
    return ahead;
}

void ClockFacePainter::keepLabels(const ClockFace& face, LabelsAhead& batch, int maxWidth) {
    labels->keep(std::move(batch.making));
    // The helpers have measured the texts by now (unless there were too few to hand over).
    for (size_t j = 0; j < batch.keys.size(); ++j) {
        if (batch.keys[j] && batch.keys[j]->width == LabelPictures::Unmeasured) {
            const DialWedge& wedge = face.wedges[batch.first + j];
            batch.keys[j] = labelKey(wedge.labelAngle, wedge.text, wedge.textColor, maxWidth);
        }
    }
}

bool ClockFacePainter::inOnlyDirections(double from, double to) const {
    return !onlyDirections || onlyDirections->meet(from, to);
}

bool ClockFacePainter::onlyWithinCircle(QPointF centre, double radius) const {
    if (!only)
        return false;
    // The pixels drawn again lie within these bounds; a corner is a pixel's outer corner.
    const QRect bounds = only->bounds();
    const double farX =
        std::max(std::abs(bounds.left() - centre.x()), std::abs(bounds.right() + 1 - centre.x()));
    const double farY =
        std::max(std::abs(bounds.top() - centre.y()), std::abs(bounds.bottom() + 1 - centre.y()));
    return std::hypot(farX, farY) < radius;
}

bool ClockFacePainter::onlyBeyondCircle(QPointF centre, double radius) const {
    if (!only)
        return false;
    const QRect bounds = only->bounds();
    const double left = bounds.left() - centre.x(), right = bounds.right() + 1 - centre.x();
    const double top = bounds.top() - centre.y(), bottom = bounds.bottom() + 1 - centre.y();
    const double nearX = left > 0 ? left : right < 0 ? -right : 0.0;
    const double nearY = top > 0 ? top : bottom < 0 ? -bottom : 0.0;
    return std::hypot(nearX, nearY) > radius;
}

bool ClockFacePainter::onlyMissesRing(QPointF centre, double radius, double reach) const {
    return onlyWithinCircle(centre, radius - reach) || onlyBeyondCircle(centre, radius + reach);
}

void ClockFacePainter::paintOutlines(const ClockFace& face) {
    g.setPen(QPen(foreground, 2));
    g.setBrush(Qt::NoBrush);
    for (const QRectF& shape : {face.wedgeRect, face.outerRect}) {
        const QRectF drawn(shape.topLeft(), shape.size() + QSizeF(1, 1));
        // Two pixels wide and smoothed: nothing lies three pixels off the circle.
        if (drawn.width() == drawn.height() &&
            onlyMissesRing(drawn.center(), drawn.width() / 2.0, 3.0))
            continue;
        g.drawEllipse(drawn);
    }
}

void ClockFacePainter::paintOverrun(const ClockFace& face) {
    // Ten pixels wide, cut square at its ends.
    if (face.overrunRect.width() == face.overrunRect.height() &&
        onlyMissesRing(face.overrunRect.center(), face.overrunRect.width() / 2.0, 8.0))
        return;
    QPainterPath arc;
    arc.arcMoveTo(face.overrunRect, 90.0);
    arc.arcTo(face.overrunRect, 90.0, -face.overrunSweep);
    g.strokePath(arc, QPen(QColor(0xFF, 0x00, 0x00), 10, Qt::SolidLine, Qt::FlatCap));
}

void ClockFacePainter::paintMarkers(const ClockFace& face) {
    if (face.markerAngles.empty())
        return;
    g.setPen(QPen(foreground, 4, Qt::SolidLine, Qt::FlatCap));
    for (double angle : face.markerAngles) {
        const QLineF line(QPointF(face.centre), onCircle(face.centre, face.wedgeRadius, angle));
        if (!only || only->touchesLine(line, MarkerReach))
            g.drawLine(line);
    }
}

void ClockFacePainter::paintMarks(const ClockFace& face) {
    // Ticks and numbers all lie beyond the wedges, the ticks' smoothed ends within two pixels.
    if (onlyWithinCircle(QPointF(face.centre) + PixelCentre, face.wedgeRadius - 3.0))
        return;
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

std::optional<LabelPictures::Key> ClockFacePainter::labelKey(double angle, const QString& text,
                                                             const QColor& color, int maxWidth,
                                                             Measuring measuring) const {
    if (maxWidth <= 0)
        return std::nullopt;
    // No glyph is narrower than a pixel, so a longer text cannot fill more of the picture.
    const QString shown = text.isEmpty() ? QStringLiteral(" ") : text.left(maxWidth);
    const double turn =
        std::remainder(angle > -270.0 && angle < -90.0 ? 180.0 + angle : angle, 360.0);
    int measured = LabelPictures::Unmeasured;
    if (!labels) {
        measured = static_cast<int>(labelMetrics.horizontalAdvance(shown));
    } else {
        measured = labels->knownTextWidth(shown);
        if (measured == LabelPictures::Unmeasured) {
            if (measuring == Measuring::Later)
                return LabelPictures::Key{shown, LabelPictures::Unmeasured, color.rgba64(), turn};
            measured = labels->textWidth(shown, labelMetrics);
        }
    }
    const int width = std::min(measured, maxWidth);
    if (width <= 0)
        return std::nullopt;
    return LabelPictures::Key{shown, width, color.rgba64(), turn};
}

void ClockFacePainter::drawRotatedText(int x, int y, double angle, const QString& text,
                                       const QColor& color, int maxWidth) {
    if (const std::optional<LabelPictures::Key> key = labelKey(angle, text, color, maxWidth))
        drawLabel(*key, QPoint(x, y));
}

void ClockFacePainter::drawLabel(const LabelPictures::Key& key, QPoint centre) {
    if (only) {
        // Turned and halved, the picture reaches no further from its centre than this.
        const int reach =
            static_cast<int>(std::ceil(std::hypot(key.width, LabelTextSize) / 4.0)) + 2;
        if (!only->touches(
                QRect(centre.x() - reach, centre.y() - reach, 2 * reach + 1, 2 * reach + 1)))
            return;
    }
    if (labels && copiesExactly(g))
        drawKeptLabel(key, centre);
    else
        drawTurnedLabel(key, QColor::fromRgba64(key.color), centre);
}

QRect ClockFacePainter::drawKeptLabel(const LabelPictures::Key& key, QPoint centre) {
    const LabelPictures::Picture* kept = labels->find(key);
    std::optional<LabelPictures::Picture> made;
    if (!kept) {
        made = LabelDrawing::finished(key);
        kept = labels->insert(key, *made);
        if (!kept)
            kept = &*made;
    }
    if (!fitsCanvas(*kept, centre, paintedCanvas)) {
        drawTurnedLabel(key, QColor::fromRgba64(key.color), centre);
        return kept->frame(centre);
    }
    drawFinishedLabel(*kept, centre);
    return kept->bounds(centre);
}

bool ClockFacePainter::fitsCanvas(const LabelPictures::Picture& label, QPoint centre,
                                  QSize canvas) {
    return QRect(QPoint(0, 0), canvas).contains(label.frame(centre));
}

void ClockFacePainter::drawTurnedLabel(const LabelPictures::Key& key, const QColor& color,
                                       QPoint centre) {
    g.save();
    // Cut by the canvas alone, as a whole paint cuts it: a paint of parts keeps only the
    // pixels of its tiles, wherever else the label lands.
    if (only && !canvasClip.isNull())
        g.setClipRect(canvasClip);
    g.translate(centre);
    LabelDrawing::drawTurned(g, LabelDrawing::textPicture(key.text, key.width, color, labelFont),
                             key.turn);
    g.restore();
}

void ClockFacePainter::drawFinishedLabel(const LabelPictures::Picture& label, QPoint centre) {
    if (blendTarget)
        label.drawAt(g, *blendTarget, centre, blendWithin, only);
    else
        label.drawAt(g, centre, only);
}

std::optional<QRect> ClockFacePainter::addLabelArea(const DialWedge& wedge, QSize canvas,
                                                    CanvasTiles& area,
                                                    std::optional<LabelPictures::Key>* keyOut) {
    if (!labels)
        return std::nullopt;
    const std::optional<LabelPictures::Key> key =
        labelKey(wedge.labelAngle, wedge.text, wedge.textColor, labelWidthLimit(canvas));
    if (keyOut)
        *keyOut = key;
    if (!key)
        return QRect(); // nothing is drawn
    const LabelPictures::Picture* kept = labels->find(*key);
    if (!kept)
        kept = labels->insert(*key, LabelDrawing::finished(*key));
    if (!kept)
        return std::nullopt;
    if (!fitsCanvas(*kept, wedge.labelCentre, canvas)) {
        // Drawn turned: no pixel of it lies outside the picture it was turned onto.
        area.add(kept->frame(wedge.labelCentre));
        return kept->frame(wedge.labelCentre);
    }
    for (const QRect& rect : kept->areas(wedge.labelCentre))
        area.add(rect);
    return kept->bounds(wedge.labelCentre);
}
