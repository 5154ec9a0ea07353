#include "ui-kit/LabelFit.h"

#include <QDialog>
#include <QLabel>
#include <QScreen>
#include <algorithm>

namespace {
// The space a caption keeps from the dialog's left edge when it has to grow.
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
} // namespace

LabelFit::LabelFit(QDialog* dialog, QList<QLabel*> captions, QList<QLabel*> samples)
    : dialog(dialog), captions(std::move(captions)), samples(std::move(samples)),
      designSize(dialog->size()) {
    for (QWidget* control : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        designed.insert(control, control->geometry());
}

void LabelFit::apply() {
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
    int width = designSize.width() + shift;
    for (auto at = designed.cbegin(); at != designed.cend(); ++at) {
        QRect place = at.value();
        if (place.left() >= column)
            place.translate(shift, 0);
        at.key()->setGeometry(place);
    }
    for (QLabel* caption : captions) {
        QRect place = designed.value(caption);
        const QSize needed = textSize(caption);
        place.setRight(place.right() + shift);
        if (place.width() < needed.width())
            place.setLeft(place.right() + 1 - needed.width());
        caption->setGeometry(tallEnough(place, needed.height()));
    }
    // A sample widens the dialog as far as its screen has room, no further: a document may ask
    // for a font of hundreds of points, and the dialog's buttons must stay in sight.
    const QScreen* screen = dialog->screen();
    const int widest = std::max(width, screen ? screen->availableGeometry().width() - 2 * EdgeRoom
                                              : designSize.width());
    for (QLabel* sample : samples) {
        const QRect design = designed.value(sample);
        const int rightRoom = designSize.width() - (design.right() + 1);
        QRect place = sample->geometry();
        const QSize needed = textSize(sample);
        place.setWidth(std::clamp(needed.width(), place.width(),
                                  std::max(place.width(), widest - rightRoom - place.left())));
        sample->setGeometry(tallEnough(place, needed.height()));
        width = std::max(width, place.right() + 1 + rightRoom);
    }
    dialog->setFixedSize(width, designSize.height());
}
