/*
 * Draws the status strip in three stages: texts() words the four texts and gives each a designed
 * place, laidOut() settles collisions between them in a measured font, and paint() sets up the
 * painter and draws the result on one baseline. The array keeps its drawing order throughout,
 * since only a separate list of indexes is sorted by place.
 */
#include "rendering/StatusLine.h"

#include "document/ClockState.h"
#include "document/TextForms.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace StatusLine {

namespace {
// Index of the name in the array texts() returns; the two must change together.
constexpr int NameText = 0;
} // namespace

std::array<Text, 4> texts(const ClockState& clock, int width) {
    using TextForms::durationText;
    // No character is narrower than a pixel, so a longer name cannot show more.
    QString name = QStringLiteral("ClockName: ");
    name += QStringView(clock.szClockName()).left(std::max(width, 0));
    // Zero still counts as remaining; -90 gives "Over by: " with the text for 90.
    const QString remaining =
        clock.iRemainingTime() >= 0.0
            ? QStringLiteral("Remaining: ") + durationText(clock.iRemainingTime())
            : QStringLiteral("Over by: ") + durationText(-clock.iRemainingTime());
    const QString orientation = clock.iClockOrientation() == 0
                                    ? QStringLiteral("Orientation: Portrait")
                                    : QStringLiteral("Orientation: Landscape");
    return {{{name, 10},
             {QStringLiteral("Duration: ") + durationText(clock.iRunningTime()), width - 220},
             {remaining, width - 120},
             {orientation, width - 375}}};
}

std::array<Text, 4> laidOut(const ClockState& clock, int width, const QFontMetricsF& metrics) {
    std::array<Text, 4> line = texts(clock, width);
    // Left to right as designed; a narrow strip may change that order, never the rule.
    std::array<int, 4> order;
    std::iota(order.begin(), order.end(), 0);
    // Stable, so that texts at one place keep their drawing order: at width 385 the name and the
    // orientation both start at 10, and the name stays first.
    std::stable_sort(order.begin(), order.end(),
                     [&line](int a, int b) { return line[a].x < line[b].x; });

    int end = std::numeric_limits<int>::min(); // where the text before ends, rounded up
    for (size_t i = 0; i < order.size(); ++i) {
        Text& text = line[order[i]];
        if (order[i] == NameText && i + 1 < order.size()) {
            // At width 500 the orientation starts at 125, which leaves the name 125 - 4 - 10 = 111
            // pixels. In a narrow strip this can be negative, hence the clamp to zero.
            const qreal room = line[order[i + 1]].x - Gap - text.x;
            text.text = metrics.elidedText(text.text, Qt::ElideRight, std::max<qreal>(room, 0));
        }
        if (i > 0)
            text.x = std::max(text.x, end + Gap);
        end = text.x + static_cast<int>(std::ceil(metrics.horizontalAdvance(text.text)));
    }
    return line;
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
    // Measured for the painter's own device, so that the widths match the text as drawn.
    const QFontMetricsF metrics(textFont, painter.device());
    for (const Text& text : laidOut(clock, strip.width(), metrics))
        painter.drawText(QPoint(text.x, Baseline), text.text);
    painter.restore();
}

} // namespace StatusLine
