/*
 * Writes Qt values through PrintTo overloads, which GoogleTest finds by argument-dependent lookup,
 * so they stay in the global namespace.
 */
#pragma once

// Readable Qt values in GoogleTest failure messages.
#include <QRect>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

// QRect(1, 2, 30, 40) prints as (1,2 30x40).
inline void PrintTo(const QRect& r, std::ostream* out) {
    *out << '(' << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height() << ')';
}
