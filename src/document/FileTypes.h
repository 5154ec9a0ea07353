#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A kind of file the application reads or writes, as the open and save dialogs, the logo
// drop and the desktop know it.
struct FileType {
    QString Name;       // how dialogs and drops name the type
    QString Extensions; // ".jpg;.jpeg", each with its dot
    QString MacType;
    QString MacCreator;
    QString MIMEType;
    bool Imported = true; // false only for the application's own type
    QString ConformsTo;
    QString UTI;

    QStringList extensionList() const;
    // A Qt dialog name filter: "Quarnix Clocks (*.clock)".
    QString filter() const;
    // Whether the file name ends in one of the extensions (letter case ignored).
    bool matches(const QString& fileName) const;
};

// The application's own documents, plain text and PDF. Every accessor gives its type from the
// first call on, the same object on every call.
namespace FileTypes1 {
const FileType* QuarnixClocks();
const FileType* Text();
const FileType* Pdf();
QList<const FileType*> members();
// Builds the set now; the accessors would on first use.
void _Initialize();
} // namespace FileTypes1

// The logo pictures; built on first use like FileTypes1.
namespace filetypesLogo {
const FileType* Jpeg();
const FileType* Png();
const FileType* Images();
QList<const FileType*> members();
// The names of the three members joined by ";": what the logo area accepts as drops.
QString All();
void _Initialize();
} // namespace filetypesLogo

namespace FileTypes {
// Builds both sets, FileTypes1 first, as start-up does; later calls, and use of a set already
// built, change nothing.
void _InitFileTypes();
// The name of the first declared type that lists the file's extension, in declaration
// order (so a ".jpg" file is "image/jpeg"); empty when none does.
QString typeNameOf(const QString& fileName);
// The application's identifier, from which the clock type's UTI is made.
inline const QString BundleIdentifier = QStringLiteral("com.fernlark.quarnix");
} // namespace FileTypes
