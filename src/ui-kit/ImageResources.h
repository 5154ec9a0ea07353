#pragma once

#include <QHash>
#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>
#include <unordered_map>

class QSvgRenderer;

// Named SVG pictures found in a list of folders (resource paths included). A picture is opened
// at its first use and kept from then on; a name that is not found is kept as nothing, so the
// next use looks for it again.
class PictureStore {
public:
    explicit PictureStore(QStringList folders);
    ~PictureStore();
    PictureStore(const PictureStore&) = delete;
    PictureStore& operator=(const PictureStore&) = delete;

    // The picture at its natural size (one image pixel per point); null when not found.
    QImage picture(const QString& name);
    // The picture rendered for a screen of the given pixel ratio: natural size times the ratio
    // in pixels, carrying that ratio, so painters draw it at its natural size but sharp.
    QImage picture(const QString& name, qreal devicePixelRatio);
    // An icon drawn at the sizes and pixel ratios it is shown at, when first shown so; never
    // larger than the picture's own size. Null when not found.
    QIcon icon(const QString& name);

    // How often the store went looking for the name's file (once when found, every use when not).
    int lookups(const QString& name) const { return lookupCount.value(name); }

private:
    struct Opened;
    Opened* open(const QString& name);

    QStringList folders;
    std::unordered_map<QString, std::unique_ptr<Opened>> opened;
    QHash<QString, int> lookupCount;
};

// The application's named pictures, stored with the application.
class ImageResources {
public:
    static QImage picture(const QString& name);
    static QImage picture(const QString& name, qreal devicePixelRatio);
    static QIcon icon(const QString& name);
    // The one store behind the accessors.
    static PictureStore& store();
};
