/*
 * Draws one clock on a single page and saves it through a PDF canvas. write() sets paper and
 * orientation first, because the page size read back from the canvas gives the centre and the
 * radii; the logo, the face and the title follow, and closing the file comes last. Two angle
 * conventions meet here: wedges, labels and boxes use degrees counted counterclockwise from three
 * o'clock, with sines subtracted because y grows downwards, while the minute marks count clockwise
 * with sines added. The canvas keeps its colours, line width, font and path between calls, so the
 * order of the drawing steps matters.
 */
#include "pdf/ClockPdf.h"

#include "document/ClockState.h"
#include "document/TextForms.h"

#include <QBuffer>
#include <QImage>
#include <QtMath>
#include <cmath>
#include <vector>

// The canvas reports its failures through this call. The code and message are dropped and only the
// flag stays, so an unavailable font, an unreadable logo and a file that cannot be written all end
// up as bInError.
qint64 myPDF::Event_Error(qint64, const QString&, qint64) {
    bInError = true;
    return 0;
}

namespace ClockPdf {

namespace {
using TextForms::toInt64;

constexpr double LogoMargin = 48;
constexpr double LogoMaxSide = 144;
constexpr qint64 TwoHours = 7200;
constexpr qint64 OneHour = 3600;

double cosDeg(double degrees) {
    return std::cos(qDegreesToRadians(degrees));
}
double sinDeg(double degrees) {
    return std::sin(qDegreesToRadians(degrees));
}

// The radius factors are kept in single precision, as the page has always been laid out.
qint64 scaled(qint64 side, float factor) {
    return toInt64(static_cast<double>(side) * static_cast<double>(factor));
}

QColor libraryColor(const QString& text) {
    const QColor c = TextForms::colorFromText(text);
    return PdfCanvas::RGB(c.red(), c.green(), c.blue());
}

// Draw every k-th of this many minute marks. Past the bound k is even, so that the thinned
// scale keeps to the even minutes as the full one does.
qint64 markStep(qint64 marks) {
    if (marks <= MaxMarks)
        return 1;
    // Rounds the division up, then the step up to an even number: 3000 marks give 2 and a
    // remainder, so 3, then 4, which leaves 750 marks.
    const qint64 step = marks / MaxMarks + (marks % MaxMarks != 0 ? 1 : 0);
    return step + step % 2;
}

// One export's drawing of the clock face on the page.
class FacePainter {
public:
    // The canvas, the clock and the settings are held by reference and must outlive the painter;
    // write() uses it as a temporary within one statement.
    FacePainter(myPDF& pdf, const ClockState& clock, const Settings& settings, bool boxes,
                double cx, double cy, const Radii& r)
        : pdf(pdf), clock(clock), settings(settings), boxes(boxes), cx(cx), cy(cy), r(r) {}

