// The main window's clock face, status bar and logo area.
#include "shell/frmMain.h"

#include "rendering/ClockFace.h"
#include "rendering/ClockFacePainter.h"
#include "rendering/LogoArea.h"
#include "rendering/LogoImport.h"
#include "rendering/StatusLine.h"
#include "shell/Appearance.h"
#include "shell/EventCanvas.h"
#include "shell/ImageResources.h"
#include "shell/UiServices.h"

#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPaintEngine>
#include <QPainter>
#include <optional>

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

namespace {
// The picture format a paint lands in, when the face may be kept for it: a raster picture of
// 32-bit pixels, one pixel a point, onto which a kept face is copied exactly.
std::optional<QImage::Format> keepableFormat(QPainter& painter) {
    const QPaintDevice* device =
        painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image || device->devicePixelRatio() != 1.0)
        return std::nullopt;
    const QImage::Format format = static_cast<const QImage*>(device)->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
        return std::nullopt;
    return format;
}
} // namespace

void frmMain::Canvas1_Paint(QPainter& painter) {
    const QSize canvas = Canvas1_->size();
    const bool dark = Appearance::isDarkMode();
    const std::optional<QImage::Format> format = keepableFormat(painter);
    if (format && state.rows().count() >= static_cast<int>(FaceImage::WorthKeepingFrom)) {
        // A large clock's face is kept, and a change to a few wedges redraws only their parts.
        const ClockFace& face = keptLayout.of(state, canvas);
        painter.drawImage(QPoint(0, 0), keptFace.paint(face, canvas, dark, *format));
    } else {
        keptFace.clear();
        keptLayout.clear();
        ClockFacePainter::paintBackground(painter, canvas, dark);
        DrawClock(painter);
    }
    shownFace = currentFace();
}

FaceInputs frmMain::currentFace() const {
    return FaceInputs::of(state, Canvas1_->size(), Canvas1_->devicePixelRatioF(),
                          Appearance::isDarkMode());
}

void frmMain::DrawClock(QPainter& g) {
    const QSize canvas = Canvas1_->size();
    const ClockFace face =
        ClockFace::layout(state.iClock(), state.iRunningTime(), dialSegments(state.rows()), canvas);
    ClockFacePainter(g, Appearance::isDarkMode()).paint(face, canvas);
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
