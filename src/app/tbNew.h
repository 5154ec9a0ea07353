#pragma once

#include "app/Command.h"

#include <QAction>
#include <QToolBar>
#include <array>

class QMenu;

// The main toolbar: eleven buttons in a fixed order, addressed by index or by name.
class tbNew : public QToolBar {
    Q_OBJECT
public:
    enum Item : int {
        tbNewClock = 0, // "tbNew"
        tbOpen,
        tbSave,
        tbAdd,
        tbEdit,
        tbDelete,
        tbInsert,
        tbCopy,
        tbPictureAdd,
        tbProperties,
        tbPDF,
        ItemCount
    };
    // The items of the PDF button's drop-down menu, in their order.
    enum DropDownItem : int { ExportWithAnnotations = 0, ExportNoAnnotations, DropDownCount };
    // The buttons that need a clock: disabled while the window shows none.
    static constexpr std::array<int, 7> ClockDependentItems{
        tbSave, tbEdit, tbDelete, tbInsert, tbCopy, tbPictureAdd, tbPDF};

    explicit tbNew(QWidget* parent = nullptr);

    QAction* item(int index) const { return items.at(index); }
    // Button name of an item: "tbNew", "tbOpen", ...
    static QString itemName(int index);
    // The command a button or a drop-down item runs.
    static Command commandOf(Item item);
    static Command commandOf(DropDownItem item);
    QMenu* pdfMenu() const { return pdfDropDown; }
    // Gives every button its picture for the light or the dark look.
    void applyLook(bool dark);

protected:
    void changeEvent(QEvent* event) override;

signals:
    // A button was pressed.
    void itemPressed(tbNew::Item item);
    // An item of the PDF button's drop-down menu was chosen.
    void dropDownChosen(tbNew::DropDownItem item);

private:
    // The arrow that offers the buttons a narrow window has no room for, drawn in the
    // toolbar's text colour: the style's own is all but invisible on a dark toolbar.
    void drawOverflowArrow();

    std::array<QAction*, ItemCount> items{};
    QMenu* pdfDropDown = nullptr;
};
