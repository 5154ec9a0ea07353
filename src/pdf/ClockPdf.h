#pragma once

#include "pdf/PdfCanvas.h"

#include <QString>

class ClockState;
class SegmentTable;

// The PDF document of one export: notes whether any error was met while writing it.
class myPDF : public PdfCanvas {
public:
    bool bInError = false;
    qint64 Event_Error(qint64 code, const QString& message, qint64 type) override;
};

// The one-page PDF of a clock: the ring of wedges with their labels, the minute scale,
// annotation boxes, the logo and the title.
namespace ClockPdf {

// How much time the full ring stands for (T seconds, M minute marks) and by how many
// whole minutes the clock runs over (V).
struct RingScale {
    qint64 T = 3600;
    qint64 M = 60;
    qint64 V = 0;
};
RingScale ringScale(qint64 clockLength, double runningTime);

struct Radii {
    qint64 R1 = 0; // wedges
    qint64 R2 = 0; // outer circle, ticks
    qint64 R3 = 0; // annotation box anchors
};
Radii radii(qint64 side, qint64 orientation, bool boxes);

// Boxes are drawn only when asked for and some segment shows its annotation.
bool wantsBoxes(const SegmentTable& rows, bool withAnnotations);

// The number at minute mark j: the second hour of a two-hour clock reads "1:05".
QString minuteText(qint64 minute, qint64 clockLength);

// The font style passed for a font's style bits; unknown bits keep the previous style.
qint64 styleValue(qint64 fontWeight, qint64 previous);

// Where an annotation box goes around its anchor and where its leader line ends.
struct BoxPlacement {
    double dx = 0, dy = 0; // top-left corner from the anchor
    double ex = 0, ey = 0; // end of the leader line
};
BoxPlacement placeBox(double midAngle, double ax, double ay, double tableWidth, double tableHeight);

// The file name offered for the PDF of a clock: its name, with every path separator replaced
// so that the name cannot steer the save dialog into another folder, and ".pdf".
QString suggestedFileName(const QString& clockName);

// The placed size of a logo: its longer side at most 144 points.
QSizeF logoSize(const QSize& pixels);

// Minute marks laid out at most, whatever the running time: past this many, every k-th
// mark is drawn, spread over the whole ring.
inline constexpr qint64 MaxMarks = 1440;

struct Settings {
    qint64 paperSize = 0;   // 0 US Letter, 1 US Tabloid, 2 A4, 3 A3
    qint64 textRadius = 50; // label start, points from the centre
};

struct Result {
    bool inError = false; // some part could not be drawn as asked (a font, the logo)
    QString fileError;    // why the file could not be written; empty when it was
};

// Writes the clock to `path`, whole or not at all.
Result write(const ClockState& clock, const Settings& settings, bool withAnnotations,
             const QString& path);

} // namespace ClockPdf
