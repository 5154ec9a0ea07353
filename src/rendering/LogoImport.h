#pragma once

#include <QImage>
#include <QString>

// Reading a logo file: the size limit, decoding, and the PNG text the clock document keeps.
namespace LogoImport {

// Files of this many bytes or more are refused.
constexpr qint64 SizeLimit = 200000;

inline const QString TooLargeMessage =
    QStringLiteral("The image is too large. We recommend file sizes less than 200Kbytes");
inline const QString UnreadableMessage =
    QStringLiteral("An error occured with the Logo import. Was it a valid PNG or JPEG Graphic?");
inline const QString UnsupportedDropMessage = QStringLiteral(
    "The file you dropped does not appear to be a supported logo (PNG or JPG files only)");

enum class Outcome { Imported, TooLarge, Unreadable };

struct Result {
    Outcome outcome = Outcome::Unreadable;
    QImage picture;
    QString nativePath;
    // The picture as PNG bytes, uuencoded with mode 755 and the file's name.
    QString pictureData;

    // The message that tells the user why the file was refused; empty when imported.
    QString message() const;
};

// Only files of the declared JPEG and PNG types are taken as dropped logos.
bool isDroppableLogo(const QString& path);
// Filter of the logo dialog: the declared "Images" type.
QString dialogFilter();

// Reads a logo file. Whatever its format, the stored bytes are PNG.
Result read(const QString& path);

} // namespace LogoImport
