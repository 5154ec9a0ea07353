#include "ui-kit/SegmentedControl.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>

SegmentedControl::SegmentedControl(const QStringList& captions, Selection selection,
                                   QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (selection == Selection::Exclusive) {
        group = new QButtonGroup(this);
        group->setExclusive(true);
    }
    for (const QString& caption : captions) {
        auto* button = new QToolButton(this);
        button->setObjectName(caption);
        button->setText(caption);
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        row->addWidget(button);
        if (group)
            group->addButton(button, count());
        segments.append(button);
    }
    // The segments take the keyboard focus as one control.
    if (!segments.isEmpty())
        setFocusProxy(segments.constFirst());
}

void SegmentedControl::setSegmentIcon(int index, const QIcon& icon) {
    segments.at(index)->setIcon(icon);
}

bool SegmentedControl::isSelected(int index) const {
    return segments.at(index)->isChecked();
}

void SegmentedControl::setSelected(int index, bool selected) {
    segments.at(index)->setChecked(selected);
}

int SegmentedControl::selectedIndex() const {
    for (int i = 0; i < count(); ++i)
        if (segments.at(i)->isChecked())
            return i;
    return -1;
}
