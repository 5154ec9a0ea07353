#pragma once

#include <QSize>
#include <QString>
#include <QtGlobal>
#include <array>
#include <vector>

class ClockState;

// Everything the clock face is drawn from, as the open clock holds it. Two paints from equal
// inputs give the same face, pixel for pixel, so a change that leaves them equal (a note, an
// annotation, the clock's name, start times that came out as they were) needs no new paint.
class FaceInputs {
public:
    static FaceInputs of(const ClockState& clock, QSize canvas, qreal pixelRatio, bool dark);

    bool operator==(const FaceInputs&) const = default;

private:
    // Per row, the cells the face reads: seconds, fill, description, text colour.
    using RowCells = std::array<QString, 4>;

    qint64 clockLength = 0;
    double runningTime = 0.0;
    QSize canvas;
    qreal pixelRatio = 0.0;
    bool dark = false;
    std::vector<RowCells> rows;
};
