/*
 * Fixes the spelling that the document format depends on, so a string changed here also changes
 * what is written to disk. ClockWriter sends these names out through its stream's markup(), which
 * casts each UTF-16 unit to one byte without encoding or escaping it, so element and attribute
 * names must stay plain ASCII. XML compares names case by case, which makes the mix of capitals
 * part of the format.
 */
#pragma once

#include <QString>

// Element and attribute names of the clock document, shared by its reader and writer.
namespace DocumentNames {
inline const QString Root = QStringLiteral("Quarnix");
inline const QString Id = QStringLiteral("ID");
inline const QString Entry = QStringLiteral("Entry");
inline const QString LogoPath = QStringLiteral("LOGOPATH");
inline const QString Logo = QStringLiteral("LOGO");
inline const QString Fonts = QStringLiteral("FONTS");

// ID, LOGOPATH and LOGO
inline const QString Name = QStringLiteral("Name");
inline const QString ClockDuration = QStringLiteral("ClockDuration");
inline const QString Version = QStringLiteral("Version");
inline const QString Orientation = QStringLiteral("Orientation");

// Entry
inline const QString Duration = QStringLiteral("Duration");
inline const QString Description = QStringLiteral("Description");
inline const QString Color = QStringLiteral("Color");
inline const QString ShowAnnotation = QStringLiteral("ShowAnnotation");
inline const QString Annotation = QStringLiteral("Annotation");
inline const QString Notes = QStringLiteral("Notes");
inline const QString TextColor = QStringLiteral("TextColor");

// FONTS
inline const QString ClockFontName = QStringLiteral("ClockFontName");
// Holds the style bits of cmFont::FontWeight, not a weight on a scale: 1 is bold, 2 italic, and 3
// both.
inline const QString ClockFontWeight = QStringLiteral("ClockFontWeight");
inline const QString ClockFontSize = QStringLiteral("ClockFontSize");
inline const QString AnnotationFontName = QStringLiteral("AnnotationFontName");
inline const QString AnnotationFontWeight = QStringLiteral("AnnotationFontWeight");
inline const QString AnnotationFontSize = QStringLiteral("AnnotationFontSize");

// The version every document is written with.
inline const QString CurrentVersion = QStringLiteral("3");
} // namespace DocumentNames
