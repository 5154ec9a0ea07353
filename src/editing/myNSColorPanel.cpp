#include "editing/myNSColorPanel.h"

#include "document/modClock.h"
#include "editing/ColorSwatch.h"
#include "editing/contInspector.h"
#include "editing/frmAdd.h"
#include "shell/frmMain.h"

#include <QPointer>

namespace {
QPointer<myNSColorPanel> thePanel;
} // namespace

myNSColorPanel::myNSColorPanel(QObject* owner) : QColorDialog(nullptr) {
    setObjectName(QStringLiteral("colPicker"));
    setWindowFlag(Qt::Tool);
    setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    setModal(false);
    setWindowModality(Qt::NonModal);
    connect(this, &QColorDialog::currentColorChanged, this, &myNSColorPanel::Event_Changed);
    if (owner)
        connect(owner, &QObject::destroyed, this, [this] { delete this; });
}

ColorSwatch* myNSColorPanel::targetSwatch() const {
    // A target whose window is not shown receives nothing.
    switch (iChoice) {
    case DialogBackground:
        return frmAdd::exists() ? frmAdd::instance().btnColor : nullptr;
    case DialogText:
        return frmAdd::exists() ? frmAdd::instance().btnTextColor : nullptr;
    case InspectorBackground:
    case InspectorText: {
        if (!frmMain::exists() || !frmMain::instance().conSidePanel)
            return nullptr;
        contInspector* inspector = frmMain::instance().conSidePanel;
        return iChoice == InspectorBackground ? inspector->btnColor : inspector->btnTextColor;
    }
    default:
        return nullptr;
    }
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

void myNSColorPanel::takeSwatchPress(ColorSwatch* pressed, ColorSwatch* other, int target,
                                     const QString& logLine) {
    modClock::SendToLog(logLine);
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
}

namespace modClock {
myNSColorPanel* colPicker() {
    if (!thePanel) {
        thePanel = new myNSColorPanel(frmMain::exists() ? &frmMain::instance() : nullptr);
        thePanel->hide();
        thePanel->iChoice = myNSColorPanel::NoTarget;
    }
    return thePanel;
}
myNSColorPanel* builtColPicker() {
    return thePanel;
}
} // namespace modClock
