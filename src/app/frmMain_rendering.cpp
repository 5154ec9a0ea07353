// The main window's clock face, status bar and logo area.
#include "app/frmMain.h"

#include "rendering/ClockFacePainter.h"
#include "rendering/LogoArea.h"
#include "rendering/LogoImport.h"
#include "rendering/StatusLine.h"
#include "ui-kit/Appearance.h"
#include "ui-kit/EventCanvas.h"
#include "ui-kit/ImageResources.h"
#include "ui-kit/UiServices.h"

#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>

namespace {

// The closed hand shows while a drag is over the logo area; set at most once, so a single
// restore always brings the pointer back.
bool dragCursorShown = false;

void showDragCursor() {
    if (dragCursorShown)
        return;
    QGuiApplication::setOverrideCursor(Qt::ClosedHandCursor);
    dragCursorShown = true;
}

void restorePointer() {
    if (!dragCursorShown)
        return;
    QGuiApplication::restoreOverrideCursor();
    dragCursorShown = false;
}

} // namespace

void frmMain::Canvas1_Paint(QPainter& painter) {
    ClockFacePainter::paintBackground(painter, Canvas1_->size(), Appearance::isDarkMode());
    DrawClock(painter);
}

FaceLayout::Surface frmMain::faceSurface() const {
    return {Canvas1_->size(), Canvas1_->devicePixelRatioF(), Appearance::isDarkMode()};
}

void frmMain::DrawClock(QPainter& g) {
    const FaceLayout::Surface surface = faceSurface();
    ClockFacePainter(g, surface.dark).paint(shownFace.of(state, surface), surface.size);
}

void frmMain::StatusBar_Paint(QPainter& painter) {
    StatusLine::paint(painter, state, StatusBar_->size(), StatusBar_->font(),
                      Appearance::isDarkMode());
}

bool frmMain::StatusBar_MouseDown(int x, int) {
    if (StatusLine::opensProperties(x))
        NameClock();
    return true;
}

void frmMain::cLogo_Paint(QPainter& painter) {
    const QColor textColor = Appearance::isDarkMode() ? Qt::white : Qt::black;
    shownLogo = state.imgLogo().cacheKey();
    LogoArea::paint(painter, cLogo_->size(), state.imgLogo(),
                    ImageResources::picture(QStringLiteral("v3_logo"), cLogo_->devicePixelRatioF()),
                    cLogo_->font(), textColor);
}

void frmMain::cLogo_DragEnter(QDragEnterEvent* event) {
    // Any file may be dropped: the drop itself tells the user when it is no logo.
    if (!event->mimeData()->hasUrls())
        return;
    showDragCursor();
    event->acceptProposedAction();
}

void frmMain::cLogo_DragExit() {
    restorePointer();
}

void frmMain::cLogo_DropObject(QDropEvent* event) {
    restorePointer();
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty())
        return;
    event->acceptProposedAction();
    // Of several files dropped at once only the first is looked at.
    const QString path = urls.constFirst().toLocalFile();
    if (path.isEmpty() || !LogoImport::isDroppableLogo(path)) {
        UiServices::instance().inform(LogoImport::UnsupportedDropMessage);
        return;
    }
    OpenPicture(path);
}

void frmMain::cLogo_MouseDown() {
    LoadPicture();
}

void frmMain::LoadPicture() {
    UiServices::FileRequest request;
    request.filter = LogoImport::dialogFilter();
    const QString path = UiServices::instance().chooseFileToOpen(request);
    if (!path.isEmpty())
        OpenPicture(path);
}

bool frmMain::OpenPicture(const QString& path) {
    // All or nothing: a refused file leaves the logo, its path and its data as they were.
    const LogoImport::Result imported = LogoImport::read(path);
    if (imported.outcome != LogoImport::Outcome::Imported) {
        UiServices::instance().inform(imported.message());
        return false;
    }
    state.setLogo(imported.picture, imported.pictureData, imported.nativePath);
    return true;
}

void frmMain::ClearLogo() {
    state.clearLogo();
}
