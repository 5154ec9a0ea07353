#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// A font as the clock and the preferences keep it: family, style bits and size.
// Always copied whole; the family name lives in a fixed field of 50 bytes.
struct cmFont {
    static constexpr int NameFieldBytes = 50;

    qint64 FontWeight = 0; // style bits: 1 bold, 2 italic
    qint64 FontSize = 0;   // points

    cmFont() = default;
    cmFont(const QString& name, qint64 weight, qint64 size);

    QString FontName() const;
    // Keeps the plain family name, at most 50 bytes of UTF-8, cut at a character boundary.
    void setFontName(const QString& name);

    // The family a name stands for. Where several foundries make a family, the font database
    // names it "C059 [urw]" and "C059 [UKWN]"; a clock or the preferences keep "C059", which
    // another computer has from whichever foundry it has it.
    static QString plainFamilyName(const QString& name);

    bool operator==(const cmFont&) const = default;

private:
    QByteArray nameField;
};

// Style bits of cmFont::FontWeight.
namespace FontStyle {
inline constexpr qint64 Bold = 1;
inline constexpr qint64 Italic = 2;
} // namespace FontStyle
