#pragma once

// Clock documents for the benchmarks that open them.
#include "document/TextForms.h"

#include <QColor>
#include <QFile>
#include <QString>
#include <QXmlStreamWriter>

namespace BenchClocks {

// `count` segments filling one hour, each with its own colour and a black 26-character
// description, written as another tool may write them: durations in fractions of a second
// when the hour holds more segments than seconds.
inline QString write(const QString& directory, int count) {
    const QString path = QStringLiteral("%1/clock_%2.clock").arg(directory).arg(count);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Quarnix"));
    xml.writeEmptyElement(QStringLiteral("ID"));
    xml.writeAttribute(QStringLiteral("Name"), QStringLiteral("Benchmark %1").arg(count));
    xml.writeAttribute(QStringLiteral("ClockDuration"), QStringLiteral("3600"));
    xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("3"));
    xml.writeAttribute(QStringLiteral("Orientation"), QStringLiteral("0"));
    for (int i = 0; i < count; ++i) {
        const QColor fill = QColor::fromHsv((i * 37) % 360, 90, 240);
        xml.writeEmptyElement(QStringLiteral("Entry"));
        xml.writeAttribute(QStringLiteral("Duration"), QString::number(3600.0 / count));
        xml.writeAttribute(
            QStringLiteral("Description"),
            QStringLiteral("Local news and sport %1").arg(i + 1, 5, 10, QLatin1Char('0')));
        xml.writeAttribute(QStringLiteral("Color"), TextForms::colorText(fill));
        xml.writeAttribute(QStringLiteral("ShowAnnotation"), QStringLiteral("False"));
        xml.writeAttribute(QStringLiteral("Annotation"), QString());
        xml.writeAttribute(QStringLiteral("Notes"), QString());
        xml.writeAttribute(QStringLiteral("TextColor"), QStringLiteral("&h00000000"));
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return file.error() == QFile::NoError ? path : QString();
}

} // namespace BenchClocks
