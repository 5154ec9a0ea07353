#pragma once

#include "document/CmFont.h"
#include "document/SegmentRow.h"

#include <QImage>
#include <QString>
#include <optional>
#include <vector>

// What a clock document holds, read and checked: the open clock takes it whole.
struct ClockDocument {
    // The most segments a clock holds, read or edited: a two-hour clock cut into one-second
    // segments has 7200; each row costs some hundred bytes and its share of every repaint of
    // the list. The reader refuses a document of more, so no edit may make a clock of more.
    static constexpr int MaxSegments = 10000;
    // The largest document file, read or written: far above any real clock, whose logo is a
    // few MiB of text at most. The writer refuses to write more, so every clock saved can be
    // opened again.
    static constexpr qint64 MaxBytes = 64 * 1024 * 1024;

    QString name{};
    qint64 length = 3600;   // 1800, 3600 or 7200 seconds
    qint64 orientation = 0; // as the document gives it; 0 portrait, 1 landscape
    qint64 version = 3;
    QString logoPath{};
    // The logo as uuencoded PNG text, kept for saving even when it gives no picture.
    QString pictureData{};
    QImage logo{}; // the picture of pictureData; null when it gives none
    // Fonts the document names; without one the clock takes its default font.
    std::optional<cmFont> clockFont{};
    std::optional<cmFont> annotationFont{};
    std::vector<SegmentRow> rows{};
};
