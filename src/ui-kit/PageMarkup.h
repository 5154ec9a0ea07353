#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// Pages from the web (release notes, What's New) are shown through a few plain tags only, so
// that what the text viewer is asked to lay out stays small and shallow whatever a host sends:
// paragraphs, line breaks, headings, lists, emphasis and links, nested at most MaximumDepth
// deep, in blocks and lists of bounded length. Every other tag is reduced to its text, scripts
// and styles go whole, and entities are decoded and written back as text.
namespace PageMarkup {

// What the windows fetch at most; a longer page is not shown.
inline constexpr qint64 MaximumPageBytes = 256 * 1024;
// How deep the kept tags may nest; deeper ones are reduced to their text.
inline constexpr int MaximumDepth = 16;
// A text viewer lays out a paragraph, and numbers a list, in time that grows faster than its
// length: a longer paragraph or item goes on in a new one, a longer list in a new list.
inline constexpr qsizetype MaximumBlockChars = 2000;
inline constexpr int MaximumListItems = 500;
// The most characters of markup handed on; the rest of a page is cut, with a mark saying so.
inline constexpr qsizetype MaximumMarkupChars = 64 * 1024;

// The page (UTF-8) as markup of the kept tags alone, well nested and at most MaximumMarkupChars
// long. The cost is linear in the page's length.
QString simplified(QByteArrayView page);

} // namespace PageMarkup
