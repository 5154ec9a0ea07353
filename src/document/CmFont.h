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
    // Keeps at most 50 bytes of UTF-8, cut at a character boundary.
    void setFontName(const QString& name);

    bool operator==(const cmFont&) const = default;

private:
    QByteArray nameField;
};

// Style bits of cmFont::FontWeight.
namespace FontStyle {
inline constexpr qint64 Bold = 1;
inline constexpr qint64 Italic = 2;
} // namespace FontStyle
