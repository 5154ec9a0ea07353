#pragma once

#include <QLineEdit>

// A one-line field for a text that may run longer than the field: its beginning stays in sight.
// A text set with showText() shows from its start, and when the keyboard comes to the field and
// selects the whole text, the selection runs from the end back to the start, where the cursor
// stays, so typing still replaces the whole text.
class TextField : public QLineEdit {
    Q_OBJECT
public:
    explicit TextField(QWidget* parent = nullptr);

    void showText(const QString& text);

protected:
    void focusInEvent(QFocusEvent* event) override;
};
