#include "document/ClockWriter.h"

#include "document/ClockState.h"
#include "document/DocumentNames.h"
#include "document/DocumentRules.h"
#include "document/modClock.h"

#include <QBuffer>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace {
namespace N = DocumentNames;

class DocumentBuilder {
public:
    explicit DocumentBuilder(QIODevice* device) : xml(device) { xml.setAutoFormatting(true); }

    void element(const QString& name) { xml.writeEmptyElement(name); }
    void attribute(const QString& name, const QString& value) {
        xml.writeAttribute(name, DocumentRules::documentText(value));
    }
    void attribute(const QString& name, qint64 value) {
        xml.writeAttribute(name, QString::number(value));
    }

    void write(const ClockState& clock) {
        xml.writeStartDocument();
        xml.writeStartElement(N::Root);

        element(N::Id);
        attribute(N::Name, clock.szClockName());
        attribute(N::ClockDuration, clock.iClock());
        attribute(N::Version, N::CurrentVersion);
        attribute(N::Orientation, clock.iClockOrientation());

        const bool firstVersion = clock.iClockVersion() == 1;
        for (const SegmentRow& row : clock.rows().allRows()) {
            // A clock read from a first-version document keeps its converted durations in
            // the duration text; every other clock in the cell tag.
            const QString duration = firstVersion
                                         ? QString::number(DocumentRules::secondsFromDurationText(
                                               row[SegmentRow::Duration]))
                                         : DocumentRules::durationAttribute(row.durationTag);
            modClock::SendToLog(QStringLiteral("Saved Tag Duration is ") + duration);
            element(N::Entry);
            attribute(N::Duration, duration);
            attribute(N::Description, row[SegmentRow::Description]);
            attribute(N::Color, row[SegmentRow::Color]);
            attribute(N::ShowAnnotation, row[SegmentRow::ShowAnnotation]);
            attribute(N::Annotation, row[SegmentRow::Annotation]);
            attribute(N::Notes, row[SegmentRow::Notes]);
            attribute(N::TextColor, row[SegmentRow::TextColor]);
        }

        element(N::LogoPath);
        attribute(N::Name, clock.szLogoFilePath());
        element(N::Logo);
        attribute(N::Name, clock.szPictureData());

        element(N::Fonts);
        attribute(N::ClockFontName, clock.fntClock().FontName());
        attribute(N::ClockFontWeight, clock.fntClock().FontWeight);
        attribute(N::ClockFontSize, clock.fntClock().FontSize);
        attribute(N::AnnotationFontName, clock.fntAnnotation().FontName());
        attribute(N::AnnotationFontWeight, clock.fntAnnotation().FontWeight);
        attribute(N::AnnotationFontSize, clock.fntAnnotation().FontSize);

        xml.writeEndElement();
        xml.writeEndDocument();
    }

    bool hasError() const { return xml.hasError(); }

private:
    QXmlStreamWriter xml;
};
} // namespace

bool ClockWriter::write(const ClockState& clock, QIODevice* device) {
    error.clear();
    if (!device || !device->isWritable()) {
        error = QStringLiteral("The document is not open for writing");
        return false;
    }
    DocumentBuilder builder(device);
    builder.write(clock);
    if (builder.hasError()) {
        error = device->errorString();
        if (error.isEmpty() || error == QLatin1String("Unknown error"))
            error = QStringLiteral("The document could not be written");
        return false;
    }
    return true;
}

bool ClockWriter::writeFile(const ClockState& clock, const QString& path) {
    // Build the whole document first, then hand every byte to the file and check each step:
    // a short write or a failing final flush must never reach commit().
    QByteArray document;
    QBuffer buffer(&document);
    buffer.open(QIODevice::WriteOnly);
    if (!write(clock, &buffer))
        return false;

    // Unbuffered, so that every write reaches the disk at once and a failure carries its cause.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        error = file.errorString();
        return false;
    }
    // A write cut short by a full disk reports no error; writing the rest again tells why.
    qint64 written = 0;
    while (written < document.size()) {
        const qint64 n = file.write(document.constData() + written, document.size() - written);
        if (n <= 0)
            break;
        written += n;
    }
    if (written != document.size() || !file.flush()) {
        error = file.error() != QFileDevice::NoError
                    ? file.errorString()
                    : QStringLiteral("Only %1 of %2 bytes could be written")
                          .arg(written)
                          .arg(document.size());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}
