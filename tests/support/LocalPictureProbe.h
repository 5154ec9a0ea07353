#pragma once

// Whether a text viewer reads a picture from this computer when the page it shows names one.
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
