#pragma once

// Which part of a long text a field shows: what stands at its left edge (or top line), read
// from the field's own text layout as it is scrolled now.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace TextInSight {

// The field shows the beginning of a text longer than itself: its first character stands at
// the left edge, and the cursor waits before it.
inline testing::AssertionResult showsItsBeginning(QLineEdit* field) {
    const QRect inside = field->contentsRect();
    const int y = inside.center().y();
    const int atLeft = field->cursorPositionAt(QPoint(inside.left() + 4, y));
    const int atRight = field->cursorPositionAt(QPoint(inside.right() - 4, y));
    if (atRight >= field->text().size())
        return testing::AssertionFailure() << "the text fits the field: nothing to scroll";
    if (atLeft != 0)
        return testing::AssertionFailure()
               << "shown from character " << atLeft << " to " << atRight;
    if (field->cursorPosition() != 0)
        return testing::AssertionFailure() << "the cursor at " << field->cursorPosition();
    return testing::AssertionSuccess();
}

// The area shows the first lines of a text taller than itself, the cursor before them.
inline testing::AssertionResult showsItsBeginning(const QPlainTextEdit* area) {
    const QScrollBar* scroll = area->verticalScrollBar();
    if (scroll->maximum() == 0)
        return testing::AssertionFailure() << "the text fits the area: nothing to scroll";
    const int atTop = area->cursorForPosition(QPoint(4, 4)).position();
    if (scroll->value() != 0 || atTop != 0)
        return testing::AssertionFailure()
               << "scrolled to " << scroll->value() << ", shown from character " << atTop;
    if (area->textCursor().position() != 0)
        return testing::AssertionFailure() << "the cursor at " << area->textCursor().position();
    return testing::AssertionSuccess();
}

} // namespace TextInSight
