#include "ui-kit/TextField.h"

TextField::TextField(QWidget* parent) : QLineEdit(parent) {}

void TextField::showText(const QString& text) {
    setText(text);
    // Set text leaves the cursor at its end, and the field scrolled to show it.
    setCursorPosition(0);
}

void TextField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    const int length = static_cast<int>(text().size());
    if (length > 0 && selectionStart() == 0 && selectedText().size() == length)
        setSelection(length, -length);
}
