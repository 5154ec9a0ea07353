#include "app/frmMain.h"

#include "app/App.h"
#include "app/DateDifference.h"
#include "app/MenuBar1.h"
#include "app/tbNew.h"
#include "editing/SegmentListView.h"
#include "editing/contInspector.h"
#include "editing/myNSColorPanel.h"
#include "preferences/Preferences.h"
#include "ui-kit/Appearance.h"
#include "ui-kit/EventCanvas.h"
#include "ui-kit/RoundedRect.h"
#include "ui-kit/ScreenFit.h"
#include "ui-kit/UiServices.h"

#include <QCloseEvent>
#include <QLoggingCategory>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <utility>

Q_LOGGING_CATEGORY(canvasLog, "quarnix.canvas", QtInfoMsg)

namespace {
frmMain* theWindow = nullptr;

// The clock canvas and its frame as designed, in a content area of frmMain::DesignSize.
constexpr QRect DesignedRectCanvas{310, 10, 960, 686};
constexpr QRect DesignedCanvas1{316, 21, 948, 669};
} // namespace

frmMain& frmMain::instance() {
    if (!theWindow) {
        theWindow = new frmMain();
        theWindow->show();
        theWindow->Event_Open();
    }
    return *theWindow;
}

bool frmMain::exists() {
    return theWindow != nullptr;
}

frmMain::frmMain() {
    theWindow = this;
    _Layout();
    CreateControls();
    wireEvents();
}

frmMain::~frmMain() {
    // The colour panel is a window of its own, so it does not end with this one by itself.
    delete myNSColorPanel::sharedIfBuilt();
    if (theWindow == this)
        theWindow = nullptr;
}

void frmMain::_Layout() {
    buildMenus();
    setWindowTitle(state.title());
    setMaximumSize(32000, 32000);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    content->setMinimumSize(MinimumSize);
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, Appearance::LayoutLook.windowBackground);
    content->setPalette(palette);
    setCentralWidget(content);
}

void frmMain::CreateControls() {
    QWidget* content = centralWidget();
    content->resize(DesignSize);
    const auto addFrame = [content](const char* name, QRect designed) {
        auto* frame = new RoundedRect(content);
        frame->setObjectName(QString::fromUtf8(name));
        frame->setGeometry(designed);
        frame->setFillColor(Appearance::LayoutLook.frameFill);
        return frame;
    };
    const auto addCanvas = [content](const char* name, QRect designed) {
        auto* canvas = new EventCanvas(content);
        canvas->setObjectName(QString::fromUtf8(name));
        canvas->setGeometry(designed);
        return canvas;
    };
    using E = AnchorLayout::Edge;

    // Created back to front: each frame lies under the control it frames.
    rectCanvas_ = addFrame("rectCanvas", DesignedRectCanvas);
    anchors.add(rectCanvas_, E::AllEdges, DesignSize);

    tbMain1_ = new tbNew(this);
    addToolBar(Qt::TopToolBarArea, tbMain1_);

    StatusBar_ = addCanvas("StatusBar", {0, 696, 1280, 24});
    anchors.add(StatusBar_, E::Left | E::Right | E::Bottom, DesignSize);

    rectLogo_ = addFrame("rectLogo", {10, 552, 290, 144});
    anchors.add(rectLogo_, E::Left | E::Bottom, DesignSize);

    cLogo_ = addCanvas("cLogo", {15, 560, 280, 125});
    anchors.add(cLogo_, E::Left | E::Bottom, DesignSize);

    Canvas1_ = addCanvas("Canvas1", DesignedCanvas1);
    Canvas1_->setAttribute(Qt::WA_OpaquePaintEvent, false);
    anchors.add(Canvas1_, E::AllEdges, DesignSize);

    rectListbox_ = addFrame("rectListbox", {10, 10, 290, 532});
    anchors.add(rectListbox_, E::Left | E::Top | E::Bottom, DesignSize);

    lbClock_ = new SegmentListView(content);
    lbClock_->setObjectName(QStringLiteral("lbClock"));
    lbClock_->setGeometry(14, 16, 282, 518);
    lbClock_->setSegmentTable(&state.rows());
    anchors.add(lbClock_, E::Left | E::Top | E::Bottom, DesignSize);

    content->installEventFilter(this);
    // The designed size where the screen has room for it; the windowing system places it.
    // Made before it is sized, the window knows its frame where the platform says it at once;
    // X11 says it only once the window shows, and the window is fitted again then.
    create();
    const QRect designed(pos(), DesignSize.grownBy({0, chromeHeight(), 0, 0}));
    resize(ScreenFit::onScreen(*this, designed).size());
    frames.fitMade(QRect());
}

