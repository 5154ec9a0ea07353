#include "rendering/WedgeTiles.h"

#include "rendering/LineClip.h"
#include "rendering/SectorOutlines.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSemaphore>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <numeric>
#include <optional>

namespace {

// Tiles across the dial for each thread squared: enough that a helper that finishes early
// finds another, few enough that a thin wedge reaches only a handful (each fill is set up again
// in every tile it reaches, a label strip copied again in part).
constexpr double TilesAcrossPerThreadSquared = 3.5;
constexpr int LeastTileSide = 64;
// Half the side of the small tile around the centre.
constexpr int CentreReach = 4;

// Whether any point within `margin` of the line lies in the rectangle (erring on "yes").
bool lineReaches(const QLineF& line, double margin, const QRect& rect) {
    return partWithin(line, QRectF(rect).adjusted(-margin, -margin, margin + 1, margin + 1))
        .has_value();
}

} // namespace

WedgeTiles::WedgeTiles(const ClockFace& face, std::vector<const LabelPictures::Picture*> labels)
    : face(face), labels(std::move(labels)), fills(face.wedges.size()),
      labelBounds(face.wedges.size()), outlines(std::make_unique<SectorOutlines>(face)) {
    this->labels.resize(face.wedges.size(), nullptr);
    for (size_t i = 0; i < face.wedges.size(); ++i) {
        const DialWedge& wedge = face.wedges[i];
        if (!wedge.drawable || wedge.isMarker())
            continue;
        Reach& reach = fills[i];
        reach.box = ClockFacePainter::sectorBounds(face, wedge);
        reach.thin = ClockFacePainter::thinSector(face, wedge);
        if (const LabelPictures::Picture* label = this->labels[i])
            labelBounds[i] = label->bounds(wedge.labelCentre);
    }
}

WedgeTiles::~WedgeTiles() = default;

bool WedgeTiles::fillReaches(size_t wedge, const QRect& tile) const {
    const Reach& reach = fills[wedge];
    if (!reach.box.intersects(tile))
        return false;
    return !reach.thin || lineReaches(reach.thin->middle, reach.thin->margin, tile);
}

int WedgeTiles::threads() {
    return QThreadPool::globalInstance()->maxThreadCount();
}

WedgeTiles::Grid::Grid(const ClockFace& face, const QRect& area, int threads)
    : side(std::max(LeastTileSide,
                    static_cast<int>(face.wedgeRect.width() /
                                     std::sqrt(TilesAcrossPerThreadSquared * threads)))) {
    // Laid out so that one cell is centred on the face.
    const auto firstEdge = [this](int centre, int from) {
        const int edge = centre - side / 2;
        return edge - (edge - from + side - 1) / side * side;
    };
    left = std::min(area.left(), firstEdge(face.centre.x(), area.left()));
    top = std::min(area.top(), firstEdge(face.centre.y(), area.top()));
    columns = (area.right() - left) / side + 1;
    rows = (area.bottom() - top) / side + 1;
    cellTiles.resize(size_t(columns) * size_t(rows));
    const auto add = [&](size_t cell, const QRect& tile) {
        if (tile.isEmpty())
            return;
        cellTiles[cell].push_back(static_cast<int>(all.size()));
        all.push_back(tile);
    };
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const size_t cell = size_t(row) * columns + column;
            const QRect whole =
                QRect(left + column * side, top + row * side, side, side).intersected(area);
            if (!whole.contains(face.centre)) {
                add(cell, whole);
                continue;
            }
            // Every wedge reaches the centre, and is set up again in each tile it reaches: the
            // cell holding it is cut into a small square around it and four pieces about that,
            // each reached by the wedges heading its way only.
            const QRect middle = QRect(face.centre - QPoint(CentreReach, CentreReach),
                                       QSize(2 * CentreReach, 2 * CentreReach))
                                     .intersected(whole);
            add(cell, middle);
            add(cell,
                QRect(QPoint(whole.left(), whole.top()), QPoint(whole.right(), middle.top() - 1)));
            add(cell, QRect(QPoint(middle.right() + 1, middle.top()),
                            QPoint(whole.right(), middle.bottom())));
            add(cell, QRect(QPoint(whole.left(), middle.bottom() + 1),
                            QPoint(whole.right(), whole.bottom())));
            add(cell, QRect(QPoint(whole.left(), middle.top()),
                            QPoint(middle.left() - 1, middle.bottom())));
            aboutCentre = cellTiles[cell];
        }
    }
}

std::vector<int> WedgeTiles::Grid::tilesNear(const QLineF& line, double reach) const {
    // The cells about points half a cell apart along the line hold every point within `reach`
    // of it; of their tiles, those within `reach` of the line (a pixel more, to be sure).
    const double step = side / 2.0;
    const int steps = std::max(1, static_cast<int>(std::ceil(line.length() / step)));
    const double around = reach + step / 2.0 + 1.0;
    std::vector<int> near;
    for (int i = 0; i <= steps; ++i) {
        const QPointF at = line.pointAt(static_cast<double>(i) / steps);
        const QRectF box(at - QPointF(around, around), at + QPointF(around, around));
        const int fromColumn =
            std::max(0, static_cast<int>(std::floor((box.left() - left) / side)));
        const int toColumn =
            std::min(columns - 1, static_cast<int>(std::floor((box.right() - left) / side)));
        const int fromRow = std::max(0, static_cast<int>(std::floor((box.top() - top) / side)));
        const int toRow =
            std::min(rows - 1, static_cast<int>(std::floor((box.bottom() - top) / side)));
        for (int row = fromRow; row <= toRow; ++row) {
            for (int column = fromColumn; column <= toColumn; ++column) {
                for (int index : cellTiles[size_t(row) * columns + column]) {
                    if (std::find(near.begin(), near.end(), index) == near.end() &&
                        lineReaches(line, reach + 1.0, all[size_t(index)]))
                        near.push_back(index);
                }
            }
        }
    }
    return near;
}