    // Wedges go down first, in row order, clockwise from the top. The lines of segments without
    // length, the overrun arc, the circles and the minute marks come after the loop, so that no
    // wedge covers them.
    void draw(const RingScale& scale) {
        const QColor black = PdfCanvas::RGB(0, 0, 0);
        std::vector<double> markers;
        double s = 0;
        const SegmentTable& rows = clock.rows();
        for (int i = 0; i < rows.count(); ++i) {
            const SegmentRow& row = rows.row(i);
            const double w = TextForms::readDecimal(row[SegmentRow::Seconds]) *
                             (360.0 / static_cast<double>(scale.T));
            const double e = s + w;
            // Turns clockwise-from-the-top into the canvas's counterclockwise degrees. With T =
            // 3600, a first segment of 900 seconds has s = 0 and e = 90, so a1 = 450, a2 = 360 and
            // m = 405, which is brought back to 45, the middle of the upper right quarter.
            const double a1 = (360 - s) + 90;
            const double a2 = (360 - e) + 90;
            double m = a2 - (a2 - a1) / 2;
            if (m > 360)
                m -= 360;
            // A segment without length gets neither wedge nor label; its angle is kept for a line
            // drawn later, and it may still have a box.
            if (a1 == a2) {
                markers.push_back(a1);
            } else {
                // Set again for every wedge, because label() leaves its text colour behind as the
                // fill colour.
                pdf.SetFillColor(libraryColor(row[SegmentRow::Color]));
                // Starting at the centre makes the arc join it with a straight side; ClosePath
                // adds the other side, then fills and outlines the wedge.
                pdf.MoveTo(cx, cy);
                pdf.DrawArc(cx, cy, r.R1, a2, a1);
                pdf.ClosePath();
                label(row, m);
            }
            if (boxes && TextForms::isFlagSet(row[SegmentRow::ShowAnnotation]))
                box(row[SegmentRow::Annotation], m);
            s = s + w;
        }

        if (!markers.empty()) {
            pdf.SetStrokeColor(black);
            // The width is saved and put back, because the circles are stroked with whatever width
            // is current.
            const double width = pdf.GetLineWidth();
            pdf.SetLineWidth(4);
            for (double a : markers) {
                pdf.MoveTo(cx, cy);
                pdf.LineTo(cx + r.R1 * cosDeg(a), cy - r.R1 * sinDeg(a));
                pdf.StrokePath();
            }
            pdf.SetLineWidth(width);
        }

        if (scale.V > 0) {
            const double rm = toInt64(r.R1 + (r.R2 - r.R1) / 2.0);
            const double width = pdf.GetLineWidth();
            pdf.SetFillColor(black);
            pdf.SetStrokeColor(PdfCanvas::RGB(255, 0, 0));
            pdf.SetLineWidth(8);
            // Marks the overrun as the last part of the ring, reaching back counterclockwise from
            // the top. For 4500 seconds on a one-hour clock, V = 15 and M = 75, so the arc covers
            // 72 degrees, from 90 to 162.
            pdf.DrawArc(cx, cy, rm, 90, 90 + (static_cast<double>(scale.V) / scale.M) * 360);
            pdf.StrokePath();
            pdf.SetLineWidth(width);
        }

        pdf.SetStrokeColor(black);
        pdf.DrawCircle(cx, cy, r.R1);
        pdf.DrawCircle(cx, cy, r.R2);

        minuteScale(scale);
    }

private:
    void minuteScale(const RingScale& scale) {
        const QColor black = PdfCanvas::RGB(0, 0, 0);
        const double rN = r.R2 + 15;
        // From 120 marks on, the heavy ticks stand at every tenth minute instead of every fifth,
        // and odd minutes are left out.
        const qint64 major = scale.M >= 120 ? 10 : 5;
        const double width = pdf.GetLineWidth();
        const bool everyMark = scale.M < 120;
        const qint64 step = markStep(scale.M);
        for (qint64 j = 0; j < scale.M; j += step) {
            const double theta = static_cast<double>(j) * 360.0 / static_cast<double>(scale.M);
            // Taking off 90 puts mark 0 at the top. The angle is cut to whole degrees towards
            // zero: with 75 marks, mark 1 comes to -85.2 and is drawn at -85.
            const double a = std::trunc(theta - 90);
            const double c = cosDeg(a), sn = sinDeg(a);
            const bool shown = everyMark || j % 2 == 0;
            if (shown) {
                pdf.MoveTo(cx + r.R1 * c, cy + r.R1 * sn);
                pdf.LineTo(cx + r.R2 * c, cy + r.R2 * sn);
                pdf.SetLineWidth(j % major == 0 ? 5 : width);
                pdf.StrokePath();
            }
            const QString text = minuteText(j, clock.iClock());
            pdf.SetFillColor(black);
            pdf.SetFont(QStringLiteral("Helvetica"), 1280, 10);
            const qint64 nw = toInt64(pdf.GetTextWidth(text));
            const qint64 nh = toInt64(pdf.GetFTextHeight(PdfCanvas::AlignCenter, text));
            // WriteText takes the top left corner, so half the measured width and height are taken
            // off to centre the number on its point outside the outer circle.
            const double x = toInt64(cx + rN * c - nw / 2.0);
            const double y = toInt64(cy + rN * sn - nh / 2.0);
            if (shown)
                pdf.WriteText(x, y, text);
        }
    }

    void label(const SegmentRow& row, double m) {
        const cmFont& font = clock.fntClock();
        // A weight that styleValue() does not know keeps the style of the label or box drawn
        // before, which is why the member is passed in and written back.
        style = styleValue(font.FontWeight, style);
        pdf.SetFillColor(libraryColor(row[SegmentRow::TextColor]));
        pdf.SetFont(font.FontName(), style, static_cast<double>(font.FontSize));
        // GetDescent() is negative. With a descent of -3, yo is -3.5 and the canvas sets the
        // baseline 3.5 points below the spoke, so that the text sits about its middle.
        const double yo = -(10 + pdf.GetDescent()) / 2;
        const QString& description = row[SegmentRow::Description];
        const double tw = pdf.GetTextWidth(description);
        const double textRadius = static_cast<double>(settings.textRadius);
        if (m > 90 && m < 270) {
            // On the left half the text is turned so that it stays upright.
            const double px = toInt64(cx + r.R1 * cosDeg(m));
            const double py = toInt64(cy - r.R1 * sinDeg(m));
            // Measured from the rim back towards the centre, so that the text ends at textRadius.
            // With R1 = 200, textRadius = 50 and a text 60 wide it starts 90 from the rim, which
            // is 110 from the centre, and ends 50 from the centre, the same stretch as on the
            // right half.
            pdf.WriteAngleText(description, m + 180, px, py, (r.R1 - textRadius) - tw, yo);
        } else {
            pdf.WriteAngleText(description, m, cx, cy, textRadius, yo);
        }
    }

