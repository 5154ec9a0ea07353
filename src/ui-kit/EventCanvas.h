#pragma once

#include <QWidget>
#include <functional>

class QPainter;

// A transparent canvas whose paint, mouse and drop events go to handlers of its window.
class EventCanvas : public QWidget {
    Q_OBJECT
public:
    explicit EventCanvas(QWidget* parent = nullptr);

    std::function<void(QPainter&)> onPaint;
    std::function<void(QMouseEvent*)> onMousePress;
    std::function<void(QDragEnterEvent*)> onDragEnter;
    std::function<void(QDragLeaveEvent*)> onDragLeave;
    std::function<void(QDropEvent*)> onDrop;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    // A drag the enter handler took stays accepted wherever it moves over the canvas.
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
