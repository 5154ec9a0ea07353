#include "editing/myNSColorPanel.h"

#include <QPointer>

namespace {
QPointer<myNSColorPanel> thePanel;
} // namespace

myNSColorPanel::myNSColorPanel(QWidget* parent) : QColorDialog(parent) {}

void myNSColorPanel::Event_Changed() {}

namespace modClock {
myNSColorPanel* colPicker() {
    return thePanel;
}
void setColPicker(myNSColorPanel* panel) {
    thePanel = panel;
}
} // namespace modClock