    void box(const QString& annotation, double m) {
        const cmFont& font = clock.fntAnnotation();
        style = styleValue(font.FontWeight, style);
        const double size = static_cast<double>(font.FontSize);
        const double ax = cx + r.R3 * cosDeg(m);
        const double ay = cy - r.R3 * sinDeg(m);
        auto table = pdf.CreateTable(100, size);
        table->SetFont(font.FontName(), style, size);
        // A height of 0 keeps the row height given to CreateTable, the font size, as the least
        // height; longer text makes the row grow.
        table->AddRow(0);
        table->SetFontSize(size);
        table->SetCellText(0, 2, annotation);
        table->SetBorderWidth(1, 1, 1, 1);
        table->SetCellPadding(1, 1, 1, 1);
        // Measured only after text, borders and padding are set, as all of them enter the height
        // that placeBox() works with.
        const double th = toInt64(table->GetTableHeight());
        const double tw = toInt64(table->GetTableWidth());
        const BoxPlacement place = placeBox(m, ax, ay, tw, th);
        table->DrawTable(ax + place.dx, ay + place.dy);
        // The leader line runs from the outer circle to the box edge. ClosePath strokes it and
        // empties the path for the next wedge.
        pdf.MoveTo(toInt64(cx + r.R2 * cosDeg(m)), toInt64(cy - r.R2 * sinDeg(m)));
        pdf.LineTo(place.ex, place.ey);
        pdf.ClosePath();
    }

