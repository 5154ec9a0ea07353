#pragma once

#include "rendering/ClockFace.h"
#include "rendering/Directions.h"
#include "rendering/LabelPictures.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QLineF>
#include <memory>
#include <optional>
#include <vector>

class CanvasTiles;
class QPainter;
class QPainterPath;

// Draws a laid-out clock face onto any painter: the window's canvas or a picture.
// Text sizes are pixel sizes, so the face looks the same on every screen.
class ClockFacePainter {
public:
    static inline const QColor LightBackground{0xFF, 0xFF, 0xFF};
    static inline const QColor DarkBackground{0x42, 0x42, 0x42};
    static constexpr int LabelTextSize = LabelDrawing::TextSize; // set at this size, shown at half
    static constexpr int NumberTextSize = 10;                    // minute numbers

    // Finished labels are kept in `labels` between paints; without it every label is set,
    // turned and halved afresh. Either way the face looks the same, pixel for pixel.
    ClockFacePainter(QPainter& painter, bool dark,
                     LabelPictures* labels = &LabelPictures::shared());

    // Fills the canvas, or a part of it, with the look's background.
    static void paintBackground(QPainter& painter, QSize canvas, bool dark);
    static void paintBackground(QPainter& painter, const QRect& part, bool dark);

    void paint(const ClockFace& face, QSize canvas);
    // Whether the wedges of a large clock may be painted in tiles side by side on the helper
    // threads (the picture is the same either way).
    void setSideBySide(bool allowed) { sideBySide = allowed; }
    // Where each wedge's label landed, an empty rectangle where it drew none, and the key of
    // its finished label (none where it drew none).
    struct LandedLabels {
        std::vector<QRect> areas;
        std::vector<std::optional<LabelPictures::Key>> keys;
        // Whether they tell of every one of so many wedges.
        bool cover(size_t wedges) const { return areas.size() == wedges && keys.size() == wedges; }
    };
    // Draws, in the order of a whole paint, only what reaches the tiles of `only`: on a
    // picture that holds just the background, those tiles come out as a whole paint leaves
    // them, pixel for pixel. `known`, when given, holds where each wedge's label lands and its
    // key (as takeLandedLabels() and addLabelArea() give them): a label away from the tiles is
    // then passed over without being looked up, and one that reaches them is not worked out
    // again.
    void paint(const ClockFace& face, QSize canvas, const CanvasTiles& only,
               const LandedLabels& known = {});
    // Hands over where each wedge's label landed in the last whole paint; nothing unless that
    // paint copied finished labels.
    LandedLabels takeLandedLabels() { return std::move(landed); }

    // Marks where the kept picture of a wedge's label lands (making it when it is not kept
    // yet) and gives the rectangle around it, empty when the wedge draws no label; nothing
    // when the label cannot be kept, so that its place is not known. `key`, when given, gets
    // the label's key.
    std::optional<QRect> addLabelArea(const DialWedge& wedge, QSize canvas, CanvasTiles& area,
                                      std::optional<LabelPictures::Key>* key = nullptr);
    // The wedge's fill as it is drawn.
    static QPainterPath sector(const ClockFace& face, const DialWedge& wedge);
    // The same, into a path that keeps its memory from one wedge to the next: painters side
    // by side that each make and drop a path for every fill wait on the allocator's locks.
    static void sector(const ClockFace& face, const DialWedge& wedge, QPainterPath& into);
    // A box holding every pixel the wedge's fill can touch.
    static QRect sectorBounds(const ClockFace& face, const DialWedge& wedge);
    // A thin wedge's fill lies within `margin` of its middle line.
    struct ThinSector {
        QLineF middle;
        double margin = 0.0;
    };
    // That line and margin for a thin wedge; nothing for a wide one.
    static std::optional<ThinSector> thinSector(const ClockFace& face, const DialWedge& wedge);
    // Whether the wedge's fill can touch any of the tiles.
    static bool sectorReaches(const ClockFace& face, const DialWedge& wedge,
                              const CanvasTiles& tiles);

    // One label rotated about its centre (x, y); angle in degrees, anticlockwise.
    // Labels on the left half are turned half a turn so that they never read upside down.
    // The label picture is never wider than maxWidth pixels: what lies beyond is cut off.
    void drawRotatedText(int x, int y, double angle, const QString& text, const QColor& color,
                         int maxWidth);
    // The same for a label whose key is known.
    void drawLabel(const LabelPictures::Key& key, QPoint centre);

