#pragma once

// Pictures on this computer that a text from outside may name: whether they are read or drawn.
#include <QColor>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

inline bool readsLocalPicture(QTextBrowser& viewer) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("private.png"));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    if (!picture.save(path))
        return false;
    const QUrl local = QUrl::fromLocalFile(path);
    viewer.setHtml(QStringLiteral("<p>Notes</p><img src=\"%1\">").arg(local.toString()));
    return !viewer.document()->resource(QTextDocument::ImageResource, local).isNull();
}

// A red picture in a folder of its own, and the markup that names it.
struct RedPictureFile {
    explicit RedPictureFile(QSize size = {40, 40}) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::red);
        picture.save(path);
    }
    QString markup() const {
        return QStringLiteral("<img src=\"%1\">").arg(QUrl::fromLocalFile(path).toString());
    }
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("red.png"));
};

// Whether anything of that red picture was drawn.
inline bool showsRed(const QImage& shown) {
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixelColor(x, y) == QColor(Qt::red))
                return true;
    return false;
}
