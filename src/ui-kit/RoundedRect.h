#pragma once

#include <QColor>
#include <QWidget>

// A borderless frame with rounded corners and a flat fill.
class RoundedRect : public QWidget {
    Q_OBJECT
public:
    explicit RoundedRect(QWidget* parent = nullptr);

    QColor fillColor() const { return fill; }
    void setFillColor(const QColor& color);
    int cornerSize() const { return corner; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill = QColor(0xFF, 0xFF, 0xFF);
    int corner = 16;
};
