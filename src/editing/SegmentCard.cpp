#include "editing/SegmentCard.h"

#include "document/TextForms.h"
#include "document/modClock.h"

#include <QFontMetrics>
#include <QPainter>

namespace SegmentCard {
namespace {
constexpr int CardMargin = 4;
constexpr int CardCorner = 10;
constexpr int DotSize = 36;

// Card texts use pixel sizes: one point of the design is one pixel on screen.
QFont cardFont(int size, bool bold) {
    QFont font(QStringLiteral("Trebuchet MS"));
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}
} // namespace

QColor darkBase() {
    return QColor(0x42, 0x42, 0x42);
}

QColor selectedFill(bool dark) {
    return dark ? QColor(0x60, 0x82, 0xB6) : QColor(0xAD, 0xD8, 0xE6);
}

void paintCell(QPainter& g, const Cell& cell, const SegmentRow& segment, const Pictures& pictures) {
    const int w = cell.size.width();
    const int h = cell.size.height();
    if (cell.dark)
        g.fillRect(QRect(0, 0, w, h), darkBase());
    if (cell.column != SegmentRow::Card)
        return;
    modClock::SendToLog(QStringLiteral("ListCount is ") + QString::number(cell.rowCount));
    if (cell.row >= cell.rowCount)
        return;

    g.save();
    g.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                     QPainter::SmoothPixmapTransform);
    if (cell.selected)
        g.fillRect(QRect(0, 0, w, h), selectedFill(cell.dark));

    g.setPen(QPen(Qt::black, 1));
    g.setBrush(Qt::NoBrush);
    // Half a pixel in, so the one-pixel frame falls on whole pixels.
    g.drawRoundedRect(
        QRectF(CardMargin + 0.5, CardMargin + 0.5, w - 2 * CardMargin - 1, h - 2 * CardMargin - 1),
        CardCorner / 2.0, CardCorner / 2.0);

    if (!pictures.grip.isNull()) {
        const QSizeF half = QSizeF(pictures.grip.deviceIndependentSize()) / 2.0;
        g.drawImage(QRectF(QPointF(10, 20), half), pictures.grip);
    }

    g.setPen(Qt::NoPen);
    g.setBrush(TextForms::colorFromText(segment[SegmentRow::Color]));
    g.drawEllipse(QRectF(w - 48, 12, DotSize, DotSize));

    g.setPen(cell.dark ? Qt::white : Qt::black);
    const QFont titleFont = cardFont(16, true);
    g.setFont(titleFont);
    // One line: line breaks a document may carry show as spaces. Only the start of a long
    // description can show, and eliding a document's megabytes would stall every repaint.
    const int visibleCharacters = 4 * std::max(1, w);
    QString oneLine = segment[SegmentRow::Description].left(visibleCharacters);
    oneLine.replace(QLatin1String("\r\n"), QLatin1String(" "))
        .replace(u'\n', u' ')
        .replace(u'\r', u' ');
    const QString description =
        QFontMetrics(titleFont).elidedText(oneLine, Qt::ElideRight, std::max(0, w - 50));
    g.drawText(QPointF(40, 25), description);

    g.setFont(cardFont(12, false));
    g.drawText(QPointF(40, 45), QStringLiteral("Start:") + segment[SegmentRow::StartTime]);
    g.drawText(QPointF(120, 45), QStringLiteral("Dur:") + segment[SegmentRow::Duration]);

    if (TextForms::isFlagSet(segment[SegmentRow::ShowAnnotation]) && !pictures.annotation.isNull())
        g.drawImage(QPointF(180, 35), pictures.annotation);
    if (!segment[SegmentRow::Notes].isEmpty() && !pictures.notes.isNull())
        g.drawImage(QPointF(200, 35), pictures.notes);
    g.restore();
}

} // namespace SegmentCard
