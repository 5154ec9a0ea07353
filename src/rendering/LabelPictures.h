#pragma once

#include <QCache>
#include <QImage>
#include <QPoint>
#include <QRgba64>
#include <QString>
#include <QtGlobal>
#include <vector>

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
        int width = 0; // width of the label picture before it is turned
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
        void drawAt(QPainter& g, QPoint centre) const;
        qint64 bytes() const;

    private:
        struct Strip {
            QPoint offset;
            QImage image;
        };
        std::vector<Strip> strips;
    };

    explicit LabelPictures(qint64 capacityBytes = DefaultCapacityBytes);

    // The one store the canvas uses.
    static LabelPictures& shared();

    const Picture* find(const Key& key) const;
    // Keeps the picture unless it alone would take a large part of the store.
    const Picture* insert(const Key& key, Picture picture);
    void clear();

    qint64 capacityBytes() const { return capacityKiB * 1024; }
    qint64 usedBytes() const { return pictures.totalCost() * 1024LL; }
    int count() const { return pictures.count(); }

private:
    qint64 capacityKiB;
    mutable QCache<Key, Picture> pictures;
};

size_t qHash(const LabelPictures::Key& key, size_t seed = 0) noexcept;
