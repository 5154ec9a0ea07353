#pragma once

// The main window's segment list driven as a user drives it: presses, clicks and drags on its
// cards, each card scrolled into view first.
#include "app/frmMain.h"
#include "document/SegmentRow.h"
#include "editing/SegmentListView.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <memory>

namespace SegmentListClicks {

inline SegmentListView& list() {
    return *frmMain::instance().lbClock();
}

// A point on a row's card in the list's viewport, once the card is in view.
inline QPoint cardCentre(int row) {
    const QModelIndex card = list().model()->index(row, SegmentRow::Card);
    list().scrollTo(card);
    return {100, list().visualRect(card).center().y()};
}

inline void clickCard(int row) {
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, cardCentre(row));
}

// The events a user's double click brings: the first click, then the second press as the
// double click and its release. QTest's own double click on a widget is the double-click
// event alone, which no user can send.
inline void doubleClickCard(int row) {
    QWidget* viewport = list().viewport();
    const QPoint at = cardCentre(row);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
}

// Presses a card and drops it on another one: the drag events the platform delivers while a
// card is dragged, carrying what the list itself hands a drag. False when the list refused it.
inline bool dragCard(int from, int to) {
    QWidget* viewport = list().viewport();
    QAbstractItemModel& rows = *list().model();
    QTest::mousePress(viewport, Qt::LeftButton, {}, cardCentre(from));
    std::unique_ptr<QMimeData> dragged(rows.mimeData({rows.index(from, SegmentRow::Card)}));
    const QPoint at = cardCentre(to);
    QDragEnterEvent enter(at, Qt::MoveAction, dragged.get(), Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::MoveAction, dragged.get(), Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    if (!move.isAccepted())
        return false;
    QDropEvent drop(at, Qt::MoveAction, dragged.get(), Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drop);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    return true;
}

} // namespace SegmentListClicks
