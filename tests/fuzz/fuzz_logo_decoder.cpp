// The logo's uuencoded text and the picture made from it: any text must decode or be refused
// without harm, and any bytes must come back from their own encoding unchanged.
#include "FuzzTarget.h"

#include "document/Uuencode.h"

#include <QImage>

using FuzzTarget::require;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzTarget::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    // The input as the LOGO text of a document, decoded as the reader does.
    if (const std::optional<QByteArray> decoded = Uuencode::decode(QString::fromUtf8(bytes)))
        QImage::fromData(*decoded);

    // The input as picture bytes: encoded and decoded again, whatever name it carries.
    const QString name = QString::fromUtf8(bytes.left(16));
    const std::optional<QByteArray> back = Uuencode::decode(Uuencode::encode(bytes, name));
    require(bytes.isEmpty() ? !back || back->isEmpty() : back && *back == bytes,
            "encoded bytes decode to themselves");
    return 0;
}
