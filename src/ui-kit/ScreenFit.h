#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace ScreenFit {

// The geometry `wanted` for the top-level `window` (its geometry() without the frame) made to
// fit the available area of the screen it lands on, frame included once the window has one:
// no larger than that area, unless the window's minimum size is, and moved only as far as it
// must be to lie on it.
QRect onScreen(const QWidget& window, const QRect& wanted);
// The same with the frame the window will have, where it is not the one it has now.
QRect onScreen(const QWidget& window, const QRect& wanted, const QMargins& frame);
// The frame round the top-level `window` as the windowing system has it now; none before the
// window is framed.
QMargins frameOf(const QWidget& window);

} // namespace ScreenFit