void WedgeTiles::paint(QImage& picture, const QRect& clip, const LinesOver& over) const {
    const QRect area = clip.intersected(picture.rect());
    if (area.isEmpty())
        return;
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = std::max(1, WedgeTiles::threads());
    const Grid grid(face, area, threads);

    // The tiles about the centre first (every wedge and line reaches one of them), then the
    // others clockwise from 12 o'clock, the way the lines are drawn.
    const std::vector<QRect>& tiles = grid.tiles();
    std::vector<int> order(tiles.size());
    std::iota(order.begin(), order.end(), 0);
    const auto turn = [&](int index) {
        const QPointF d = QRectF(tiles[size_t(index)]).center() - QPointF(face.centre);
        const double angle = std::atan2(d.x(), -d.y());
        return angle < 0.0 ? angle + 2.0 * std::numbers::pi : angle;
    };
    const std::vector<int>& central = grid.centreTiles();
    const auto isCentral = [&](int index) {
        return std::find(central.begin(), central.end(), index) != central.end();
    };
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        if (isCentral(a) != isCentral(b))
            return isCentral(a);
        return turn(a) < turn(b);
    });
    // Set, with release, once a tile is painted.
    const auto painted = std::make_unique<std::atomic<bool>[]>(tiles.size());

    // Every thread paints through a picture of its own over the same pixels; the tiles'
    // clips keep them apart.
    uchar* const pixels = picture.bits();
    const QSize size = picture.size();
    const qsizetype bytesPerLine = picture.bytesPerLine();
    const QImage::Format format = picture.format();
    std::atomic<size_t> next{0};
    std::atomic<size_t> paintedCount{0}; // raised, with release, after each tile's flag
    struct TilePainter {
        QImage view;
        QPainter painter;
        TilePainter(uchar* pixels, QSize size, qsizetype bytesPerLine, QImage::Format format)
            : view(pixels, size.width(), size.height(), bytesPerLine, format), painter(&view) {
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                                   QPainter::SmoothPixmapTransform);
        }
    };
    // Paints the next tile nobody has taken; false when none is left.
    const auto paintNext = [&](TilePainter& with) {
        const size_t j = next++;
        if (j >= order.size())
            return false;
        paintTile(with.painter, with.view, tiles[size_t(order[j])]);
        std::atomic<bool>& flag = painted[size_t(order[j])];
        flag.store(true, std::memory_order_release);
        flag.notify_all();
        paintedCount.fetch_add(1, std::memory_order_release);
        return true;
    };
    // Only helpers free now are asked; each paints tiles until none is left.
    QSemaphore finished;
    int started = 0;
    for (int i = 1; i < std::min(threads, static_cast<int>(order.size())); ++i) {
        if (!pool->tryStart([&] {
                TilePainter own(pixels, size, bytesPerLine, format);
                while (paintNext(own)) {
                }
                finished.release();
            }))
            break;
        ++started;
    }
    // With no helper free, this thread paints every tile, each when a line needs it; with
    // helpers, it only draws the lines, which keeps them as early as the tiles allow.
    std::optional<TilePainter> own;
    const auto waitFor = [&](int index) {
        const std::atomic<bool>& flag = painted[size_t(index)];
        while (!flag.load(std::memory_order_acquire)) {
            if (started > 0) {
                flag.wait(false, std::memory_order_acquire);
                continue;
            }
            if (!own)
                own.emplace(pixels, size, bytesPerLine, format);
            paintNext(*own);
        }
    };
    // The lines, in order, each once every tile it can touch is painted: the ones ready are
    // drawn together.
    const std::vector<QLineF>& lines = over.lines;
    size_t firstReady = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        // Once every tile is painted, every line left is ready: no need to find its tiles.
        if (paintedCount.load(std::memory_order_acquire) == order.size())
            break;
        const std::vector<int> near = grid.tilesNear(lines[k], over.reach);
        const bool ready = std::all_of(near.begin(), near.end(), [&](int index) {
            return painted[size_t(index)].load(std::memory_order_acquire);
        });
        if (ready)
            continue;
        if (k > firstReady)
            over.draw(lines.data() + firstReady, static_cast<int>(k - firstReady));
        firstReady = k;
        for (int index : near)
            waitFor(index);
    }
    if (lines.size() > firstReady)
        over.draw(lines.data() + firstReady, static_cast<int>(lines.size() - firstReady));
    for (int index : order)
        waitFor(index);
    own.reset();
    finished.acquire(started);
}

void WedgeTiles::paintTile(QPainter& painter, QImage& target, const QRect& tile) const {
    painter.setClipRect(tile);
    // As the wedges are painted in one go: fills unsmoothed, each followed by its label.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    QPainterPath fill; // one for every wedge: painters side by side wait on each allocation
    for (size_t i = 0; i < face.wedges.size(); ++i) {
        const DialWedge& wedge = face.wedges[i];
        if (!wedge.drawable || wedge.isMarker())
            continue;
        if (fillReaches(i, tile)) {
            outlines->sector(i, fill);
            painter.fillPath(fill, wedge.fill);
        }
        if (labels[i] && labelBounds[i].intersects(tile))
            labels[i]->drawAt(painter, target, wedge.labelCentre, tile);
    }
}
