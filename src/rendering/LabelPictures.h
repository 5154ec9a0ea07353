#pragma once

#include <QCache>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QtGlobal>
#include <optional>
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
// wide. On a screen of more than two pixels a point the strip has more pixels, so that the
// label stays sharp; shown at half size, one pixel a point is all a screen of two shows.
QImage textCoverage(const QString& text, int width, const QFont& font, qreal pixelRatio);
// The rectangle, in points, that a strip `width` points wide covers turned by `turn` degrees
// about `centre` and shown at half size.
QRect turnedFrame(QPoint centre, double turn, int width);

// Draws strips of coverage in a colour, turned about the painter's origin at half size. The
// coloured strip is made in memory kept from one label to the next, only as large as the
// label being drawn.
class TurnedDrawing {
public:
    void draw(QPainter& target, const QImage& coverage, const QColor& color, double turn);

private:
    std::vector<quint32> pixels;
};

} // namespace LabelDrawing

// Labels kept between paints: setting a text costs many times more than drawing it, and a
// repaint draws the same labels again. Each label is kept as its unturned strip of coverage,
// so one label costs the same in any colour and at any angle, and is turned as it is drawn. One
// store, bounded in memory, least recently drawn first out; after each paint it holds only the
// labels that paint drew.
class LabelPictures {
public:
    // Room for ten thousand labels of a few dozen characters.
    static constexpr qint64 DefaultCapacityBytes = 192LL * 1024 * 1024;

    // What makes one strip differ from another.
    struct Key {
        QString text;
        QFont font;
        qreal pixelRatio = 1.0;

        bool operator==(const Key&) const = default;
    };

    struct Picture {
        QImage coverage;   // the text's strip, one byte a pixel
        int textWidth = 0; // the text's full width in the label font
        int width = 0;     // the strip's width: the text's, cut to the limit it was made for
        quint64 paint = 0; // the paint that last drew it

        qint64 bytes() const { return coverage.sizeInBytes(); }
    };

    explicit LabelPictures(qint64 capacityBytes = DefaultCapacityBytes);

    // The one store the canvas uses.
    static LabelPictures& shared();

    // The label of `key` with its strip no wider than `widthLimit`, when it is kept; counts as
    // drawn by the paint under way.
    const Picture* kept(const Key& key, int widthLimit);
    // The label of `key` made with a strip `width` wide (the text's width, `textWidth`, cut to
    // the limit), and kept. Valid until the next call.
    const Picture& make(const Key& key, int textWidth, int width);
    // A paint of the face is done: labels it did not draw belong to faces no longer shown (the
    // clock was edited, or another opened), and go.
    void paintEnded();

    void clear();
    qint64 usedBytes() const { return pictures.totalCost() * 1024LL; }
    int count() const { return pictures.count(); }
    // How many labels this store has made.
    qint64 made() const { return madeCount; }

private:
    qint64 capacityKiB;
    QCache<Key, Picture> pictures;
    quint64 paint = 1;             // the paint under way
    std::optional<Picture> unkept; // the last label too large to keep
    qint64 madeCount = 0;
};

size_t qHash(const LabelPictures::Key& key, size_t seed = 0) noexcept;
