#pragma once

#include <QCache>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgba64>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

class CanvasTiles;
class QPainter;

// Labels as they land on the face, kept between paints: a label set into its picture, turned
// and halved costs far more than copying the finished result, and a repaint draws the same
// labels again. Bounded in memory; the least recently drawn labels go first.
class LabelPictures {
public:
    // Enough for a few thousand labels of a few dozen characters.
    static constexpr qint64 DefaultCapacityBytes = 96LL * 1024 * 1024;

    struct Key {
        QString text;
        int width = 0; // width of the label picture before it is turned, or Unmeasured
        QRgba64 color;
        double turn = 0.0; // degrees, anticlockwise

        bool operator==(const Key& other) const {
            return width == other.width && color == other.color && turn == other.turn &&
                   text == other.text;
        }
    };

    // A finished label, kept as strips of a few rows, each cut to the columns the label
    // touches: a turned label's picture is mostly empty corners, and copying nothing onto
    // the face changes nothing. A black label keeps only its coverage, a quarter of the
    // memory, which the painter turns back into the same black pixels.
    class Picture {
    public:
        // `turned` is the label turned onto a clear picture; `offset` where its top-left
        // corner lies, seen from the label's centre.
        static Picture fromTurnedLabel(const QImage& turned, QPoint offset);
        // Draws the strips; with `only`, just the strips that reach its tiles.
        void drawAt(QPainter& g, QPoint centre, const CanvasTiles* only = nullptr) const;
        // Draws the strips that reach `within`, the rectangle `g` is clipped to on `target`,
        // the picture it paints on. Black strips are blended straight into `target`, pixel for
        // pixel as the painter blends them (through the painter, threads copying such strips
        // side by side wait on each other), and cut to `within` here. With `only`, just the
        // strips that reach its tiles.
        void drawAt(QPainter& g, QImage& target, QPoint centre, const QRect& within,
                    const CanvasTiles* only = nullptr) const;
        // The smallest rectangle that holds every strip.
        QRect bounds(QPoint centre) const;
        // The picture the label was turned onto. Turned onto the face under a clip that holds
        // it, the label gets the pixels the copy has; under a clip that cuts it, the turned
        // picture is cut to the clip first and its pixels can come out a step or two apart.
        QRect frame(QPoint centre) const { return turnedFrame.translated(centre); }
        // Where the strips land.
        std::vector<QRect> areas(QPoint centre) const;
        qint64 bytes() const;

    private:
        struct Strip {
            // Seen from the label's centre.
            QRect area;
            // A black label's strip is its coverage, a byte a pixel, at this place in
            // `coverage`: where each of its lines has anything, then those stretches one after
            // another. Any other label's strip is its image.
            qsizetype coverageStart = 0;
            QImage image;
        };
        std::vector<Strip> strips;
        // The coverage of every strip of a black label, in one block: thousands of labels
        // kept as a picture a strip, or as boxes around their turned lines, took far more
        // memory, and every page of it is new memory the first time a large clock is painted.
        std::vector<uchar> coverage;
        // Every strip of a black label has coverage.
        bool black() const { return !coverage.empty(); }
        QRect extent;      // every strip's area together
        QRect turnedFrame; // seen from the label's centre
    };

    explicit LabelPictures(qint64 capacityBytes = DefaultCapacityBytes);

    // The one store the canvas uses.
    static LabelPictures& shared();

    const Picture* find(const Key& key) const;
    // Keeps the picture unless it alone would take a large part of the store.
    const Picture* insert(const Key& key, const Picture& picture);
    const Picture* insert(const Key& key, Picture&& picture);
    // Labels being made on the application's helper threads while this thread goes on.
    // Letting go of one waits for its helpers and keeps nothing.
    class Making {
    public:
        struct Shared;
        Making(std::shared_ptr<Shared> work, int workers);
        ~Making();
        Making(const Making&) = delete;
        Making& operator=(const Making&) = delete;

    private:
        friend class LabelPictures;
        std::shared_ptr<Shared> work;
        int workers = 0; // helpers not waited for yet
    };

    // A key whose text is not measured yet: its width is found (and cut to `widthLimit`)
    // where the label is made.
    static constexpr int Unmeasured = -1;

    // Starts making the labels of `keys` not kept yet, several at a time; none when there
    // are too few to be worth the helpers. Each comes out as it would made one by one on
    // this thread, unmeasured texts measured in the label font and cut to `widthLimit`.
    std::unique_ptr<Making> startMaking(const std::vector<Key>& keys, int widthLimit);
    // Makes on this thread the labels no helper has taken yet, waits for the rest and keeps
    // them, with the widths of the texts measured for them.
    void keep(std::unique_ptr<Making> making);
    void clear();

    // The width of `text` set in `metrics` (the label font), remembered: measuring a text
    // costs as much as copying its finished label.
    int textWidth(const QString& text, const QFontMetricsF& metrics);
    // The remembered width of `text`, or Unmeasured.
    int knownTextWidth(const QString& text) const;

    qint64 capacityBytes() const { return capacityKiB * 1024; }
    qint64 usedBytes() const { return pictures.totalCost() * 1024LL; }
    int count() const { return pictures.count(); }

private:
    void rememberTextWidth(const QString& text, int width);

    qint64 capacityKiB;
    mutable QCache<Key, Picture> pictures;
    QHash<QString, int> widths;
};

size_t qHash(const LabelPictures::Key& key, size_t seed = 0) noexcept;

// How a label is drawn: its text set at full size into a picture (baseline 25 of 30), which
// is then turned about its centre and shown at half size. Safe on any thread.
namespace LabelDrawing {

constexpr int TextSize = 30;

// "Arial" at the label size; a new font each time, since one font is not shared by threads.
QFont font();
// The text in `color` on a clear picture `width` pixels wide.
QImage textPicture(const QString& text, int width, const QColor& color, const QFont& font);
// Draws the text picture turned by `turn` degrees about the painter's origin, at half size.
void drawTurned(QPainter& target, const QImage& picture, double turn);
// The label of `key` turned onto a clear picture of its own, as it is kept.
LabelPictures::Picture finished(const LabelPictures::Key& key);

} // namespace LabelDrawing
