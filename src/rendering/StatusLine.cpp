#include "rendering/StatusLine.h"

#include "document/ClockState.h"
#include "document/TextForms.h"

#include <QPainter>
#include <algorithm>

namespace StatusLine {

std::array<Text, 4> texts(const ClockState& clock, int width) {
    using TextForms::durationText;
    const QString remaining =
        clock.iRemainingTime() >= 0.0
            ? QStringLiteral("Remaining: ") + durationText(clock.iRemainingTime())
            : QStringLiteral("Over by: ") + durationText(-clock.iRemainingTime());
    const QString orientation = clock.iClockOrientation() == 0
                                    ? QStringLiteral("Orientation: Portrait")
                                    : QStringLiteral("Orientation: Landscape");
    return {{{QStringLiteral("ClockName: ") + clock.szClockName(), 10},
             {QStringLiteral("Duration: ") + durationText(clock.iRunningTime()), width - 220},
             {remaining, width - 120},
             {orientation, width - 375}}};
}

void paint(QPainter& painter, const ClockState& clock, QSize strip, const QFont& font, bool dark) {
    painter.save();
    if (dark)
        painter.fillRect(QRect(QPoint(0, 0), strip), Qt::black);
    QFont textFont = font;
    textFont.setPixelSize(TextSize);
    painter.setFont(textFont);
    painter.setPen(dark ? Qt::white : Qt::black);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // No character is narrower than a pixel, so a longer text cannot show more.
    const qsizetype visible = std::max(strip.width(), 0);
    for (const Text& text : texts(clock, strip.width()))
        painter.drawText(QPoint(text.x, Baseline), text.text.left(visible));
    painter.restore();
}

} // namespace StatusLine
