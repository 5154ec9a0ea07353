#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QIcon;

// A row of toggle segments sharing the control's width. In the exclusive kind exactly one
// segment is selected at a time; in the independent kind each segment toggles on its own.
class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    enum class Selection { Exclusive, Independent };

    SegmentedControl(const QStringList& captions, Selection selection, QWidget* parent = nullptr);

    int count() const { return static_cast<int>(segments.size()); }
    QAbstractButton* segment(int index) const { return segments.at(index); }
    void setSegmentIcon(int index, const QIcon& icon);

    bool isSelected(int index) const;
    void setSelected(int index, bool selected);
    // The first selected segment, or -1 when none is.
    int selectedIndex() const;

private:
    QList<QAbstractButton*> segments;
    QButtonGroup* group = nullptr;
};
