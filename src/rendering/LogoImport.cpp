/*
 * Turns a logo file into a picture and the PNG text stored for it, or into a reason for refusal.
 * read() starts from a result that says Unreadable and returns it as it stands at a failed step,
 * so only the size checks and full success set another outcome.
 */
#include "rendering/LogoImport.h"

#include "document/FileTypes.h"
#include "document/Uuencode.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace LogoImport {

QString Result::message() const {
    switch (outcome) {
    case Outcome::TooLarge:
        return TooLargeMessage;
    case Outcome::Unreadable:
        return UnreadableMessage;
    case Outcome::Imported:
        break;
    }
    return {};
}

// Judges by the file's name alone; whether the content can be decoded shows only in read(). A type
// that is not declared matches nothing.
bool isDroppableLogo(const QString& path) {
    const QString type = FileTypes::typeNameOf(QFileInfo(path).fileName());
    if (type.isEmpty())
        return false;
    const FileType* jpeg = filetypesLogo::Jpeg();
    const FileType* png = filetypesLogo::Png();
    return (jpeg && type == jpeg->Name) || (png && type == png->Name);
}

QString dialogFilter() {
    const FileType* images = filetypesLogo::Images();
    return images ? images->filter() : QString();
}

Result read(const QString& path) {
    Result result;
    const QFileInfo info(path);
    // Measured before opening, so a large file is reported as too large even when it cannot be
    // opened. Exactly 200000 bytes is already too many.
    if (info.isFile() && info.size() >= SizeLimit) {
        result.outcome = Outcome::TooLarge;
        return result;
    }
    // Only regular files: a pipe or a device would never end.
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return result;
    // The file may have grown since it was measured; reaching the limit still refuses it.
    const QByteArray bytes = file.read(SizeLimit);
    if (bytes.size() >= SizeLimit) {
        result.outcome = Outcome::TooLarge;
        return result;
    }

    // The format is found from the bytes and not from the name; an empty file gives a null
    // picture.
    const QImage picture = QImage::fromData(bytes);
    if (picture.isNull())
        return result;
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
        return result;

    // Set only once encoding has worked, so a refused file leaves the picture and texts empty.
    result.outcome = Outcome::Imported;
    result.picture = picture;
    result.nativePath = QDir::toNativeSeparators(info.absoluteFilePath());
    // The name keeps its own ending, so photo.jpg labels PNG data. The mode is octal, hence the
    // leading zero.
    result.pictureData = Uuencode::encode(png, info.fileName(), 0755);
    return result;
}

} // namespace LogoImport