    myPDF& pdf;
    const ClockState& clock;
    const Settings& settings;
    const bool boxes;
    const double cx, cy;
    const Radii r;
    qint64 style = 0; // shared by labels and boxes for the whole export
};

// Sizes are given upright; write() turns the page afterwards. All this must happen before the
// first mark, when the canvas fixes the page layout.
void placePaper(PdfCanvas& pdf, qint64 paperSize) {
    switch (paperSize) {
    case 0:
        pdf.SetPageFormat(PdfCanvas::FormatLetter);
        break;
    case 1: // 11 by 17 inches
        pdf.SetPageHeight(1224);
        pdf.SetPageWidth(792);
        break;
    case 2:
        pdf.SetPageFormat(PdfCanvas::FormatA4);
        break;
    case 3:
        pdf.SetPageFormat(PdfCanvas::FormatA3);
        break;
    default: // the canvas's own page size stays
        break;
    }
}
} // namespace

// A clock length other than 7200 counts as one hour. T and M are at least 3600 and 60, so the
// divisions by them in the face drawing cannot meet zero.
RingScale ringScale(qint64 clockLength, double runningTime) {
    const qint64 base = clockLength == TwoHours ? TwoHours : OneHour;
    RingScale scale;
    // Written as a negation so that a running time that is not a number also takes the plain ring.
    if (!(runningTime > static_cast<double>(base))) {
        scale.T = base;
        scale.M = base / 60;
        scale.V = 0;
        return scale;
    }
    scale.T = toInt64(std::ceil(runningTime));
    scale.M = toInt64(runningTime) / 60;
    // Whole minutes only: 3630 seconds on a one-hour clock give T = 3630 and V = 0, so the ring is
    // stretched but no overrun arc is drawn.
    scale.V = (scale.T - base) / 60;
    return scale;
}

// Orientation 1 is landscape. Boxes shrink the ring to make room around it; without them R3 is not
// used, as only box() reads it.
Radii radii(qint64 side, qint64 orientation, bool boxes) {
    if (orientation == 1) {
        if (boxes)
            return {scaled(side, 0.36f), scaled(side, 0.38f), scaled(side, 0.42f)};
        return {scaled(side, 0.40f), scaled(side, 0.42f), scaled(side, 0.35f)};
    }
    if (boxes)
        return {scaled(side, 0.28f), scaled(side, 0.30f), scaled(side, 0.35f)};
    return {scaled(side, 0.38f), scaled(side, 0.40f), scaled(side, 0.35f)};
}

bool wantsBoxes(const SegmentTable& rows, bool withAnnotations) {
    if (!withAnnotations)
        return false;
    for (const SegmentRow& row : rows.allRows())
        if (TextForms::isFlagSet(row[SegmentRow::ShowAnnotation]))
            return true;
    return false;
}

QString minuteText(qint64 minute, qint64 clockLength) {
    if (clockLength == TwoHours && minute >= 60)
        return QStringLiteral("1:%1").arg(minute - 60, 2, 10, QLatin1Char('0'));
    return QString::number(minute);
}

qint64 styleValue(qint64 fontWeight, qint64 previous) {
    switch (fontWeight) {
    case 0:
        return 0;
    case 1:
        return PdfCanvas::StyleBold;
    case 2:
        return PdfCanvas::StyleItalic;
    case 3:
        return PdfCanvas::StyleBold | PdfCanvas::StyleItalic;
    default:
        return previous;
    }
}

// Picks the side of the box that faces the clock and ends the leader line at the middle of that
// side. At m = 90 with a box 100 by 20, the offset is (-50, -35), so the bottom edge lies 15 above
// the anchor and the line ends there, at ay - 15.
BoxPlacement placeBox(double m, double ax, double ay, double tw, double th) {
    BoxPlacement p;
    if (m >= 0 && m <= 30) {
        p.dx = -15;
        p.dy = toInt64(-th / 2);
        p.ex = toInt64(ax - 15);
        p.ey = toInt64(ay);
    } else if (m >= 31 && m <= 150) {
        p.dx = toInt64(-tw / 2);
        p.dy = -th - 15;
        p.ex = toInt64(ax);
        p.ey = toInt64(ay - 15);
    } else if (m >= 151 && m <= 210) {
        p.dx = -tw + 15;
        p.dy = toInt64(th / 2);
        p.ex = toInt64(ax + 15);
        p.ey = toInt64(ay + th);
    } else if (m >= 211 && m <= 330) {
        p.dx = toInt64(-tw / 2);
        p.dy = 15;
        p.ex = toInt64(ax);
        p.ey = toInt64(ay + 15);
    } else {
        p.dx = -15;
        p.dy = toInt64(th / 2);
        p.ex = toInt64(ax - 15);
        p.ey = toInt64(ay + p.dy + th / 2);
    }
    return p;
}

QString suggestedFileName(const QString& clockName) {
    QString name = clockName;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    return name + QStringLiteral(".pdf");
}

QSizeF logoSize(const QSize& pixels) {
    double w = pixels.width(), h = pixels.height();
    // Smaller logos keep one point per pixel and are not enlarged. One of 288 by 144 pixels has
    // the divisor 2 and becomes 144 by 72.
    if (qMax(h, w) > LogoMaxSide) {
        const double divisor = h >= w ? h / LogoMaxSide : w / LogoMaxSide;
        w /= divisor;
        h /= divisor;
    }
    return {w, h};
}

Result write(const ClockState& clock, const Settings& settings, bool withAnnotations,
             const QString& path) {
    myPDF pdf;
    const RingScale scale = ringScale(clock.iClock(), clock.iRunningTime());
    const bool boxes = wantsBoxes(clock.rows(), withAnnotations);

    // A failure to open the file does not stop the drawing: the canvas keeps the error, and it
    // comes back in the result.
    pdf.CreateNewPDF(path);
    placePaper(pdf, settings.paperSize);
    pdf.Append();
    if (clock.iClockOrientation() == 1)
        pdf.SetOrientationEx(90);

    const qint64 pw = toInt64(pdf.GetPageWidth());
    const qint64 ph = toInt64(pdf.GetPageHeight());
    // Integer division drops the half: a page 595 wide has its centre at 297.
    double cx = pw / 2;
    double cy = ph / 2;
    const qint64 side = pw / 2 < ph / 2 ? pw : ph;
    const Radii r = radii(side, clock.iClockOrientation(), boxes);

    const QColor black = PdfCanvas::RGB(0, 0, 0);
    pdf.SetFillColor(black);
    pdf.SetStrokeColor(black);

    // Stays zero without a logo, so the test for a tall logo below then fails.
    QSizeF logo(0, 0);
    if (!clock.imgLogo().isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        clock.imgLogo().save(&buffer, "PNG");
        logo = logoSize(clock.imgLogo().size());
        pdf.InsertImageFromBuffer(LogoMargin, LogoMargin, logo.width(), logo.height(), png);
    }
    // A tall logo in portrait pushes the clock down, clear of it.
    if (logo.height() > 100 && clock.iClockOrientation() == 0)
        cy = cy + 36;

    FacePainter(pdf, clock, settings, boxes, cx, cy, r).draw(scale);

    pdf.SetFillColor(black);
    pdf.SetFont(QStringLiteral("Helvetica"), PdfCanvas::StyleItalic, 20);
    // The height of -1 lets the title's box reach down to the bottom of the page.
    pdf.SetTextRect(LogoMargin, LogoMargin, pdf.GetPageWidth() - 2 * LogoMargin, -1);
    pdf.WriteFText(PdfCanvas::AlignRight, clock.szClockName());

    pdf.EndPage();
    // The bytes reach the disk only here, so both results must be read after this call.
    pdf.CloseFile();
    return {pdf.bInError, pdf.fileError()};
}

} // namespace ClockPdf
