/*
 * Keeps the last painted clock face and brings it up to date as cheaply as it can. A paint first
 * compares the new face with the one shown: if only a few wedges differ in colour or text, the
 * areas they touch are redrawn in a scratch picture and copied over; otherwise the whole face is
 * painted. The kept picture, the face it shows and the label records must describe the same paint,
 * since the next comparison relies on all three.
 */
#include "rendering/FaceImage.h"

#include "rendering/CanvasTiles.h"
#include "rendering/ClockFacePainter.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Everything but the colours and texts of the wedges is the same: each wedge, label, line,
// tick and number stands where it stood.
bool sameLayout(const ClockFace& a, const ClockFace& b) {
    // The radii follow from centre and side, so they are not compared. The over-run also tells
    // apart the mark numbers: a one-hour clock running 7200 seconds has the ring and mark count of
    // a two-hour clock, but an over-run of 3600 instead of 0. An angle that is NaN differs even
    // from itself and so leads to a whole paint.
    if (a.centre != b.centre || a.faceSide != b.faceSide || a.wedgeRect != b.wedgeRect ||
        a.ringLength != b.ringLength || a.markCount != b.markCount ||
        a.overrunSeconds != b.overrunSeconds || a.showOverrun != b.showOverrun ||
        a.showLabels != b.showLabels || a.markerAngles != b.markerAngles ||
        a.marks.size() != b.marks.size() || a.wedges.size() != b.wedges.size())
        return false;
    for (size_t i = 0; i < a.wedges.size(); ++i) {
        const DialWedge& x = a.wedges[i];
        const DialWedge& y = b.wedges[i];
        if (x.startAngle != y.startAngle || x.span != y.span || x.endAngle != y.endAngle ||
            x.labelCentre != y.labelCentre || x.labelAngle != y.labelAngle ||
            x.drawable != y.drawable)
            return false;
    }
    return true;
}

bool sameLook(const DialWedge& a, const DialWedge& b) {
    return a.fill == b.fill && a.text == b.text && a.textColor == b.textColor;
}

} // namespace

FaceImage::FaceImage(LabelPictures* labels) : labels(labels) {}

void FaceImage::clear() {
    // With a null image the next paint cannot compare and draws everything.
    image = scratch = mask = QImage();
    shown = ClockFace();
    landedLabels = {};
}

const QImage& FaceImage::paint(const ClockFace& face, QSize canvas, bool dark,
                               QImage::Format format) {
    const bool comparable =
        !image.isNull() && image.size() == canvas && image.format() == format && dark == shownDark;
    // A false result may come after some work, but paintParts writes to the kept image only in its
    // last step, so nothing half done is left behind.
    if (comparable && paintParts(face, canvas, dark)) {
        shown = face;
        return image;
    }
    if (image.size() != canvas || image.format() != format)
        image = QImage(canvas, format);
    QPainter painter(&image);
    ClockFacePainter::paintBackground(painter, canvas, dark);
    ClockFacePainter facePainter(painter, dark, labels);
    facePainter.paint(face, canvas);
    landedLabels = facePainter.takeLandedLabels();
    painter.end();
    shown = face;
    shownDark = dark;
    drawn = Drawn::Whole;
    return image;
}

bool FaceImage::paintParts(const ClockFace& face, QSize canvas, bool dark) {
    if (!sameLayout(shown, face))
        return false;
    std::vector<size_t> changed;
    for (size_t i = 0; i < face.wedges.size(); ++i) {
        if (!sameLook(shown.wedges[i], face.wedges[i]))
            changed.push_back(i);
        if (changed.size() > MostChangedWedges)
            return false;
    }
    drawn = changed.empty() ? Drawn::Kept : Drawn::Parts;
    if (changed.empty())
        return true;

    if (scratch.size() != canvas || scratch.format() != image.format())
        scratch = QImage(canvas, image.format());
    QPainter painter(&scratch);
    ClockFacePainter facePainter(painter, dark, labels);

    // Where the face can differ: the pixels of a wedge whose fill changed, the labels that
    // changed as they were and as they are.
    CanvasTiles parts(canvas);
    struct MovedLabel {
        size_t wedge;
        QRect area;
        std::optional<LabelPictures::Key> key;
    };
    std::vector<MovedLabel> movedLabels;
    for (size_t i : changed) {
        const DialWedge& before = shown.wedges[i];
        const DialWedge& now = face.wedges[i];
        // Markers are drawn in the foreground colour and without a label, so a new fill or text
        // does not show.
        if (!now.drawable || now.isMarker())
            continue; // draws nothing either way
        if (before.fill != now.fill) {
            if (mask.size() != canvas)
                mask = QImage(canvas, QImage::Format_Alpha8);
            const QRect bounds = ClockFacePainter::sectorBounds(face, now);
            QPainter filler(&mask);
            // The mask is new, with undefined pixels, or still holds an earlier wedge. Source mode
            // overwrites these with transparent, where the default blending would leave them as
            // they are.
            filler.setCompositionMode(QPainter::CompositionMode_Source);
            filler.fillRect(bounds, Qt::transparent);
            // Unsmoothed, as paintWedges fills, so that the mask covers the same pixels.
            filler.setRenderHint(QPainter::Antialiasing, false);
            filler.fillPath(ClockFacePainter::sector(face, now), Qt::black);
            filler.end();
            parts.addPixels(mask, bounds);
        }
        if (face.showLabels && (before.text != now.text || before.textColor != now.textColor)) {
            std::optional<LabelPictures::Key> key;
            // Both places count: the old label has to vanish and the new one to appear.
            const std::optional<QRect> was = facePainter.addLabelArea(before, canvas, parts);
            const std::optional<QRect> is = facePainter.addLabelArea(now, canvas, parts, &key);
            if (!was || !is)
                return false;
            movedLabels.push_back({i, *is, std::move(key)});
        }
    }
    // Brought up to date before the paint below, which is handed these records along with the new
    // face.
    if (landedLabels.cover(face.wedges.size())) {
        for (MovedLabel& moved : movedLabels) {
            landedLabels.areas[moved.wedge] = moved.area;
            landedLabels.keys[moved.wedge] = std::move(moved.key);
        }
    }
    // Happens when only markers or undrawable wedges changed; the picture already fits, though
    // lastDrawn still reports Parts.
    if (parts.isEmpty())
        return true;

    // Only the marked tiles are copied from the scratch picture, and they lie within these
    // bounds: the background elsewhere would never be seen.
    ClockFacePainter::paintBackground(painter, parts.bounds(), dark);
    facePainter.paint(face, canvas, parts, landedLabels);
    // Ended first, so that drawing on the scratch picture is finished before it is read.
    painter.end();
    parts.copy(scratch, image);
    return true;
}
