#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <unordered_map>
#include <vector>

class QColor;
class QPainter;

// How a label is drawn: its text set at full size into a strip (baseline 25 of 30), which is
// then turned about its centre and shown at half size.
namespace LabelDrawing {

constexpr int TextSize = 30;

// "Arial" at the label size.
QFont font();
// How much of each pixel the text covers, one byte a pixel, on a clear strip `width` points
// wide, with a clear pixel around it. On a screen of more than two pixels a point the strip has
// more pixels, so that the label stays sharp; shown at half size, one pixel a point is all a
// screen of two shows.
QImage textCoverage(const QString& text, int width, const QFont& font, qreal pixelRatio);
// The rectangle, in points, that a strip `width` points wide covers turned by `turn` degrees
// about `centre` and shown at half size.
QRect turnedFrame(QPoint centre, double turn, int width);

// A label as it lands on a screen: how much of each pixel it covers, one byte a pixel, row by
// row and in each row only from its first to its last touched pixel, so that a slanted label
// costs no more than a level one.
struct TurnedCoverage {
    struct Row {
        int first = 0; // column, in the screen's pixels from the label's centre
        int count = 0; // of its pixels, whose coverage follows the rows' before it
    };
    int top = 0; // the first row, in the screen's pixels from the label's centre
    std::vector<Row> rows;
    std::vector<uchar> coverage;

    qint64 bytes() const {
        return qint64(rows.size() * sizeof(Row) + coverage.size() + sizeof(TurnedCoverage));
    }
};

// The strip turned by `turn` degrees (anticlockwise) about its centre and shown at half size, on
// a screen of `pixelRatio` pixels a point. Only its pixels within `clip` (in the screen's pixels
// from the centre; all of them when null) are kept, each as it is without the clip.
TurnedCoverage turned(const QImage& strip, double turn, qreal pixelRatio, const QRect& clip = {});
// The part of a screen, in points, that a label centred at `centre` is drawn on, in the pixels
// of its coverage; null for the whole of it.
QRect coverageClip(const QRect& visible, QPoint centre, qreal pixelRatio);

// Draws turned labels in a colour, a band of rows at a time, in memory kept from one label to
// the next that is only as large as the band.
class TurnedDrawing {
public:
    // Only what lies within `visible` (in points; all of it when null) is drawn.
    void draw(QPainter& target, const TurnedCoverage& label, const QColor& color, QPoint centre,
              const QRect& visible = {});

private:
    std::vector<quint32> pixels;
};

} // namespace LabelDrawing

// Labels kept between paints: setting a text and turning it costs many times more than drawing
// the result, and a repaint draws the same labels again. A label is kept as the coverage of its
// own pixels, one byte each, so that it costs the same in any colour and at any angle. One
// store, bounded in memory; after each paint it holds only the labels that paint drew. A paint
// never lets go of a label it drew itself to keep another: when it has no room left but what
// its own labels take, what it makes next is drawn and not kept, so that the next paint of the
// same face finds again all it kept and makes only what did not fit.
class LabelPictures {
public:
    // Room for ten thousand labels of a few dozen characters.
    static constexpr qint64 DefaultCapacityBytes = 192LL * 1024 * 1024;

    // What makes one label's coverage differ from another's.
    struct Key {
        QString text;
        QFont font;
        double turn = 0.0; // degrees, anticlockwise
        qreal pixelRatio = 1.0;

        bool operator==(const Key&) const = default;
    };

    struct Picture {
        LabelDrawing::TurnedCoverage label;
        int textWidth = 0; // the text's full width in the label font
        int width = 0;     // the strip's width: the text's, cut to the limit it was made for
        QRect clip;        // the part of the label kept (see LabelDrawing::turned); null: all

        qint64 bytes() const { return label.bytes(); }
        // Whether it holds all a drawing within `wanted` needs (null: the whole label).
        bool covers(const QRect& wanted) const {
            return clip.isNull() || (!wanted.isNull() && clip.contains(wanted));
        }
    };

    explicit LabelPictures(qint64 capacityBytes = DefaultCapacityBytes);

    // The one store the canvas uses.
    static LabelPictures& shared();

    // The label of `key` with its strip no wider than `widthLimit`, when it is kept. Looking
    // does not count as drawing it.
    const Picture* kept(const Key& key, int widthLimit) const;
    // The label of `key` with a strip `width` wide (the text's width `textWidth`, cut to the
    // limit), holding at least what lands within `clip` (see LabelDrawing::turned), counted as
    // drawn by the paint under way: the kept one, or else one made now and kept when there is
    // room for it. Valid until the next call.
    const Picture& drawn(const Key& key, int textWidth, int width, const QRect& clip = {});
    // A paint of the face is done: labels it did not draw belong to faces no longer shown (the
    // clock was edited, or another opened), and go.
    void paintEnded();

    void clear();
    qint64 usedBytes() const { return used; }
    int count() const { return static_cast<int>(pictures.size()); }
    // How many labels this store has made.
    qint64 made() const { return madeCount; }
    // Drawing kept from one paint to the next.
    LabelDrawing::TurnedDrawing& drawing() { return turnedDrawing; }

private:
    struct KeyHash {
        size_t operator()(const Key& key) const noexcept;
    };
    struct Kept {
        Picture picture;
        quint64 paint = 0; // the paint that last drew it
    };
    using Store = std::unordered_map<Key, Kept, KeyHash>;

    void countAsDrawn(Store::iterator kept);
    void letGo(Store::iterator kept);
    // Lets go of the label of `key` unless the paint under way has drawn it.
    void letGoUnlessDrawnNow(const Key& key);
    // Lets go of labels the paint before drew and this one has not (yet), least recently drawn
    // first, until `bytes` more fit; false when even all of them leave too little room.
    bool makeRoom(qint64 bytes);
    const Picture& make(const Key& key, int textWidth, int width, const QRect& clip);

    qint64 capacity;
    Store pictures;
    qint64 used = 0;
    quint64 paint = 1;               // the paint under way
    std::vector<Key> drawnThisPaint; // in the order this paint drew them
    std::vector<Key> drawnBefore;    // in the order the paint before drew them
    size_t notYetLetGo = 0;          // the first of `drawnBefore` makeRoom() has not passed
    std::optional<Picture> unkept;   // the last label made and not kept
    qint64 madeCount = 0;
    LabelDrawing::TurnedDrawing turnedDrawing;
};
