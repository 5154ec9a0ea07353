/*
 * Offers a small set of PDF drawing calls, in points from the top left corner of a single page, on
 * top of Qt's painter. The calls must come in order: create the document, set the page's size and
 * orientation, open the page with Append, draw, end the page, close the file. Every mark asks
 * painter() for the painter, which starts the page at the first request and gives null whenever
 * drawing is not possible, so that marks are then dropped. The PDF grows in a memory buffer and
 * reaches the target file in CloseFile, provided no file error was noted. Failures go through
 * fail() to Event_Error, which a subclass can override.
 */
#include "pdf/PdfCanvas.h"

#include "document/InstalledFonts.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QtMath>

namespace {
constexpr int PointsPerInch = 72;
constexpr double MinFontSize = 1;
// Also the upper bound for a table's width and row height, not just for fonts.
constexpr double MaxFontSize = 1000;

enum ErrorCode : qint64 { FileError = 1, FontError = 2, ImageError = 3 };

// The base fonts every PDF reader knows: never reported, whatever stands in for them.
bool isBaseFont(const QString& family) {
    return family.compare(QStringLiteral("Helvetica"), Qt::CaseInsensitive) == 0;
}

// Without margins the painter's origin is the corner of the page, so coordinates count from the
// paper's edge.
QPageLayout pageLayoutOf(const QPageSize& size, QPageLayout::Orientation orientation) {
    return QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

int textFlags(int align) {
    switch (align) {
    case PdfCanvas::AlignCenter:
        return Qt::AlignHCenter;
    case PdfCanvas::AlignRight:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}
} // namespace

// The first font is made directly, not through SetFont, so no availability check runs during
// construction.
PdfCanvas::PdfCanvas()
    : layout(pageLayoutOf(QPageSize(QPageSize::A4), QPageLayout::Portrait)),
      font(makeFont(QStringLiteral("Helvetica"), 0, 12)) {}

// The painter must end before the writer and the buffer it draws into are destroyed.
PdfCanvas::~PdfCanvas() {
    if (paint.isActive())
        paint.end();
    // An uncommitted save file is discarded: the target stays as it was.
}

// By default errors are ignored; the result carries no meaning for fail(), which discards it.
qint64 PdfCanvas::Event_Error(qint64, const QString&, qint64) {
    return 0;
}

void PdfCanvas::fail(qint64 code, const QString& message) {
    Event_Error(code, message, 0);
}

bool PdfCanvas::CreateNewPDF(const QString& path) {
    // Unbuffered, so that every write reaches the disk at once and a failure carries its cause.
    file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        writeError = file->errorString();
        // Without a file CloseFile skips saving, but the document is still set up below, so that
        // the drawing calls work as usual.
        file.reset();
        fail(FileError, writeError);
    }
    // The document is made in memory and handed to the file whole when it is done: the PDF
    // writer does not look at what its writes return.
    document = std::make_unique<QBuffer>();
    document->open(QIODevice::WriteOnly);
    writer = std::make_unique<QPdfWriter>(document.get());
    // At 72 dots per inch one painter unit is one point, which the measuring functions further
    // down rely on.
    writer->setResolution(PointsPerInch);
    writer->setCreator(QStringLiteral("Quarnix"));
    return writeError.isEmpty();
}

// A format that is neither Letter nor A3 gives A4. The orientation already chosen is kept.
void PdfCanvas::SetPageFormat(int format) {
    QPageSize::PageSizeId id = QPageSize::A4;
    if (format == FormatLetter)
        id = QPageSize::Letter;
    else if (format == FormatA3)
        id = QPageSize::A3;
    layout = pageLayoutOf(QPageSize(id), layout.orientation());
}

// Changes one side and keeps the other, so a custom size takes a call for each. ExactMatch stops
// Qt from snapping to a standard size close by.
void PdfCanvas::SetPageWidth(double points) {
    const QSizeF size = layout.pageSize().size(QPageSize::Point);
    layout = pageLayoutOf(
        QPageSize(QSizeF(points, size.height()), QPageSize::Point, {}, QPageSize::ExactMatch),
        layout.orientation());
}

void PdfCanvas::SetPageHeight(double points) {
    const QSizeF size = layout.pageSize().size(QPageSize::Point);
    layout = pageLayoutOf(
        QPageSize(QSizeF(size.width(), points), QPageSize::Point, {}, QPageSize::ExactMatch),
        layout.orientation());
}

// Until this is called painter() returns null and marks are lost.
void PdfCanvas::Append() {
    pageOpen = true;
}

void PdfCanvas::SetOrientationEx(int degrees) {
    // Odd quarter turns mean landscape: 90 gives 1 and turns the page, 180 gives 2 and leaves it
    // upright.
    const bool turned = (degrees / 90) % 2 != 0;
    layout.setOrientation(turned ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// The full rectangle follows the orientation, so after a turn to landscape width and height are
// swapped.
double PdfCanvas::GetPageWidth() const {
    return layout.fullRect(QPageLayout::Point).width();
}
double PdfCanvas::GetPageHeight() const {
    return layout.fullRect(QPageLayout::Point).height();
}

bool PdfCanvas::beginPainting(QPainter& painter, QPaintDevice* device) {
    return painter.begin(device);
}

// The one gate for drawing. It gives null before the document is created, before Append, after
// EndPage and once the page has been refused; callers must test for that. A refusal is reported a
// single time, because the flag ends later calls at the first test.
QPainter* PdfCanvas::painter() {
    if (!writer || !pageOpen || pageDone || pageRefused)
        return nullptr;
    if (!paint.isActive()) {
        // The page takes its final size and orientation when the first mark is made.
        writer->setPageLayout(layout);
        if (!beginPainting(paint, writer.get())) {
            // A page without its drawing is no clock: the file must not be written.
            pageRefused = true;
            if (writeError.isEmpty())
                writeError = QStringLiteral("The page could not be started for drawing.");
            fail(FileError, writeError);
            return nullptr;
        }
        paint.setRenderHint(QPainter::Antialiasing);
    }
    return &paint;
}

void PdfCanvas::EndPage() {
    painter(); // an empty page is still a page
    // From here on painter() gives null, so late marks change nothing.
    pageDone = true;
}

// Painting ends and the writer goes before the buffer is read, so that the PDF in it is complete.
// Then the file is either committed whole or cancelled, which leaves an existing target as it was.
bool PdfCanvas::CloseFile() {
    if (!pageDone)
        EndPage();
    if (paint.isActive())
        paint.end();
    writer.reset();
    // Null when the file could not be opened; that error was noted and reported at the time.
    if (file) {
        if (writeError.isEmpty())
            writeDocument();
        if (!writeError.isEmpty()) {
            file->cancelWriting();
        } else if (!file->commit()) {
            writeError = file->errorString();
            fail(FileError, writeError);
        }
        file.reset();
    }
    document.reset();
    return writeError.isEmpty();
}

void PdfCanvas::writeDocument() {
    // A write cut short by a full disk reports no error; writing the rest again tells why.
    const QByteArray& bytes = document->data();
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file->write(bytes.constData() + written, bytes.size() - written);
        // Zero counts as a failure too, since the loop would otherwise go round for ever without
        // progress.
        if (n <= 0) {
            writeError = file->errorString();
            if (writeError.isEmpty() || file->error() == QFileDevice::NoError)
                writeError = QStringLiteral("No more could be written to the file.");
            fail(FileError, writeError);
            return;
        }
        written += n;
    }
}

QPen PdfCanvas::strokePen() const {
    QPen pen(strokeColor, lineWidth);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// MoveTo, LineTo and DrawArc only collect a path; ClosePath or StrokePath draws it and starts an
// empty one.
void PdfCanvas::MoveTo(double x, double y) {
    path.moveTo(x, y);
}
void PdfCanvas::LineTo(double x, double y) {
    path.lineTo(x, y);
}

// Angles are degrees counterclockwise from three o'clock, and an end below the start runs
// clockwise. From 360 to 450 is a sweep of 90, from three o'clock up to the top.
void PdfCanvas::DrawArc(double x, double y, double radius, double startAngle, double endAngle) {
    const QRectF box(x - radius, y - radius, 2 * radius, 2 * radius);
    // An empty path first moves to the start of the arc, or a line from the origin would lead to
    // it. With points in the path that joining line is wanted: it forms the side of a wedge.
    if (path.elementCount() == 0)
        path.arcMoveTo(box, startAngle);
    path.arcTo(box, startAngle, endAngle - startAngle);
}

// Closes, fills and outlines in one go, unlike StrokePath, which leaves the inside alone and does
// not join the ends.
void PdfCanvas::ClosePath() {
    path.closeSubpath();
    if (QPainter* p = painter()) {
        p->setPen(strokePen());
        p->setBrush(fillColor);
        p->drawPath(path);
    }
    // Emptied even when nothing could be drawn, so that a dropped shape does not turn up in the
    // next one.
    path = QPainterPath();
}

void PdfCanvas::StrokePath() {
    if (QPainter* p = painter()) {
        p->setPen(strokePen());
        p->setBrush(Qt::NoBrush);
        p->drawPath(path);
    }
    path = QPainterPath();
}

// Drawn directly, so a path being collected is left untouched.
void PdfCanvas::DrawCircle(double x, double y, double radius) {
    if (QPainter* p = painter()) {
        p->setPen(strokePen());
        p->setBrush(Qt::NoBrush);
        p->drawEllipse(QPointF(x, y), radius, radius);
    }
}

void PdfCanvas::InsertImageFromBuffer(double x, double y, double width, double height,
                                      const QByteArray& imageBytes) {
    const QImage image = QImage::fromData(imageBytes);
    // An image that cannot be decoded is reported and left out; the rest of the page goes on.
    if (image.isNull()) {
        fail(ImageError, QStringLiteral("The image cannot be read."));
        return;
    }
    if (QPainter* p = painter())
        p->drawImage(QRectF(x, y, width, height), image);
}

QFont PdfCanvas::makeFont(const QString& family, qint64 style, double size) {
    QFont made(family);
    // Sizes come from documents: keep them within what a page can show.
    made.setPointSizeF(qBound(MinFontSize, size, MaxFontSize));
    made.setItalic(style & StyleItalic);
    // The second byte of the style is a weight in hundreds: 1280 shifted by 8 gives 5, hence
    // weight 500. The bold bit takes precedence, and values outside 1 to 9 leave the normal
    // weight.
    const qint64 hundreds = (style >> 8) & 0xFF;
    if (style & StyleBold)
        made.setWeight(QFont::Bold);
    else if (hundreds >= 1 && hundreds <= 9)
        made.setWeight(QFont::Weight(hundreds * 100));
    made.setKerning(false);
    return made;
}

void PdfCanvas::checkFont(const QString& family) {
    // Asked once per family: every label and box names its font again.
    auto known = fontUsable.constFind(family);
    if (known == fontUsable.constEnd())
        known =
            fontUsable.insert(family, isBaseFont(family) || InstalledFonts::isAvailable(family));
    // Only the lookup is remembered; the error is raised again at each use of the missing font.
    if (!known.value())
        fail(FontError, QStringLiteral("The font \"%1\" is not available.").arg(family));
}

// A missing font is reported but still set, and Qt then draws with a substitute.
void PdfCanvas::SetFont(const QString& family, qint64 style, double size) {
    checkFont(family);
    font = makeFont(family, style, size);
}

// The font a text is set in. The italic face of a family that stands in for missing letters
// may lack a script its upright face has (DejaVu Sans Oblique has no Arabic, DejaVu Sans has):
// a text with letters that only the upright faces have is set upright, so that it shows.
static QFont fontShowing(const QFont& font, const QString& text) {
    if (!font.italic())
        return font;
    const QFontMetricsF italic(font);
    QFont upright(font);
    upright.setItalic(false);
    const QFontMetricsF uprightMetrics(upright);
    // Goes by whole code points, so a letter outside the 16-bit range is looked up as one. A
    // single letter that only the upright face has turns the whole text upright; a letter both
    // faces lack changes nothing.
    for (const char32_t letter : text.toUcs4()) {
        if (!italic.inFontUcs4(letter) && uprightMetrics.inFontUcs4(letter))
            return upright;
    }
    return font;
}

// Measured at the page's 72 dots per inch, so one unit is one point.
static QFontMetricsF pointMetrics(const QFont& font) {
    // Built once and kept. Its density is given in dots per metre: 72 / 0.0254 is about 2834.6,
    // rounded to 2835.
    static const QImage measuringDevice = [] {
        QImage device(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = qRound(PointsPerInch / 0.0254);
        device.setDotsPerMeterX(dotsPerMeter);
        device.setDotsPerMeterY(dotsPerMeter);
        return device;
    }();
    return QFontMetricsF(font, &measuringDevice);
}

// Returned as a negative number, since the descent lies below the baseline; callers add it with
// that sign.
double PdfCanvas::GetDescent() const {
    return -pointMetrics(font).descent();
}

double PdfCanvas::GetTextWidth(const QString& text) const {
    // Measures with the same face the drawing calls will choose, so that text placed by this width
    // fits.
    return pointMetrics(fontShowing(font, text)).horizontalAdvance(text);
}

double PdfCanvas::GetFTextHeight(int, const QString& text) const {
    const QFontMetricsF metrics = pointMetrics(fontShowing(font, text));
    // Counts line breaks in the text and does no wrapping. Three lines are one ascent and descent
    // plus two line spacings.
    const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    return metrics.ascent() + metrics.descent() + (lines - 1) * metrics.lineSpacing();
}

void PdfCanvas::WriteText(double x, double y, const QString& text) {
    if (QPainter* p = painter()) {
        const QFont shown = fontShowing(font, text);
        p->setFont(shown);
        p->setPen(fillColor);
        // The y passed in is the top of the text while Qt draws from the baseline, so the ascent
        // is added.
        p->drawText(QPointF(x, y + pointMetrics(shown).ascent()), text);
    }
}

// Moves the origin to (x, y), turns the axes and starts the text `radius` along the turned line.
// Qt turns clockwise for positive angles, hence the minus sign, and yOrigin counts upwards, hence
// the other one. The saved state is restored so that later marks are not turned as well.
void PdfCanvas::WriteAngleText(const QString& text, double angle, double x, double y, double radius,
                               double yOrigin) {
    if (QPainter* p = painter()) {
        p->save();
        p->translate(x, y);
        p->rotate(-angle);
        p->setFont(fontShowing(font, text));
        p->setPen(fillColor);
        p->drawText(QPointF(radius, -yOrigin), text);
        p->restore();
    }
}

void PdfCanvas::SetTextRect(double x, double y, double width, double height) {
    textRect = QRectF(x, y, width, height);
}

void PdfCanvas::WriteFText(int align, const QString& text) {
    if (QPainter* p = painter()) {
        QRectF box = textRect;
        // A negative height means down to the bottom of the page, worked out at drawing time from
        // the current page size.
        if (box.height() < 0)
            box.setHeight(GetPageHeight() - box.top());
        p->setFont(fontShowing(font, text));
        p->setPen(fillColor);
        p->drawText(box, textFlags(align) | Qt::AlignTop | Qt::TextWordWrap, text);
    }
}

// The table keeps a reference to this canvas and must not outlive it.
std::unique_ptr<PdfTable> PdfCanvas::CreateTable(double width, double defaultRowHeight) {
    return std::make_unique<PdfTable>(*this, width, defaultRowHeight);
}

// Width is held between 1 and 1000 and the row height between 0 and 1000, since both can come from
// document values.
PdfTable::PdfTable(PdfCanvas& canvas, double width, double defaultRowHeight)
    : canvas(canvas), width(qBound(1.0, width, MaxFontSize)),
      rowHeight(qBound(0.0, defaultRowHeight, MaxFontSize)) {}

// The font is checked through the canvas, so a missing one is reported there. A size of zero or
// less keeps the size set before.
void PdfTable::SetFont(const QString& name, qint64 fontStyle, double size) {
    canvas.checkFont(name);
    family = name;
    style = fontStyle;
    if (size > 0)
        fontSize = size;
}

// The table has a single row: a positive height replaces the default, while zero keeps it.
void PdfTable::AddRow(double height) {
    if (height > 0)
        rowHeight = qMin(height, MaxFontSize);
}

void PdfTable::SetFontSize(double size) {
    if (size > 0)
        fontSize = size;
}

void PdfTable::SetCellText(int horizontal, int vertical, const QString& cellText) {
    hAlign = horizontal;
    vAlign = vertical;
    text = cellText;
}

void PdfTable::SetBorderWidth(double left, double top, double right, double bottom) {
    border = QMarginsF(left, top, right, bottom);
}

void PdfTable::SetCellPadding(double left, double top, double right, double bottom) {
    padding = QMarginsF(left, top, right, bottom);
}

double PdfTable::textHeight() const {
    const QFont cellFont = fontShowing(PdfCanvas::makeFont(family, style, fontSize), text);
    // The room left for text: a width of 100 with borders and padding of 1 on both sides leaves
    // 96. It is kept at 1 or more so that wrapping has a width to work with.
    const double textWidth =
        qMax(1.0, width - border.left() - border.right() - padding.left() - padding.right());
    // The box is made far taller than any page, so the height that comes back is that of the
    // wrapped text alone.
    return pointMetrics(cellFont)
        .boundingRect(QRectF(0, 0, textWidth, 1e6), Qt::TextWordWrap | Qt::AlignLeft, text)
        .height();
}

double PdfTable::GetTableHeight() const {
    const double content = textHeight() + padding.top() + padding.bottom();
    // The row height is a minimum. With text 14 high, padding 1 and 1 and a row height of 10, the
    // content of 16 wins, and the borders bring the table to 18.
    return qMax(rowHeight, content) + border.top() + border.bottom();
}

// Takes off the same borders and padding as textHeight(), so the text wraps as it was measured.
QRectF PdfTable::textBox() const {
    return QRectF(0, 0, width, GetTableHeight()).marginsRemoved(border).marginsRemoved(padding);
}

// (x, y) is the outer top left corner. Borders and text are black whatever the canvas colours are,
// and the painter's state is put back at the end.
void PdfTable::DrawTable(double x, double y) {
    QPainter* p = canvas.painter();
    if (!p)
        return;
    const double height = GetTableHeight();
    p->save();
    p->translate(x, y);
    p->setBrush(Qt::NoBrush);
    p->setPen(Qt::NoPen);
    const QColor black(Qt::black);
    // Each border side as its own filled strip, so widths may differ.
    p->fillRect(QRectF(0, 0, border.left(), height), black);
    p->fillRect(QRectF(width - border.right(), 0, border.right(), height), black);
    p->fillRect(QRectF(0, 0, width, border.top()), black);
    p->fillRect(QRectF(0, height - border.bottom(), width, border.bottom()), black);
    // Matters when the row is taller than its text; values other than 1 and 2 keep the text at the
    // top.
    int vertical = Qt::AlignTop;
    if (vAlign == 1)
        vertical = Qt::AlignVCenter;
    else if (vAlign == 2)
        vertical = Qt::AlignBottom;
    p->setFont(fontShowing(PdfCanvas::makeFont(family, style, fontSize), text));
    p->setPen(black);
    p->drawText(textBox(), textFlags(hAlign) | vertical | Qt::TextWordWrap, text);
    p->restore();
}
