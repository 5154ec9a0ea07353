#include "shell/ImageResources.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <algorithm>

// At file scope: the macro declares the resource initialiser in the enclosing namespace.
static void registerPictureResources() {
    Q_INIT_RESOURCE(quarnix);
}

namespace {
// Edge lengths an icon is commonly asked for; each gets its own rendering, not a scaled one.
constexpr int IconEdges[] = {16, 24, 32, 48, 64};
constexpr qreal IconRatios[] = {1.0, 2.0};

int ratioKey(qreal devicePixelRatio) {
    return qRound(devicePixelRatio * 100);
}
} // namespace

struct PictureStore::Opened {
    std::unique_ptr<QSvgRenderer> renderer;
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
        auto renderer = std::make_unique<QSvgRenderer>(file.readAll());
        if (!renderer->isValid() || renderer->defaultSize().isEmpty())
            continue;
        auto entry = std::make_unique<Opened>();
        entry->naturalSize = renderer->defaultSize();
        entry->renderer = std::move(renderer);
        return opened.emplace(name, std::move(entry)).first->second.get();
    }
    return nullptr;
}

QImage PictureStore::render(Opened& picture, QSize pixels, qreal devicePixelRatio) const {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        picture.renderer->render(&painter);
    }
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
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
        image = render(*found, (QSizeF(found->naturalSize) * devicePixelRatio).toSize(),
                       devicePixelRatio);
    return image;
}

QIcon PictureStore::icon(const QString& name) {
    Opened* found = open(name);
    if (!found)
        return {};
    if (found->icon.isNull()) {
        const QSize natural = found->naturalSize;
        QList<QSize> sizes{natural};
        for (int edge : IconEdges) {
            if (edge < std::max(natural.width(), natural.height()))
                sizes << natural.scaled(edge, edge, Qt::KeepAspectRatio);
        }
        // A pixmap per size and ratio keeps the icon sharp on standard and high-density screens;
        // the icon engine derives the disabled look from them.
        for (const QSize& size : sizes) {
            for (qreal ratio : IconRatios) {
                QPixmap pixmap = QPixmap::fromImage(render(*found, size * ratio, ratio));
                pixmap.setDevicePixelRatio(ratio);
                found->icon.addPixmap(pixmap);
            }
        }
    }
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
