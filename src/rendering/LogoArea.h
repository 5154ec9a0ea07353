#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>

class QPainter;

// The logo area: the clock's logo fitted into it, or a placeholder inviting a drop.
namespace LogoArea {

constexpr int PlaceholderTextSize = 14;

// Where the logo goes: at its own size and centred when the area is larger in both
// directions, else scaled by its longer side to the area's width or height (the other side
// may then come out larger than the area and is cut off).
QRect fit(QSize area, QSize picture);

// With a logo: a white area and the fitted logo. Without: `placeholder` (when it is not
// null) and "Drop Logo Here" in `textColor` over whatever lies behind the area.
void paint(QPainter& painter, QSize area, const QImage& logo, const QImage& placeholder,
           const QFont& font, const QColor& textColor);

} // namespace LogoArea
