#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <memory>

class QBuffer;
class QPdfWriter;
class QSaveFile;

// A small PDF drawing layer: one document, written whole or not at all, drawn in points
// from the top-left corner of the page with y growing downward. Angles are degrees,
// counter-clockwise from 3 o'clock.
class PdfCanvas {
public:
    // Font style bits: italic, bold, and a weight in hundreds in bits 8 to 15 (1280 is 500).
    static constexpr qint64 StyleItalic = 1;
    static constexpr qint64 StyleBold = 2;
    // Text alignment: 0 left, 1 centre, 2 right.
    enum Align : int { AlignLeft = 0, AlignCenter = 1, AlignRight = 2 };
    // Page formats.
    enum Format : int { FormatA3 = 0, FormatA4 = 1, FormatLetter = 19 };

    PdfCanvas();
    virtual ~PdfCanvas();
    PdfCanvas(const PdfCanvas&) = delete;
    PdfCanvas& operator=(const PdfCanvas&) = delete;

    // Called for every error met; the result is ignored, drawing goes on.
    virtual qint64 Event_Error(qint64 code, const QString& message, qint64 type);

    // Document and page. Until CloseFile commits it, the file is not touched.
    bool CreateNewPDF(const QString& path);
    void SetPageFormat(int format);
    void SetPageWidth(double points);
    void SetPageHeight(double points);
    void Append();
    void SetOrientationEx(int degrees);
    double GetPageWidth() const;
    double GetPageHeight() const;
    void EndPage();
    // Finishes the document; false when the file could not be written (see fileError()),
    // and then nothing is written.
    bool CloseFile();
    // Why the file could not be written; empty while it could.
    QString fileError() const { return writeError; }

    // Colours and lines.
    static QColor RGB(int red, int green, int blue) { return QColor(red, green, blue); }
    void SetFillColor(const QColor& color) { fillColor = color; }
    void SetStrokeColor(const QColor& color) { strokeColor = color; }
    double GetLineWidth() const { return lineWidth; }
    void SetLineWidth(double points) { lineWidth = points; }

    // Paths. DrawArc continues the open path with a line to the arc's start.
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void DrawArc(double x, double y, double radius, double startAngle, double endAngle);
    // Closes the path, fills it with the fill colour and outlines it with the stroke colour.
    void ClosePath();
    void StrokePath();
    void DrawCircle(double x, double y, double radius);

    // The image in the box with its top-left corner at (x, y).
    void InsertImageFromBuffer(double x, double y, double width, double height,
                               const QByteArray& imageBytes);

    // Text in the current font, in the fill colour.
    void SetFont(const QString& family, qint64 style, double size);
    QFont currentFont() const { return font; }
    // Below the baseline, as a negative number.
    double GetDescent() const;
    double GetTextWidth(const QString& text) const;
    double GetFTextHeight(int align, const QString& text) const;
    // One line with its top-left corner at (x, y).
    void WriteText(double x, double y, const QString& text);
    // Along the ray at `angle` from (x, y), from `radius` outward, baseline at `yOrigin`
    // above the ray.
    void WriteAngleText(const QString& text, double angle, double x, double y, double radius,
                        double yOrigin);
    // Wrapped text in the rectangle; a negative height leaves the height open.
    void SetTextRect(double x, double y, double width, double height);
    void WriteFText(int align, const QString& text);

    // A font as the canvas would use it (family substituted when not installed).
    static QFont makeFont(const QString& family, qint64 style, double size);

    // A one-cell table drawn on this canvas.
    std::unique_ptr<class PdfTable> CreateTable(double width, double defaultRowHeight);

protected:
    // Starts drawing the page; a page that cannot be started fails the whole file.
    virtual bool beginPainting(QPainter& painter, QPaintDevice* device);

private:
    friend class PdfTable;
    QPainter* painter();
    // Reports a family that is neither installed nor aliased; the substitute is used anyway.
    void checkFont(const QString& family);
    QPen strokePen() const;
    void fail(qint64 code, const QString& message);

    // Hands the finished document to the file; on failure sets writeError.
    void writeDocument();

    std::unique_ptr<QSaveFile> file;
    std::unique_ptr<QBuffer> document; // the PDF writer's output until it is done
    std::unique_ptr<QPdfWriter> writer;
    QPainter paint;
    QPageLayout layout;
    bool pageOpen = false;
    bool pageDone = false;
    bool pageRefused = false;
    QString writeError;

    QColor fillColor = Qt::black;
    QColor strokeColor = Qt::black;
    double lineWidth = 1.0;
    QPainterPath path;
    QFont font;
    QHash<QString, bool> fontUsable;
    QRectF textRect;
};

// A table of one cell: wrapped text with padding and a border, laid out to a fixed width.
class PdfTable {
public:
    PdfTable(PdfCanvas& canvas, double width, double defaultRowHeight);

    void SetFont(const QString& family, qint64 style, double size);
    void AddRow(double height);
    void SetFontSize(double size);
    // Horizontal 0 left, 1 centre, 2 right; vertical 0 top, 1 centre, 2 bottom.
    void SetCellText(int hAlign, int vAlign, const QString& text);
    void SetBorderWidth(double left, double top, double right, double bottom);
    void SetCellPadding(double left, double top, double right, double bottom);
    double GetTableHeight() const;
    double GetTableWidth() const { return width; }
    void DrawTable(double x, double y);

private:
    QRectF textBox() const; // relative to the table's top-left corner
    double textHeight() const;

    PdfCanvas& canvas;
    double width;
    double rowHeight;
    QString family;
    qint64 style = 0;
    double fontSize = 10;
    int hAlign = 0, vAlign = 0;
    QString text;
    QMarginsF border, padding;
};
