#include "rendering/WedgeTiles.h"

#include "rendering/ClockFacePainter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSemaphore>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

namespace {

// Tiles across the dial for each thread squared: enough that a helper that finishes early
// finds another, few enough that a thin wedge reaches only a handful (each fill is set up again
// in every tile it reaches, a label strip copied again in part).
constexpr double TilesAcrossPerThreadSquared = 3.5;
constexpr int LeasttileSide = 64;

// Whether any point within `margin` of the line lies in the rectangle (erring on "yes").
bool lineReaches(const QLineF& line, double margin, const QRect& rect) {
    const QRectF area = QRectF(rect).adjusted(-margin, -margin, margin + 1, margin + 1);
    double from = 0.0, to = 1.0;
    const QPointF d = line.p2() - line.p1();
    const auto clip = [&](double towards, double room) {
        if (towards == 0.0)
            return room >= 0.0;
        const double t = room / towards;
        if (towards < 0.0)
            from = std::max(from, t);
        else
            to = std::min(to, t);
        return from <= to;
    };
    return clip(-d.x(), line.p1().x() - area.left()) && clip(d.x(), area.right() - line.p1().x()) &&
           clip(-d.y(), line.p1().y() - area.top()) && clip(d.y(), area.bottom() - line.p1().y());
}

} // namespace

WedgeTiles::WedgeTiles(const ClockFace& face, std::vector<const LabelPictures::Picture*> labels)
    : face(face), labels(std::move(labels)), fills(face.wedges.size()),
      labelBounds(face.wedges.size()) {
    this->labels.resize(face.wedges.size(), nullptr);
    const double radius = face.wedgeRect.width() / 2.0;
    const QPointF centre = face.wedgeRect.center();
    for (size_t i = 0; i < face.wedges.size(); ++i) {
        const DialWedge& wedge = face.wedges[i];
        if (!wedge.drawable || wedge.isMarker())
            continue;
        Reach& reach = fills[i];
        reach.box = ClockFacePainter::sectorBounds(face, wedge);
        // A thin wedge lies within half its far end's width of its middle line.
        const double halfSpan = std::abs(wedge.span) / 2.0;
        if (halfSpan < std::numbers::pi / 12.0) {
            const double middle = wedge.startAngle + wedge.span / 2.0;
            reach.middle = QLineF(centre, centre + (radius + 2.0) *
                                                       QPointF(std::cos(middle), std::sin(middle)));
            reach.margin = radius * std::tan(halfSpan) + 2.0;
        }
        if (const LabelPictures::Picture* label = this->labels[i])
            labelBounds[i] = label->bounds(wedge.labelCentre);
    }
}

bool WedgeTiles::fillReaches(size_t wedge, const QRect& tile) const {
    const Reach& reach = fills[wedge];
    if (!reach.box.intersects(tile))
        return false;
    return reach.margin < 0.0 || lineReaches(reach.middle, reach.margin, tile);
}

int WedgeTiles::threads() {
    return QThreadPool::globalInstance()->maxThreadCount();
}

void WedgeTiles::paint(QImage& picture, const QRect& clip) const {
    const QRect area = clip.intersected(picture.rect());
    if (area.isEmpty())
        return;
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = std::max(1, WedgeTiles::threads());
    const int tileSide =
        std::max(LeasttileSide, static_cast<int>(face.wedgeRect.width() /
                                                 std::sqrt(TilesAcrossPerThreadSquared * threads)));
    // Tiles laid out from the one centred on the face, nearest first: the nearer the centre,
    // the more wedges and labels reach a tile, and the one holding the centre all of them.
    const QPoint centre = face.centre;
    const int left = centre.x() - tileSide / 2 -
                     (centre.x() - tileSide / 2 - area.left() + tileSide - 1) / tileSide * tileSide;
    const int top = centre.y() - tileSide / 2 -
                    (centre.y() - tileSide / 2 - area.top() + tileSide - 1) / tileSide * tileSide;
    std::vector<QRect> tiles;
    for (int y = top; y <= area.bottom(); y += tileSide)
        for (int x = left; x <= area.right(); x += tileSide) {
            const QRect tile = QRect(x, y, tileSide, tileSide).intersected(area);
            if (!tile.isEmpty())
                tiles.push_back(tile);
        }
    const auto distance = [centre](const QRect& tile) {
        const QPoint d = tile.center() - centre;
        return d.x() * d.x() + d.y() * d.y();
    };
    std::sort(tiles.begin(), tiles.end(),
              [&](const QRect& a, const QRect& b) { return distance(a) < distance(b); });

    // Every thread paints through a picture of its own over the same pixels; the tiles'
    // clips keep them apart.
    uchar* const pixels = picture.bits();
    const QSize size = picture.size();
    const qsizetype bytesPerLine = picture.bytesPerLine();
    const QImage::Format format = picture.format();
    std::atomic<size_t> next{0};
    const auto paintTiles = [&] {
        QImage view(pixels, size.width(), size.height(), bytesPerLine, format);
        QPainter painter(&view);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                               QPainter::SmoothPixmapTransform);
        for (size_t j = next++; j < tiles.size(); j = next++)
            paintTile(painter, view, tiles[j]);
    };
    // Only helpers free now are asked: this thread paints whatever tiles they leave.
    QSemaphore finished;
    int started = 0;
    for (int i = 1; i < std::min(threads, static_cast<int>(tiles.size())); ++i) {
        if (!pool->tryStart([&] {
                paintTiles();
                finished.release();
            }))
            break;
        ++started;
    }
    paintTiles();
    finished.acquire(started);
}

void WedgeTiles::paintTile(QPainter& painter, QImage& target, const QRect& tile) const {
    painter.setClipRect(tile);
    // As the wedges are painted in one go: fills unsmoothed, each followed by its label.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    for (size_t i = 0; i < face.wedges.size(); ++i) {
        const DialWedge& wedge = face.wedges[i];
        if (!wedge.drawable || wedge.isMarker())
            continue;
        if (fillReaches(i, tile))
            painter.fillPath(ClockFacePainter::sector(face, wedge), wedge.fill);
        if (labels[i] && labelBounds[i].intersects(tile))
            labels[i]->drawAt(painter, target, wedge.labelCentre, tile);
    }
}
