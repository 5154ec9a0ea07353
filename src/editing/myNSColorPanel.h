#pragma once

#include <QColorDialog>
#include <QPointer>
#include <QWindow>

class ColorSwatch;

// The one application-wide colour panel: a colour picked in it goes to the swatch pressed last,
// which hands itself over with its target code (0 and 1 the segment dialog's, 2 and 3 the
// inspector's, 99 none). It is a window of its own, not a child of the main window, so that
// the segment dialog, which blocks the main window, leaves it taking input; it belongs to the
// window of the swatch pressed last, and stays above it.
class myNSColorPanel : public QColorDialog {
    Q_OBJECT
public:
    static constexpr int NoTarget = 99;
    enum Target {
        DialogBackground = 0,
        DialogText = 1,
        InspectorBackground = 2,
        InspectorText = 3
    };

    // The application's one colour panel, built hidden and without a target the first time it
    // is asked for (building it costs a good part of a start-up, so a swatch press does it);
    // the main window ends it.
    static myNSColorPanel* shared();
    // The panel when it has been built, else null: a panel never built is off screen without a
    // target, which is all that closing it would make it.
    static myNSColorPanel* sharedIfBuilt();
    // Closes the panel when it has been built.
    static void closeShared();

    myNSColorPanel();

    int iChoice = NoTarget; // the target code of the swatch pressed last
    // The swatch pressed last; none once the panel is closed or the swatch's window is gone.
    QPointer<ColorSwatch> rectColor;
    QColor chosenColor; // the colour of the last change

    // Colours the swatch pressed last with the panel's current colour, while its window shows.
    void Event_Changed();
    void Event_Shown();

    // A press on a swatch: marks it (and unmarks the other swatch of its window), makes it the
    // target, shows its colour in the panel, places the panel beside the swatch's window, above
    // that window, and brings it up in front of every other, taking the keyboard.
    void takeSwatchPress(ColorSwatch* pressed, ColorSwatch* other, int target);
    // Takes the panel off screen and clears its target.
    void closePanel();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ColorSwatch* targetSwatch() const;
    // Makes the panel belong to `asking`'s window, which it then stays above.
    void standAbove(QWidget* asking);
    // Moves the panel beside the window of `pressed`, on that window's screen; where there is
    // no room beside the window, beside the swatch's own group of controls, or at least clear of
    // that group's buttons, so that OK, Cancel or Update stay in reach.
    void placeBeside(const ColorSwatch* pressed);

    QPointer<QWindow> owner; // the window of the swatch pressed last
};
