#pragma once

#include <QByteArray>

// A page of `<table><tr><td>` nested as deep as `bytes` allows, with `deepest` at the bottom: laid
// out as it stands, it takes a text viewer thousands of frames deep.
inline QByteArray nestedTablePage(qsizetype bytes, const QByteArray& deepest) {
    const QByteArray start = "<html><body>";
    const QByteArray level = "<table><tr><td>";
    QByteArray page = start;
    page.reserve(bytes);
    while (page.size() + level.size() + deepest.size() <= bytes)
        page += level;
    return page + deepest;
}