    // The widest label picture drawn on a canvas. Shown at half size about a centre on the
    // canvas, a picture four diagonals wide already reaches past every edge, so the bound
    // only ever cuts what could not be seen; it keeps a runaway text from costing memory.
    static int labelWidthLimit(QSize canvas);

private:
    void paintWedges(const ClockFace& face, QSize canvas);
    void paintWedgesInOrder(const ClockFace& face, QSize canvas);
    // False, having painted nothing, where the wedges cannot be painted side by side.
    bool paintWedgesSideBySide(const ClockFace& face, QSize canvas);
    // Whether the store is likely to let labels of the face go while they are made: then one at
    // a time, each drawn as it is made, is the cheaper way.
    bool storeTooSmallFor(const ClockFace& face) const;
    // The finished label of every wedge, made where it is not kept yet; empty when the store
    // cannot hold them all at once.
    std::vector<const LabelPictures::Picture*> keptLabels(const ClockFace& face, int maxWidth);
    // The 12 o'clock line and one divider closing every segment, markers included, smoothed.
    void paintDividers(const ClockFace& face);
    // Those lines, in the order they are drawn (with `only`, the ones that reach its tiles).
    std::vector<QLineF> dividers(const ClockFace& face) const;
    // Whether the arc of angles between `from` and `to` (seen from the centre) meets the
    // directions in which the parts a paint of `only` draws again lie.
    bool inOnlyDirections(double from, double to) const;
    // Whether a paint of `only` draws again only pixels inside the circle, only pixels
    // outside it, or no pixel within `reach` of it.
    bool onlyWithinCircle(QPointF centre, double radius) const;
    bool onlyBeyondCircle(QPointF centre, double radius) const;
    bool onlyMissesRing(QPointF centre, double radius, double reach) const;
    void paintOutlines(const ClockFace& face);
    void paintOverrun(const ClockFace& face);
    void paintMarkers(const ClockFace& face);
    void paintMarks(const ClockFace& face);

    // Labels are made in batches of this many wedges, this many batches ahead of the wedges
    // being drawn: enough to keep the helpers busy, few enough to stay well within the store.
    static constexpr size_t LabelBatch = 256;
    static constexpr size_t BatchesAhead = 4;
    // The labels of the wedges from `first` on, a batch of them, being made.
    struct LabelsAhead {
        size_t first = 0;
        std::vector<std::optional<LabelPictures::Key>> keys; // one for each wedge of the batch
        std::unique_ptr<LabelPictures::Making> making;
    };
    LabelsAhead startLabels(const ClockFace& face, size_t first, int maxWidth);
    // Waits for the batch's labels, keeps them and completes the keys measured with them.
    void keepLabels(const ClockFace& face, LabelsAhead& batch, int maxWidth);
    // Copies the kept label, keeping it first when it is not kept yet; gives where it landed.
    QRect drawKeptLabel(const LabelPictures::Key& key, QPoint centre);
    void drawFinishedLabel(const LabelPictures::Picture& label, QPoint centre);
    // Whether the canvas holds the picture the label was turned onto: only then does a copy of
    // it land as the label turned onto the face does. One the canvas cuts is drawn turned.
    static bool fitsCanvas(const LabelPictures::Picture& label, QPoint centre, QSize canvas);
    // The label set in `color` and turned onto the face, as a paint without kept labels draws
    // every label.
    void drawTurnedLabel(const LabelPictures::Key& key, const QColor& color, QPoint centre);
    // The picture painted on, when it has 32-bit pixels painted as they are, under no clip but
    // the one this paint set (and copied labels land exactly); otherwise null.
    QImage* pictureUnderCanvasClip() const;
    // Later: a text whose width is not remembered yet is left for the helpers that make the
    // label to measure (its key's width is Unmeasured until then).
    enum class Measuring { Now, Later };
    std::optional<LabelPictures::Key> labelKey(double angle, const QString& text,
                                               const QColor& color, int maxWidth,
                                               Measuring measuring = Measuring::Now) const;

    QPainter& g;
    LabelPictures* labels;
    const CanvasTiles* only = nullptr;         // while a paint draws only what reaches these tiles
    const LandedLabels* knownLabels = nullptr; // with `only`, when given
    std::optional<Directions> onlyDirections;  // where `only` lies, seen from the centre
    LandedLabels landed;                       // by the last whole paint
    // While a paint of `only` draws the wedges on a picture it may blend black label strips
    // into directly: that picture, and the rectangle it is clipped to.
    QImage* blendTarget = nullptr;
    QRect blendWithin;
    QRect canvasClip;    // the clip a paint set itself, while it is the only one
    QSize paintedCanvas; // the canvas of the paint under way
    bool sideBySide = true;
    QColor foreground;
    QFont labelFont;
    QFontMetricsF labelMetrics;
    QFont numberFont;
    QFont boldNumberFont;
};
