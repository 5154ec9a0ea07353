#include "app/winSplash.h"

#include "app/App.h"
#include "ui-kit/ImageResources.h"
#include "ui-kit/ModalWindows.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace {

// Paints the product logo at its own size from the top-left corner; the rest is clipped.
class LogoCanvas : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0),
                          ImageResources::picture(QStringLiteral("NewLogo"), devicePixelRatioF()));
    }
};

QLabel* makeLine(QWidget* parent, const char* name, QRect geometry) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}
} // namespace

void winSplash::ShowModal(QWidget* windowToFront) {
    ModalWindows::run(instanceFor(windowToFront));
    endInstance();
}

winSplash::winSplash(QWidget* windowToFront) : windowToFront(windowToFront) {
    setObjectName(QStringLiteral("winSplash"));
    setWindowTitle(QStringLiteral("Quarnix"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setModal(true);
    setMinimumSize(64, 64);
    resize(DesignSize);

    Canvas1 = new LogoCanvas(this);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(10, 20, 300, 100);
    Canvas1->setFocusPolicy(Qt::NoFocus);
    Canvas1->setAttribute(Qt::WA_TranslucentBackground);
    txtName = makeLine(this, "txtName", {20, 140, 280, 20});
    txtBuild = makeLine(this, "txtBuild", {20, 160, 280, 20});
    Event_Open();
}

void winSplash::Event_Open() {
    const App& app = App::instance();
    txtName->setText(QStringLiteral("Quarnix V%1.%2.%3")
                         .arg(app.MajorVersion)
                         .arg(app.MinorVersion)
                         .arg(app.BugVersion));
    txtBuild->setText(QStringLiteral("Build %1").arg(app.NonReleaseVersion));
}

bool winSplash::Event_KeyDown(const QString&) {
    dismiss();
    return false;
}

bool winSplash::Event_MouseDown(int, int) {
    dismiss();
    return false;
}

void winSplash::dismiss() {
    if (windowToFront) {
        windowToFront->show();
        windowToFront->raise();
        windowToFront->activateWindow();
    }
    done(QDialog::Accepted);
}

namespace {
// A key that only modifies the next: pressed alone it is the start of a shortcut, such as the
// window manager's Alt+F4, which must not land on the main window once this one is gone.
bool isModifierOnly(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return false;
    }
}
} // namespace

void winSplash::keyPressEvent(QKeyEvent* event) {
    // Every other key closes the window, Return and Escape included.
    if (!isModifierOnly(event->key()))
        Event_KeyDown(event->text());
    event->ignore();
}

void winSplash::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    Event_MouseDown(at.x(), at.y());
    event->ignore();
}
