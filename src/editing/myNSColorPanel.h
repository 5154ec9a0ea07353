#pragma once

#include <QColorDialog>

class ColorSwatch;

// The one application-wide colour panel: a colour picked in it goes to the swatch that its
// target names (0 and 1 the segment dialog's, 2 and 3 the inspector's, 99 none).
class myNSColorPanel : public QColorDialog {
    Q_OBJECT
public:
    static constexpr int NoTarget = 99;

    explicit myNSColorPanel(QWidget* parent = nullptr);

    int iChoice = NoTarget;
    ColorSwatch* rectColor = nullptr; // the swatch that last asked for a colour

    // Colours the swatch that iChoice names with the panel's current colour.
    void Event_Changed();
};

namespace modClock {
// The application's one colour panel; null until the main window has opened.
myNSColorPanel* colPicker();
void setColPicker(myNSColorPanel* panel);
} // namespace modClock
