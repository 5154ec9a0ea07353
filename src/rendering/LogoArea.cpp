/*
 * Places and paints a logo, or an invitation to drop one. paint() asks fit() for the target
 * rectangle, and both work in the area's own coordinates, with its top left corner at (0, 0). The
 * painter's state is saved on entry and restored on both ways out.
 */
#include "rendering/LogoArea.h"

#include <QFontMetricsF>
#include <QPainter>

namespace LogoArea {

QRect fit(QSize area, QSize picture) {
    const int cw = area.width();
    const int ch = area.height();
    const int pw = picture.width();
    const int ph = picture.height();
    // Casts truncate toward zero, as the placement rule asks (300 x 200 lands at y = -30).
    if (cw > pw && ch > ph)
        return {static_cast<int>(cw / 2.0 - pw / 2.0), static_cast<int>(ch / 2.0 - ph / 2.0), pw,
                ph};
    // A 300 x 200 picture in a 200 x 50 area gets a height of 133 and y = 25 - 66.5, cut to -41.
    if (ph < pw) {
        const int h = static_cast<int>(ph * (static_cast<double>(cw) / pw));
        return {0, static_cast<int>(ch / 2.0 - h / 2.0), cw, h};
    }
    // Square pictures come here too: 100 x 100 in 80 x 60 becomes 60 x 60 at x = 10. The test
    // avoids dividing by zero for an empty picture.
    const int w = ph > 0 ? static_cast<int>(pw * (static_cast<double>(ch) / ph)) : 0;
    return {static_cast<int>(cw / 2.0 - w / 2.0), 0, w, ch};
}

void paint(QPainter& painter, QSize area, const QImage& logo, const QImage& placeholder,
           const QFont& font, const QColor& textColor) {
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    const int w = area.width();
    const int h = area.height();
    if (!logo.isNull()) {
        // White shows beside a logo that does not fill the area and through its transparent parts.
        painter.fillRect(QRect(QPoint(0, 0), area), Qt::white);
        painter.drawImage(fit(area, logo.size()), logo);
        painter.restore();
        return;
    }
    // On whole pixels: half a pixel off would blur every edge of the picture.
    if (!placeholder.isNull())
        painter.drawImage(QPoint(static_cast<int>(w / 2.0 - 32), static_cast<int>(h / 2.0 - 32)),
                          placeholder);
    QFont textFont = font;
    textFont.setPixelSize(PlaceholderTextSize);
    const QString invitation = QStringLiteral("Drop Logo Here");
    const double textWidth = QFontMetricsF(textFont).horizontalAdvance(invitation);
    painter.setFont(textFont);
    painter.setPen(textColor);
    // The point is the left end of the text's baseline, so the width must be measured in the very
    // font that is set.
    painter.drawText(QPointF(w / 2.0 - textWidth / 2.0, h - 30), invitation);
    painter.restore();
}

} // namespace LogoArea
