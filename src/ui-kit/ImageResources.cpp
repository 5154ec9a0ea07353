#include "ui-kit/ImageResources.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <algorithm>

// At file scope: the macro declares the resource initialiser in the enclosing namespace.
static void registerPictureResources() {
    Q_INIT_RESOURCE(quarnix);
}

namespace {
int ratioKey(qreal devicePixelRatio) {
    return qRound(devicePixelRatio * 100);
}

QImage rendering(QSvgRenderer& renderer, QSize pixels, qreal devicePixelRatio) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

// An icon drawn from its picture at the size and pixel ratio it is shown at, when it is first
// shown so: a toolbar draws each picture once, at its own size, sharp on any screen.
class PictureIconEngine : public QIconEngine {
public:
    PictureIconEngine(std::shared_ptr<QSvgRenderer> renderer, QSize naturalSize)
        : drawings(std::make_shared<Drawings>(Drawings{std::move(renderer), naturalSize, {}})) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size() * ratio, mode, state, ratio));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // `size` in device pixels, `scale` pixels per point.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
        if (scale <= 0)
            scale = 1.0;
        const QSize shown = fitted((QSizeF(size) / scale).toSize());
        const QSize pixels = (QSizeF(shown) * scale).toSize();
        if (pixels.isEmpty())
            return {};
        const quint64 key =
            (quint64(pixels.width()) << 40) | (quint64(pixels.height()) << 8) | quint64(mode);
        QPixmap& kept = drawings->pixmaps[key];
        if (kept.isNull()) {
            QPixmap normal = QPixmap::fromImage(rendering(*drawings->renderer, pixels, scale));
            // The disabled, active and selected looks come from the application's style,
            // as for any icon made of pixmaps.
            kept = mode == QIcon::Normal ? normal : QIcon(normal).pixmap(shown, scale, mode);
        }
        return kept;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return fitted(size); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {drawings->naturalSize};
    }

    QIconEngine* clone() const override { return new PictureIconEngine(*this); }

private:
    struct Drawings {
        std::shared_ptr<QSvgRenderer> renderer;
        QSize naturalSize;
        QHash<quint64, QPixmap> pixmaps; // by pixel size and mode
    };

    PictureIconEngine(const PictureIconEngine& other) = default;

    // Never larger than the picture's own size; smaller sizes keep its proportions.
    QSize fitted(QSize size) const {
        QSize shown = drawings->naturalSize;
        if (shown.width() > size.width() || shown.height() > size.height())
            shown.scale(size, Qt::KeepAspectRatio);
        return shown;
    }

    std::shared_ptr<Drawings> drawings;
};
} // namespace

struct PictureStore::Opened {
    std::shared_ptr<QSvgRenderer> renderer;
    QSize naturalSize;
    QHash<int, QImage> renderings; // by pixel ratio in hundredths
    QIcon icon;
};

PictureStore::PictureStore(QStringList folders) : folders(std::move(folders)) {}

PictureStore::~PictureStore() = default;

PictureStore::Opened* PictureStore::open(const QString& name) {
    if (auto found = opened.find(name); found != opened.end())
        return found->second.get();
    ++lookupCount[name];
    for (const QString& folder : folders) {
        QFile file(folder + QLatin1Char('/') + name + QStringLiteral(".svg"));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        auto renderer = std::make_shared<QSvgRenderer>(file.readAll());
        if (!renderer->isValid() || renderer->defaultSize().isEmpty())
            continue;
        auto entry = std::make_unique<Opened>();
        entry->naturalSize = renderer->defaultSize();
        entry->renderer = std::move(renderer);
        return opened.emplace(name, std::move(entry)).first->second.get();
    }
    return nullptr;
}

QImage PictureStore::picture(const QString& name) {
    return picture(name, 1.0);
}

QImage PictureStore::picture(const QString& name, qreal devicePixelRatio) {
    Opened* found = open(name);
    if (!found)
        return {};
    if (devicePixelRatio <= 0)
        devicePixelRatio = 1.0;
    QImage& image = found->renderings[ratioKey(devicePixelRatio)];
    if (image.isNull())
        image =
            rendering(*found->renderer, (QSizeF(found->naturalSize) * devicePixelRatio).toSize(),
                      devicePixelRatio);
    return image;
}

QIcon PictureStore::icon(const QString& name) {
    Opened* found = open(name);
    if (!found)
        return {};
    if (found->icon.isNull())
        found->icon = QIcon(new PictureIconEngine(found->renderer, found->naturalSize));
    return found->icon;
}

QImage ImageResources::picture(const QString& name) {
    return store().picture(name);
}

QImage ImageResources::picture(const QString& name, qreal devicePixelRatio) {
    return store().picture(name, devicePixelRatio);
}

QIcon ImageResources::icon(const QString& name) {
    return store().icon(name);
}

PictureStore& ImageResources::store() {
    // Kept until the process ends; never destroyed, so no pixmap outlives the application object.
    static PictureStore* const pictures = [] {
        registerPictureResources();
        return new PictureStore({QStringLiteral(":/pictures")});
    }();
    return *pictures;
}
