#pragma once

#include "document/ClockState.h"
#include "document/TextForms.h"
#include "document/Uuencode.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>

// Small helpers shared by the document tests.
namespace DocumentTestSupport {

inline QString dataPath(const QString& name) {
    return QStringLiteral(QUARNIX_TEST_DATA "/document/") + name;
}

inline QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A row as the segment editors write it: an integer tag, "True"/"False" flag text.
// The start time of every row, in clock order.
inline QStringList startTimes(const ClockState& clock) {
    QStringList starts;
    for (int i = 0; i < clock.rows().count(); ++i)
        starts.append(clock.rows().cell(i, SegmentRow::StartTime));
    return starts;
}

inline SegmentRow editorRow(qlonglong seconds, const QString& description,
                            const QString& color = QStringLiteral("&h00FF8000"),
                            const QString& flag = QStringLiteral("False")) {
    SegmentRow row = SegmentRow::ofDuration(seconds);
    row[SegmentRow::Description] = description;
    row[SegmentRow::Color] = color;
    row[SegmentRow::ShowAnnotation] = flag;
    row[SegmentRow::TextColor] = QStringLiteral("&h00000000");
    return row;
}

// A small picture with some detail in it, as PNG bytes.
inline QByteArray pngBytes(int width = 24, int height = 16) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba((x * 37) & 0xFF, (y * 91) & 0xFF, (x * y) & 0xFF, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Runs a tool with the given standard input; its standard output, or nothing on failure.
inline std::optional<QByteArray> runTool(const QString& program, const QStringList& arguments,
                                         const QByteArray& input = {},
                                         const QString& directory = {}) {
    QProcess process;
    if (!directory.isEmpty())
        process.setWorkingDirectory(directory);
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return std::nullopt;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

} // namespace DocumentTestSupport
