#pragma once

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
    // The buttons that need a clock: disabled while the window shows none.
    static constexpr std::array<int, 7> ClockDependentItems{
        tbSave, tbEdit, tbDelete, tbInsert, tbCopy, tbPictureAdd, tbPDF};
    static constexpr const char* PdfWithAnnotations = "Export PDF (With Annotations)";
    static constexpr const char* PdfNoAnnotations = "Export PDF (No Annotations)";

    explicit tbNew(QWidget* parent = nullptr);

    QAction* item(int index) const { return items.at(index); }
    // Button name of an item: "tbNew", "tbOpen", ...
    static QString itemName(int index);
    QMenu* pdfMenu() const { return pdfDropDown; }
    // Gives every button its picture for the light or the dark look.
    void applyLook(bool dark);

signals:
    // A button was pressed; `name` is its button name.
    void itemPressed(const QString& name);
    // An item of the PDF button's drop-down menu was chosen.
    void dropDownChosen(const QString& text);

private:
    std::array<QAction*, ItemCount> items{};
    QMenu* pdfDropDown = nullptr;
};
