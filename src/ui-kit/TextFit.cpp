#include "ui-kit/TextFit.h"

#include "ui-kit/TextRoom.h"

#include <QLabel>
#include <QScreen>
#include <algorithm>

namespace {
// The space a caption keeps from the form's left edge when it has to grow, and the least
// space between two controls of a row that one of them pushed aside.
constexpr int EdgeRoom = 8;

// The size the label's text takes in its font, its margins included.
QSize textSize(const QLabel* label) {
    const QFontMetrics metrics = label->fontMetrics();
    const QString text = label->text();
    const int width = std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).width());
    const QMargins margins = label->contentsMargins();
    const int extra = 2 * label->margin();
    return {width + margins.left() + margins.right() + extra,
            metrics.height() + margins.top() + margins.bottom() + extra};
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

// `place` grown where the control's text lacks room: to the size its style asks, and at least
// by what is lacking; wider to the right, taller about its middle.
QRect roomyEnough(const QWidget* control, QRect place) {
    const std::optional<TextRoom::Fit> fit = TextRoom::at(control, place.size());
    if (!fit)
        return place;
    const QSize lacking = fit->shortfall();
    if (lacking.isNull())
        return place;
    const QSize asked = TextRoom::styleSize(control);
    if (lacking.width() > 0)
        place.setWidth(std::max(place.width() + lacking.width(), asked.width()));
    if (lacking.height() > 0)
        place = tallEnough(place, std::max(place.height() + lacking.height(), asked.height()));
    return place;
}

bool sameRow(const QRect& a, const QRect& b) {
    return a.top() <= b.bottom() && b.top() <= a.bottom();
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
    // far enough to its left moves it.
    int column = designSize.width();
    int shift = 0;
    for (QLabel* caption : captions) {
        const QRect place = designed.value(caption);
        column = std::min(column, place.right() + 1);
        const int room = place.right() + 1 - std::min(EdgeRoom, place.left());
        shift = std::max(shift, textSize(caption).width() - room);
    }
    for (QLabel* caption : captions) {
        QRect place = designed.value(caption);
        const QSize needed = textSize(caption);
        place.setRight(place.right() + shift);
        if (place.width() < needed.width())
            place.setLeft(place.right() + 1 - needed.width());
        caption->setGeometry(tallEnough(place, needed.height()));
    }

    // Each control from the left: moved with the column, moved over by a neighbour that grew,
    // then grown for its own text.
    QHash<QWidget*, QRect> placed;
    for (QWidget* control : leftToRight) {
        const QRect design = designed.value(control);
        QRect place = design.left() >= column ? design.translated(shift, 0) : design;
        for (auto at = placed.cbegin(); at != placed.cend(); ++at) {
            const QRect before = designed.value(at.key());
            if (before.right() < design.left() && sameRow(before, design)) {
                const int gap = std::min(EdgeRoom, design.left() - before.right() - 1);
                place.moveLeft(std::max(place.left(), at.value().right() + 1 + gap));
            }
        }
        if (!samples.contains(qobject_cast<QLabel*>(control)))
            place = roomyEnough(control, place);
        placed.insert(control, place);
    }

    // What grew or moved further right keeps the form's narrowest designed margin from its
    // right edge, the margin of its rightmost control (a label may stand closer).
    int designedRight = 0;
    for (auto at = designed.cbegin(); at != designed.cend(); ++at)
        if (!qobject_cast<QLabel*>(at.key()))
            designedRight = std::max(designedRight, at.value().right() + 1);
    const int rightMargin = std::max(0, designSize.width() - designedRight);
    int width = designSize.width() + shift;
    for (auto at = placed.cbegin(); at != placed.cend(); ++at) {
        const QRect design = designed.value(at.key());
        const int shiftedRight = design.right() + (design.left() >= column ? shift : 0);
        if (at.value().right() > shiftedRight)
            width = std::max(width, at.value().right() + 1 + rightMargin);
    }

    // A sample widens the form as far as its screen has room, no further: a document may ask
    // for a font of hundreds of points, and the dialog's buttons must stay in sight.
    const QScreen* screen = form->screen();
    const int widest = std::max(width, screen ? screen->availableGeometry().width() - 2 * EdgeRoom
                                              : designSize.width());
    for (QLabel* sample : samples) {
        const QRect design = designed.value(sample);
        const int rightRoom = std::min(rightMargin, designSize.width() - (design.right() + 1));
        QRect place = placed.value(sample);
        const QSize needed = textSize(sample);
        place.setWidth(std::clamp(needed.width(), place.width(),
                                  std::max(place.width(), widest - rightRoom - place.left())));
        placed.insert(sample, tallEnough(place, needed.height()));
        width = std::max(width, place.right() + 1 + rightRoom);
    }
    for (auto at = placed.cbegin(); at != placed.cend(); ++at)
        at.key()->setGeometry(at.value());
    return {width, designSize.height()};
}
