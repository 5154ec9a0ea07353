#include "ui-kit/TextFit.h"

#include "ui-kit/TextRoom.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

namespace {
// The space a caption keeps from the form's left edge when it has to grow, the least space
// between two controls of a row that one of them pushed aside, and the space a widened window
// leaves its frame on either side of its screen.
constexpr int EdgeRoom = 8;

// The least space a sample keeps from the controls of the rows above and below it.
constexpr int RowGap = 2;

QSize textSize(const QLabel* label) {
    return TextRoom::labelSize(label, label->font());
}

// `place` made at least `height` high, about the same middle.
QRect tallEnough(QRect place, int height) {
    if (place.height() >= height)
        return place;
    const int centre = place.center().y();
    place.setTop(centre - height / 2);
    place.setHeight(height);
    return place;
}

// A list that does not scroll sideways is made wide enough for its widest item beside its
// vertical scroll bar.
QRect wideEnough(const QAbstractItemView* list, QRect place) {
    int besideItems = 2 * list->frameWidth();
    if (list->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        besideItems += list->verticalScrollBar()->sizeHint().width();
    place.setWidth(std::max(place.width(), list->sizeHintForColumn(0) + besideItems));
    return place;
}

// `place` grown where the control's text lacks room: to the size its style asks, and at least
// by what is lacking; wider to the right, taller about its middle.
QRect roomyEnough(const QWidget* control, QRect place) {
    if (const auto* list = qobject_cast<const QAbstractItemView*>(control))
        return list->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? wideEnough(list, place)
                                                                           : place;
    const QSize size = TextRoom::enough(control, place.size());
    place.setWidth(size.width());
    return tallEnough(place, size.height());
}

// Brings the sample's font down to the largest size in points at which its text fits `room`,
// a point at the least.
void shrinkToFit(QLabel* sample, QSize room) {
    QFont font = sample->font();
    const auto fitsAt = [&](int points) {
        font.setPointSize(points);
        const QSize size = TextRoom::labelSize(sample, font);
        return size.width() <= room.width() && size.height() <= room.height();
    };
    const int real = font.pointSize();
    if (real <= 1 || fitsAt(real))
        return;
    int fits = 1;
    int tooLarge = real;
    while (tooLarge - fits > 1) {
        const int middle = fits + (tooLarge - fits) / 2;
        (fitsAt(middle) ? fits : tooLarge) = middle;
    }
    font.setPointSize(fits);
    sample->setFont(font);
}

bool sameRow(const QRect& a, const QRect& b) {
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

// The height a sample may take about the middle of its row: to RowGap from the nearest control
// of the rows above and below, inside the form, and at least its designed height.
int heightAbout(QWidget* sample, const QHash<QWidget*, QRect>& designed,
                const QHash<QWidget*, QRect>& placed, int formHeight) {
    const QRect row = designed.value(sample);
    const QRect place = placed.value(sample);
    const int middle = place.center().y();
    int top = 0;
    int bottom = formHeight - 1;
    for (auto at = placed.cbegin(); at != placed.cend(); ++at) {
        if (sameRow(designed.value(at.key()), row))
            continue;
        const QRect other = at.value();
        if (other.center().y() < middle)
            top = std::max(top, other.bottom() + 1 + RowGap);
        else
            bottom = std::min(bottom, other.top() - 1 - RowGap);
    }
    const int half = std::min(middle - top, bottom - middle);
    return std::max(place.height(), 2 * half + 1);
}
} // namespace

TextFit::TextFit(QWidget* form, QList<QLabel*> captions, QList<QLabel*> samples)
    : form(form), captions(std::move(captions)), samples(std::move(samples)),
      designSize(form->size()) {
    for (QWidget* control : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        designed.insert(control, control->geometry());
        if (!this->captions.contains(qobject_cast<QLabel*>(control)))
            leftToRight.append(control);
    }
    std::stable_sort(leftToRight.begin(), leftToRight.end(), [this](QWidget* a, QWidget* b) {
        return designed.value(a).left() < designed.value(b).left();
    });
}

QSize TextFit::apply() {
    // The column of controls starts where the first caption ends; a caption that cannot grow
    // far enough to its left, keeping its room from the form's edge, moves it.
    int column = designSize.width();
    int shift = 0;
    for (QLabel* caption : captions) {
        const QRect place = designed.value(caption);
        column = std::min(column, place.right() + 1);
        const int needed = textSize(caption).width();
        if (needed > place.width())
            shift = std::max(shift, needed - (place.right() + 1 - EdgeRoom));
    }
    QHash<QWidget*, QRect> placed;
    for (QLabel* caption : captions) {
        QRect place = designed.value(caption);
        const QSize needed = textSize(caption);
        const bool grows = needed.width() > place.width();
        place.setRight(place.right() + shift);
        if (grows)
            place.setLeft(place.right() + 1 - needed.width());
        placed.insert(caption, tallEnough(place, needed.height()));
    }

    // Each control from the left: moved with the column, moved over by a neighbour that grew,
    // then grown for its own text.
    for (QWidget* control : leftToRight) {
        const QRect design = designed.value(control);
        QRect place = design.left() >= column ? design.translated(shift, 0) : design;
        for (QWidget* before : leftToRight) {
            if (before == control)
                break;
            const QRect beforeDesign = designed.value(before);
            if (beforeDesign.right() < design.left() && sameRow(beforeDesign, design)) {
                const int gap = std::min(EdgeRoom, design.left() - beforeDesign.right() - 1);
                place.moveLeft(std::max(place.left(), placed.value(before).right() + 1 + gap));
            }
        }
        if (!samples.contains(qobject_cast<QLabel*>(control)))
            place = roomyEnough(control, place);
        placed.insert(control, place);
    }

    // What grew or moved further right keeps the form's narrowest designed margin from its
    // right edge, the margin of its rightmost control (a label may stand closer as designed).
    int designedRight = 0;
    for (auto at = designed.cbegin(); at != designed.cend(); ++at)
        if (!qobject_cast<QLabel*>(at.key()))
            designedRight = std::max(designedRight, at.value().right() + 1);
    const int rightMargin = std::max(0, designSize.width() - designedRight);
    const auto grewRight = [&](QWidget* control) {
        const QRect design = designed.value(control);
        const int shiftedRight = design.right() + (design.left() >= column ? shift : 0);
        return placed.value(control).right() > shiftedRight;
    };
    int width = designSize.width() + shift;
    for (QWidget* control : leftToRight)
        if (grewRight(control))
            width = std::max(width, placed.value(control).right() + 1 + rightMargin);

    // A sample widens the form as far as its screen has room, no further, and grows up and
    // down no further than the rows about it: a document may ask for a font of hundreds of
    // points, and every other control, the dialog's buttons first, must stay in sight. Where
    // its text does not fit that room, its font is drawn smaller.
    const QScreen* screen = form->screen();
    const int widest = std::max(width, screen ? screen->availableGeometry().width() - 2 * EdgeRoom
                                              : designSize.width());
    for (QLabel* sample : samples) {
        QRect place = placed.value(sample);
        const QSize room(std::max(place.width(), widest - rightMargin - place.left()),
                         heightAbout(sample, designed, placed, designSize.height()));
        shrinkToFit(sample, room);
        const QSize needed = textSize(sample);
        place.setWidth(std::clamp(needed.width(), place.width(), room.width()));
        placed.insert(sample, tallEnough(place, std::min(needed.height(), room.height())));
        if (grewRight(sample))
            width = std::max(width, placed.value(sample).right() + 1 + rightMargin);
    }
    for (auto at = placed.cbegin(); at != placed.cend(); ++at)
        at.key()->setGeometry(at.value());
    return {width, designSize.height()};
}
