#include "editing/myNSColorPanel.h"

#include "document/modClock.h"
#include "editing/ColorSwatch.h"

#include <QPointer>

namespace {
QPointer<myNSColorPanel> thePanel;
} // namespace

myNSColorPanel::myNSColorPanel() : QColorDialog(nullptr) {
    setObjectName(QStringLiteral("colPicker"));
    setWindowFlag(Qt::Tool);
    setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    setModal(false);
    setWindowModality(Qt::NonModal);
    connect(this, &QColorDialog::currentColorChanged, this, &myNSColorPanel::Event_Changed);
}

ColorSwatch* myNSColorPanel::targetSwatch() const {
    // A swatch whose window is closed (or closing) receives nothing.
    return rectColor && rectColor->isVisible() ? rectColor.data() : nullptr;
}

void myNSColorPanel::Event_Changed() {
    modClock::SendToLog(QStringLiteral("Color Picker - ") + QString::number(iChoice));
    const QColor color = currentColor();
    if (ColorSwatch* swatch = targetSwatch())
        swatch->pick(color);
    chosenColor = color;
}

void myNSColorPanel::Event_Shown() {
    modClock::SendToLog(QStringLiteral("Color Panel MBS Shown"));
}

void myNSColorPanel::showEvent(QShowEvent* event) {
    QColorDialog::showEvent(event);
    Event_Shown();
}

void myNSColorPanel::takeSwatchPress(ColorSwatch* pressed, ColorSwatch* other, int target) {
    modClock::SendToLog(pressed->objectName() + QStringLiteral(" Clicked"));
    pressed->setBorderWidth(3);
    other->setBorderWidth(1);
    iChoice = target;
    rectColor = pressed;
    if (!isVisible()) {
        show();
        modClock::SendToLog(QStringLiteral("ColPicker Show Called"));
    }
}

void myNSColorPanel::closePanel() {
    close();
    iChoice = NoTarget;
    rectColor = nullptr;
}

myNSColorPanel* myNSColorPanel::shared() {
    if (!thePanel) {
        thePanel = new myNSColorPanel();
        thePanel->hide();
        thePanel->iChoice = NoTarget;
    }
    return thePanel;
}

myNSColorPanel* myNSColorPanel::sharedIfBuilt() {
    return thePanel;
}

void myNSColorPanel::closeShared() {
    if (thePanel)
        thePanel->closePanel();
}
