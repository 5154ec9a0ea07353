#include "document/CmFont.h"

#include <QStringDecoder>

cmFont::cmFont(const QString& name, qint64 weight, qint64 size)
    : FontWeight(weight), FontSize(size) {
    setFontName(name);
}

QString cmFont::plainFamilyName(const QString& name) {
    const QString trimmed = name.trimmed();
    const qsizetype open = trimmed.lastIndexOf(QLatin1Char('['));
    // Only a last bracketed word after a space names a foundry.
    if (open <= 0 || !trimmed.endsWith(QLatin1Char(']')) || !trimmed.at(open - 1).isSpace() ||
        trimmed.indexOf(QLatin1Char(']'), open) != trimmed.size() - 1)
        return name;
    const QString family = trimmed.left(open).trimmed();
    return family.isEmpty() ? name : family;
}

void cmFont::setFontName(const QString& name) {
    QByteArray utf8 = plainFamilyName(name).toUtf8();
    if (utf8.size() > NameFieldBytes) {
        int cut = NameFieldBytes;
        // Step back over continuation bytes so no character is split.
        while (cut > 0 && (static_cast<unsigned char>(utf8.at(cut)) & 0xC0) == 0x80)
            --cut;
        utf8.truncate(cut);
    }
    nameField = utf8;
}

QString cmFont::FontName() const {
    // A name may begin with U+FEFF: it is part of the name, not a byte order mark.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return utf8.decode(nameField);
}
