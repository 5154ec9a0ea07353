#include "update-window/UpdateWindowLayout.h"

#include "ui-kit/AnchorLayout.h"
#include "ui-kit/TextRoom.h"

#include <QLabel>
#include <algorithm>

namespace {

using Edge = AnchorLayout::Edge;

// How wide a label must be: a line of its text, or, wrapped, its longest word.
int neededWidth(const QLabel* label) {
    if (label->wordWrap())
        return label->minimumSizeHint().width();
    return TextRoom::labelSize(label, label->font()).width();
}

// How high a label of `width` must be for the lines of its text.
int neededHeight(const QLabel* label, int width) {
    if (label->wordWrap())
        return label->heightForWidth(width);
    return TextRoom::labelSize(label, label->font()).height();
}

} // namespace

UpdateWindowLayout::UpdateWindowLayout(const QWidget* window, Controls controls)
    : controls(std::move(controls)), designSize(window->size()) {
    const Controls& c = this->controls;
    for (QLabel* label : c.labels)
        anchor(label, Edge::Left | Edge::Top | Edge::Right);
    anchor(c.notes, Edge::AllEdges);
    for (QWidget* choice : c.choices)
        anchor(choice, Edge::Right | Edge::Bottom);
    anchor(c.bar, Edge::Left | Edge::Right | Edge::Bottom);
    anchor(c.cancel, Edge::Right | Edge::Bottom);
    margin = c.notes->x();
}

void UpdateWindowLayout::anchor(QWidget* widget, int edges) {
    anchors.append({widget, edges, widget->geometry()});
}

QRect UpdateWindowLayout::anchored(const QWidget* widget, QSize size) const {
    const auto at = std::find_if(anchors.cbegin(), anchors.cend(),
                                 [widget](const Anchor& a) { return a.widget == widget; });
    return AnchorLayout::place(at->designed, designSize, at->edges, size);
}

int UpdateWindowLayout::designedGap(const QWidget* left, const QWidget* right) const {
    return anchored(right, designSize).left() - anchored(left, designSize).right() - 1;
}

QSize UpdateWindowLayout::apply(QSize size) const {
    const Controls& c = controls;
    QSize least(0, 0);

    // Each label from the top, moved down by what those above it grew.
    int down = 0;
    for (QLabel* label : c.labels) {
        QRect place = anchored(label, size).translated(0, down);
        const int width = neededWidth(label);
        place.setWidth(std::max(place.width(), width));
        const int height = neededHeight(label, place.width());
        if (height > place.height()) {
            down += height - place.height();
            place.setHeight(height);
        }
        label->setGeometry(place);
        least.setWidth(std::max(least.width(), place.left() + width + margin));
    }

    // The bottom line grows upwards from its anchored bottom, to the tallest of its controls.
    QList<QWidget*> line = c.choices;
    line << c.bar << c.cancel;
    const QRect lineDesigned = anchored(c.cancel, size);
    int lineHeight = lineDesigned.height();
    for (const QWidget* control : std::as_const(line))
        lineHeight = std::max(lineHeight,
                              TextRoom::enough(control, anchored(control, size).size()).height());
    const int lineTop = lineDesigned.bottom() + 1 - lineHeight;

    // The choices from the right edge leftwards.
    int right = anchored(c.choices.last(), size).right();
    for (qsizetype i = c.choices.size() - 1; i >= 0; --i) {
        QWidget* choice = c.choices.at(i);
        const int width = TextRoom::enough(choice, anchored(choice, size).size()).width();
        const QRect place(right + 1 - width, lineTop, width, lineHeight);
        choice->setGeometry(place);
        if (i > 0)
            right = place.left() - 1 - designedGap(c.choices.at(i - 1), choice);
        else
            least.setWidth(std::max(least.width(), size.width() - place.left() + margin));
    }

    // Cancel at the right edge; the progress takes what is left of the row.
    const QRect cancelAnchored = anchored(c.cancel, size);
    const int cancelWidth = TextRoom::enough(c.cancel, cancelAnchored.size()).width();
    const QRect cancel(cancelAnchored.right() + 1 - cancelWidth, lineTop, cancelWidth, lineHeight);
    c.cancel->setGeometry(cancel);
    QRect bar = anchored(c.bar, size);
    bar.setTop(lineTop);
    bar.setHeight(lineHeight);
    bar.setRight(cancel.left() - 1 - designedGap(c.bar, c.cancel));
    c.bar->setGeometry(AnchorLayout::shown(bar));
    least.setWidth(
        std::max(least.width(), size.width() - bar.width() + c.bar->minimumSizeHint().width()));

    // The release notes between the labels and the bottom line.
    QRect notes = anchored(c.notes, size);
    notes.setTop(notes.top() + down);
    notes.setBottom(notes.bottom() - (lineDesigned.top() - lineTop));
    c.notes->setGeometry(AnchorLayout::shown(notes));
    const QSize notesLeast = c.notes->minimumSizeHint();
    least.setWidth(std::max(least.width(), size.width() - notes.width() + notesLeast.width()));
    least.setHeight(size.height() - notes.height() + notesLeast.height());
    return least;
}
