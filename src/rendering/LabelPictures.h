#pragma once

#include <QCache>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgba64>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

class QColor;
class QPainter;

// How a label is drawn: its text set at full size into a picture (baseline 25 of 30), which is
// then turned about its centre and shown at half size.
namespace LabelDrawing {

constexpr int TextSize = 30;

// "Arial" at the label size.
QFont font();
// The text in `color` on a clear picture `width` pixels wide. On a screen of more than two
// pixels a point the picture has more pixels, so that the label stays sharp.
QImage textPicture(const QString& text, int width, const QColor& color, const QFont& font,
                   qreal pixelRatio);
// Draws the text picture turned by `turn` degrees (anticlockwise) about the painter's origin,
// at half size.
void drawTurned(QPainter& target, const QImage& picture, double turn);

} // namespace LabelDrawing

// Labels as they land on the face, kept between paints: a label set into its picture, turned and
// halved costs many times more than drawing the finished result, and a repaint draws the same
// labels again. One store, bounded in memory; the least recently drawn labels go first, and
// once it holds more than a few faces' worth, the labels the last paint did not draw.
class LabelPictures {
public:
    // Room for ten thousand black labels of a few dozen characters.
    static constexpr qint64 DefaultCapacityBytes = 192LL * 1024 * 1024;
    // What faces of a few hundred segments take, at one or two pixels a point.
    static constexpr qint64 DefaultSlackBytes = 32LL * 1024 * 1024;

    // What makes one label differ from another.
    struct Key {
        QString text;
        QFont font;
        QRgba64 color;
        double turn = 0.0; // degrees, anticlockwise
        qreal pixelRatio = 1.0;

        bool operator==(const Key&) const = default;
    };

    // A finished label: the text picture turned and halved onto a clear picture of its own, at
    // the screen's pixels. A black label keeps only its coverage, a quarter of the memory, which
    // draws as the same black pixels.
    struct Picture {
        QImage turned;
        QPoint offset;     // where its top-left corner lies seen from the label's centre, in pixels
        int textWidth = 0; // the text's full width in the label font
        int width = 0;     // the text picture's width: the text's, cut to the limit it was made for
        quint64 paint = 0; // the paint that last drew it

        // The rectangle the turned picture covers, in points.
        QRect frame(QPoint centre) const;
        qint64 bytes() const { return turned.sizeInBytes(); }
    };

    explicit LabelPictures(qint64 capacityBytes = DefaultCapacityBytes,
                           qint64 slackBytes = DefaultSlackBytes);

    // The one store the canvas uses.
    static LabelPictures& shared();

    // The label of `key`, its text picture no wider than `widthLimit`; made when it is not kept
    // yet. Valid until the next call.
    const Picture& finished(const Key& key, int widthLimit);
    // Draws a label `finished` gave, centred on `centre`.
    void draw(QPainter& g, const Picture& label, QPoint centre);
    // A paint of the face is done. Labels it did not draw belong to faces no longer shown (the
    // clock was edited, or another opened): beyond the slack they go, so that editing a clock
    // for long does not fill the whole store.
    void paintEnded();

    void clear();
    qint64 usedBytes() const { return pictures.totalCost() * 1024LL; }
    int count() const { return pictures.count(); }
    // How many labels this store has made.
    qint64 made() const { return madeCount; }

private:
    // The label made, and its pixels of 32 bits as they were made (a black label is kept as its
    // coverage only).
    static Picture make(const Key& key, int widthLimit, QImage& pixels);
    // The label's pixels of 32 bits: Qt blends a picture of coverage ten times slower.
    const QImage& pixelsOf(const Picture& label);

    qint64 capacityKiB;
    qint64 slackKiB;
    QCache<Key, Picture> pictures;
    quint64 paint = 1;             // the paint under way
    std::optional<Picture> unkept; // the last label too large to keep
    qint64 madeCount = 0;
    // The label made last, drawn from the pixels it was made from.
    const Picture* lastMade = nullptr;
    QImage lastMadePixels;
    // A black label's pixels, made again from its coverage into memory kept for the next one.
    std::vector<quint32> blackPixels;
    QImage black;
};

size_t qHash(const LabelPictures::Key& key, size_t seed = 0) noexcept;
