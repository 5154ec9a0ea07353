#pragma once

#include <QList>
#include <QRect>
#include <QSize>

class QWidget;

// Keeps child widgets at fixed distances from the edges of their container that they are
// locked to; an edge that is not locked keeps the widget's size on that side.
class AnchorLayout {
public:
    enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8, AllEdges = 15 };

    // Remembers the widget's current margins, measured in the container of size `container`.
    void add(QWidget* widget, int edges, QSize container);
    // Takes `geometry` as the widget's place in a container of size `container` from now on.
    // The place may be narrower than nothing: the widget then shows at no width and grows
    // back only once the container has given it that much room again.
    void remeasure(QWidget* widget, const QRect& geometry, QSize container);
    // Places every widget for a container of the given size.
    void apply(QSize container) const;

    // Where a widget goes; its width and height may come out negative.
    static QRect place(const QRect& designed, QSize designContainer, int edges, QSize container);
    // A place as a widget can take it: never narrower or lower than nothing.
    static QRect shown(const QRect& place);

private:
    struct Anchor {
        QWidget* widget;
        int edges;
        QRect designed;
        QSize designContainer;
    };
    QList<Anchor> anchors;
};
