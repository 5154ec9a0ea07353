#pragma once

// Clock documents for the benchmarks that open them.
#include "document/TextForms.h"

#include <QColor>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QXmlStreamWriter>
#include <algorithm>

namespace BenchClocks {

// What the segments' descriptions are like.
struct Labels {
    int length = 26; // characters
    QColor colour = Qt::black;
};

// The description of segment `i`: words, ended by the segment's number, `length` characters in
// all ("Local news and sport 00017" at 26).
inline QString description(int i, int length) {
    const QString number = QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0'));
    const QString words = QStringLiteral("Local news and sport, weather and traffic, read live "
                                         "from the studio with guests and calls. ");
    QString text;
    while (text.size() < length - 6)
        text += words;
    text.truncate(std::max(0, length - 6));
    return (text + QLatin1Char(' ') + number).right(length);
}

// `count` segments filling one hour, each with its own colour and a description, written as
// another tool may write them: durations in fractions of a second when the hour holds more
// segments than seconds.
inline QString write(const QString& directory, int count, const Labels& labels = {}) {
    const QString path = QStringLiteral("%1/clock_%2_%3_%4.clock")
                             .arg(directory)
                             .arg(count)
                             .arg(labels.length)
                             .arg(labels.colour.rgba(), 8, 16, QLatin1Char('0'));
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
        xml.writeAttribute(QStringLiteral("Description"), description(i, labels.length));
        xml.writeAttribute(QStringLiteral("Color"), TextForms::colorText(fill));
        xml.writeAttribute(QStringLiteral("ShowAnnotation"), QStringLiteral("False"));
        xml.writeAttribute(QStringLiteral("Annotation"), QString());
        xml.writeAttribute(QStringLiteral("Notes"), QString());
        xml.writeAttribute(QStringLiteral("TextColor"), TextForms::colorText(labels.colour));
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return file.error() == QFile::NoError ? path : QString();
}

// Text that takes about `bytes` bytes in a document: words, with characters the document must
// escape now and then (a quarter more bytes than characters).
inline QString prose(qint64 bytes, quint32 seed) {
    static const QString words = QStringLiteral(
        "news & weather at the top of the hour, then \"music\" <live> from the studio\n");
    const qint64 characters = bytes * 3 / 4;
    QString text;
    text.reserve(characters);
    QRandomGenerator pick(seed);
    while (text.size() < characters) {
        const qsizetype from = pick.bounded(static_cast<int>(words.size()));
        text +=
            QStringView(words).mid(from, std::min(words.size() - from, characters - text.size()));
    }
    return text;
}

} // namespace BenchClocks
