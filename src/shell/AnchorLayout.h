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
    // Re-measures one widget's margins after its geometry was set from outside.
    void remeasure(QWidget* widget, QSize container);
    // Places every widget for a container of the given size.
    void apply(QSize container) const;

    static QRect place(const QRect& designed, QSize designContainer, int edges, QSize container);

private:
    struct Anchor {
        QWidget* widget;
        int edges;
        QRect designed;
        QSize designContainer;
    };
    QList<Anchor> anchors;
};
