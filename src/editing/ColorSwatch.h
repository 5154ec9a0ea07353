#pragma once

#include <QColor>
#include <QWidget>

// A rectangle filled with a colour and a black border; pressing it asks for a colour. It takes
// the keyboard focus, which shows as a frame inside the border, and Space or Return presses it.
class ColorSwatch : public QWidget {
    Q_OBJECT
public:
    explicit ColorSwatch(QWidget* parent = nullptr);

    QColor fillColor() const { return fill; }
    // Changes the fill; runs no handler.
    void setFillColor(const QColor& color);
    // A colour picked for this swatch in the colour panel: changes the fill and says so.
    void pick(const QColor& color);
    // 1 normally, 3 while the colour panel edits this swatch.
    int borderWidth() const { return border; }
    void setBorderWidth(int width);

signals:
    void pressed();
    void picked(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor fill = Qt::white;
    int border = 1;
};