void frmMain::followFrame() {
    const QMargins frame = ScreenFit::frameOf(*this);
    if (!isVisible() || frame.isNull() ||
        (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const std::optional<QRect> refit = frames.frameSeen(frame);
    if (!refit)
        return;
    const QRect fitted = ScreenFit::onScreen(*this, refit->isNull() ? geometry() : *refit);
    if (fitted != geometry())
        setGeometry(fitted);
}

void frmMain::layOutAsDesigned() {
    const QSize content = centralWidget()->size();
    const int inspectorRoom = conSidePanel_ ? conSidePanel_->width() : 0;
    const std::pair<QWidget*, QRect> designed[] = {{rectCanvas_, DesignedRectCanvas},
                                                   {Canvas1_, DesignedCanvas1}};
    for (const auto& [control, rect] : designed) {
        QRect place = AnchorLayout::place(rect, DesignSize, AnchorLayout::AllEdges, content);
        place.setWidth(place.width() - inspectorRoom);
        setControlGeometry(control, place);
    }
}

int frmMain::chromeHeight() const {
    return menuBar()->sizeHint().height() + tbMain1_->sizeHint().height();
}

void frmMain::wireEvents() {
    // The window follows the clock: every edit of the clock repaints what shows it.
    connect(&state, &ClockState::changed, this, &frmMain::clockWasModified);
    connect(tbMain1_, &tbNew::itemPressed, this, &frmMain::tbMain1_Action);
    connect(tbMain1_, &tbNew::dropDownChosen, this, &frmMain::tbMain1_DropDownMenuAction);
    // Before a menu opens or a shortcut is matched, as after every edit of the clock.
    connect(menuBar1(), &MenuBar1::updatingItems, this, &frmMain::enableCommands);
    menuBar1()->updateItems();

    StatusBar_->onPaint = [this](QPainter& p) {
        StatusBar_Paint(p);
    };
    StatusBar_->onMousePress = [this](QMouseEvent* e) {
        if (StatusBar_MouseDown(qRound(e->position().x()), qRound(e->position().y())))
            e->accept();
    };
    cLogo_->onPaint = [this](QPainter& p) {
        cLogo_Paint(p);
    };
    cLogo_->onDragEnter = [this](QDragEnterEvent* e) {
        cLogo_DragEnter(e);
    };
    cLogo_->onDragLeave = [this](QDragLeaveEvent*) {
        cLogo_DragExit();
    };
    cLogo_->onDrop = [this](QDropEvent* e) {
        cLogo_DropObject(e);
    };
    cLogo_->onMousePress = [this](QMouseEvent*) {
        cLogo_MouseDown();
    };
    Canvas1_->onPaint = [this](QPainter& p) {
        Canvas1_Paint(p);
    };
    Canvas1_->onMousePress = [this](QMouseEvent* e) {
        Canvas1_MouseDown(qRound(e->position().x()), qRound(e->position().y()));
    };
    Canvas1_Open();
    connect(lbClock_, &SegmentListView::rowDropped, this, &frmMain::lbClock_DragReorderRows);
    lbClock_->cellBackgroundPainter = [this](QPainter& g, QSize cell, int row, int column) {
        lbClock_CellBackgroundPaint(g, cell, row, column);
    };
    wireListEvents();
}

void frmMain::Event_Open() {
    // In light appearance the layout's look stands.
    if (Appearance::isDarkMode())
        applyLook(true);

    cmFont defaultClock(QStringLiteral("Arial"), 0, 12);
    cmFont defaultAnnotation(QStringLiteral("Arial"), 0, 10);
    const QDateTime openedAt = QDateTime::currentDateTime();
    Preferences::dtCheck = QDateTime::currentDateTime();
    Preferences::ReadPreferences(
        QStringLiteral("FernLark"), QStringLiteral("Quarnix"),
        {defaultClock, defaultAnnotation, App::instance().LastVersionChecked});
    state.openWithDefaults(defaultClock, defaultAnnotation, Preferences::iOrientation);

    // The update schedule: "On Startup" checks at every start, "Weekly" once more than seven
    // whole days have passed since the last check. A check date ahead of today (a clock set
    // wrong back then) is renewed too, so that it cannot stop the checks until that day.
    if (Preferences::iCheckUpdates == 0)
        CheckVersion(true);
    const qint64 daysSinceCheck = DateDifference::between(openedAt, Preferences::dtCheck).TotalDay;
    if (Preferences::iCheckUpdates == 1 && (daysSinceCheck > 7 || daysSinceCheck < 0)) {
        CheckVersion(true);
        Preferences::dtCheck = QDateTime::currentDateTime();
        Preferences::SavePreferences(QStringLiteral("FernLark"), QStringLiteral("Quarnix"),
                                     state.fntDefaultClock(), state.fntDefaultAnnotation());
    }

    cLogo_->setAcceptDrops(true);

    followAppearance();
    showWhatsNewWhenDue();
}

void frmMain::Canvas1_Open() {
    // Pictures dropped on the face are taken and ignored; logos go to the logo area.
    Canvas1_->setAcceptDrops(true);
}

void frmMain::Canvas1_MouseDown(int x, int y) {
    qCDebug(canvasLog).noquote() << QStringLiteral("X: %1 Y: %2").arg(x).arg(y);
}

void frmMain::Event_Resized() {
    anchors.apply(centralWidget()->size());
}

bool frmMain::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
        followFrame();
        break;
    case QEvent::WindowStateChange:
        if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
            frames.maximised();
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        Event_Resized();
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::closeEvent(QCloseEvent* event) {
    // Closing with unsaved changes asks the quit question; "No" keeps the window open.
    if (App::instance().Event_CancelClose()) {
        event->ignore();
        return;
    }
    event->accept();
    App::instance().quitNow(0);
}

void frmMain::applyLook(bool dark) {
    const Appearance::Look& look = Appearance::look(dark);
    tbMain1_->applyLook(dark);
    QPalette palette = centralWidget()->palette();
    palette.setColor(QPalette::Window, look.windowBackground);
    centralWidget()->setPalette(palette);
    for (RoundedRect* frame : {rectCanvas_, rectListbox_, rectLogo_})
        frame->setFillColor(look.frameFill);
    if (conSidePanel_) {
        conSidePanel_->RoundRectangle1->setFillColor(look.inspectorInner);
        conSidePanel_->setBackgroundColor(look.inspectorBackground);
    }
}

void frmMain::lbClock_DragReorderRows(int from, int to) {
    if (state.moveSegment(from, to))
        lbClock_->selectRow(to);
}

void frmMain::setControlGeometry(QWidget* control, const QRect& geometry) {
    anchors.remeasure(control, geometry, centralWidget()->size());
    control->setGeometry(AnchorLayout::shown(geometry));
}

void frmMain::setControlWidth(QWidget* control, int width) {
    QRect place = control->geometry();
    place.setWidth(width);
    setControlGeometry(control, place);
}

void frmMain::clockWasModified() {
    setWindowTitle(state.title());
    enableCommands();
    if (state.imgLogo().cacheKey() != shownLogo)
        cLogo_->update();
    StatusBar_->update();
    // One command may make several edits (a document is taken in two steps); the face is
    // looked at once, after all of them.
    if (faceCheckDue)
        return;
    faceCheckDue = true;
    QMetaObject::invokeMethod(this, &frmMain::repaintFaceWhenChanged, Qt::QueuedConnection);
}

void frmMain::repaintFaceWhenChanged() {
    faceCheckDue = false;
    if (!shownFace.isCurrent(state, faceSurface()))
        Canvas1_->update();
}
