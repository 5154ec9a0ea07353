#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// The application's named pictures, opened by name at first use and kept from then on.
// A name that is not found gives a null picture and is looked up again next time.
class ImageResources {
public:
    static QImage picture(const QString& name);
    static QIcon icon(const QString& name);
};
