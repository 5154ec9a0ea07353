#pragma once

#include "rendering/ClockFace.h"
#include "rendering/ClockFacePainter.h"
#include "rendering/LabelPictures.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <vector>

// The finished face of a large clock, kept between paints. When only the colours or the
// descriptions of a few wedges changed since the last paint, just the parts those wedges
// cover are drawn again, with everything a whole paint draws there and in the same order,
// and the rest of the face is kept: the picture is the one a whole paint gives, pixel for
// pixel, at a fraction of the cost.
class FaceImage {
public:
    // Below this many wedges a whole paint is quick, and the kept pictures not worth their memory.
    static constexpr size_t WorthKeepingFrom = 500;
    // More changed wedges than this are drawn by a whole paint.
    static constexpr size_t MostChangedWedges = 16;

    enum class Drawn { Kept, Parts, Whole };

    explicit FaceImage(LabelPictures* labels = &LabelPictures::shared());

    // The face drawn on its background into a picture of `format` (32 bits a pixel, one
    // pixel a point).
    const QImage& paint(const ClockFace& face, QSize canvas, bool dark, QImage::Format format);
    // How the last paint came about.
    Drawn lastDrawn() const { return drawn; }
    // Lets go of the kept pictures.
    void clear();

private:
    bool paintParts(const ClockFace& face, QSize canvas, bool dark);

    LabelPictures* labels;
    QImage image;   // the face as last painted
    QImage scratch; // the parts drawn again, on their background
    QImage mask;    // the pixels a wedge's fill covers
    ClockFace shown;
    ClockFacePainter::LandedLabels landedLabels; // each wedge's label: where, and its key
    bool shownDark = false;
    Drawn drawn = Drawn::Whole;
};
