#pragma once

#include "rendering/ClockFace.h"
#include "rendering/ClockFacePainter.h"
#include "rendering/LabelPictures.h"

#include <QLineF>
#include <QRect>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QImage;
class QPainter;
class SectorOutlines;

// The wedges of a face (fills and finished labels) painted onto a picture a tile at a time,
// the tiles side by side on the application's helper threads. Each tile draws what reaches it,
// in the order of a whole paint, under a clip of its own; an unsmoothed fill or a finished
// label clipped to a rectangle comes out the same within it, so the picture is the one the
// wedges painted in one go give, pixel for pixel. (A smoothed line does not: cut by a clip it
// starts elsewhere, and its pixels come out a step apart. Lines over the wedges are drawn whole
// on the calling thread instead, each as soon as the tiles it crosses are painted.)
class WedgeTiles {
public:
    // Below this many wedges the helpers cost more to wake than they save; with fewer than
    // two threads the tiles only add work.
    static constexpr size_t WorthSplittingFrom = 200;
    static bool worthSplitting(size_t wedges) {
        return wedges >= WorthSplittingFrom && threads() >= 2;
    }

    // `labels` holds each wedge's finished label, or null where it shows none; the pictures
    // must stay where they are until the paint is done.
    WedgeTiles(const ClockFace& face, std::vector<const LabelPictures::Picture*> labels);
    ~WedgeTiles();

    // Lines drawn over the wedges, in order, by `draw` on the calling thread, each as soon as
    // every tile within `reach` of it is painted (and while other tiles are being painted).
    struct LinesOver {
        const std::vector<QLineF>& lines;
        double reach;
        std::function<void(const QLineF* lines, int count)> draw;
    };

    // Paints within `clip` onto `picture`, a picture of 32-bit pixels nothing else paints while
    // this runs but `over.draw`, then the lines over them.
    void paint(QImage& picture, const QRect& clip, const LinesOver& over) const;

    // Tiles over the area painted: square cells, one of them centred on the face and cut in
    // pieces about the centre.
    class Grid {
    public:
        Grid(const ClockFace& face, const QRect& area, int threads);
        const std::vector<QRect>& tiles() const { return all; }
        // The tiles of the cell that holds the face's centre.
        const std::vector<int>& centreTiles() const { return aboutCentre; }
        // The tiles that hold any point within `reach` of the line (and perhaps a few more).
        std::vector<int> tilesNear(const QLineF& line, double reach) const;

    private:
        int side = 0;
        int left = 0, top = 0, columns = 0, rows = 0;
        std::vector<QRect> all;
        std::vector<std::vector<int>> cellTiles; // the tiles of each cell
        std::vector<int> aboutCentre;
    };

private:
    static int threads(); // the helper threads there are

    // Where a wedge's fill can touch: within its box and, for a thin wedge, near its middle
    // line.
    struct Reach {
        QRect box;
        std::optional<ClockFacePainter::ThinSector> thin;
    };
    bool fillReaches(size_t wedge, const QRect& tile) const;
    // `target` is the picture `painter` paints on.
    void paintTile(QPainter& painter, QImage& target, const QRect& tile) const;

    const ClockFace& face;
    std::vector<const LabelPictures::Picture*> labels;
    std::vector<Reach> fills;       // of the wedges that are filled
    std::vector<QRect> labelBounds; // of the labels shown
    std::unique_ptr<SectorOutlines> outlines;
};
