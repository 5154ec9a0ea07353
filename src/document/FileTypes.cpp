/*
 * Keeps two fixed sets of file types, one for documents and one for logo pictures, and finds the
 * type name that belongs to a file name. Each set is built by the first call that needs it and is
 * held in a static local. The order in which types are added matters twice: the accessors fetch a
 * type by its position, and typeNameOf returns the first type that matches, trying the documents
 * before the logo pictures.
 */
#include "document/FileTypes.h"

#include <memory>
#include <vector>

namespace {
// One set of declared types: built once, then fixed for the life of the process.
struct TypeSet {
    // Each type sits in its own heap block, so the pointers in members stay valid when this vector
    // grows and when the finished set is returned.
    std::vector<std::unique_ptr<FileType>> owned;
    QList<const FileType*> members;

    // An index past the end gives null; a negative one must not be passed.
    const FileType* at(qsizetype index) const {
        return index < members.size() ? members.at(index) : nullptr;
    }
    // The position in members follows the order of the calls, and the accessors below rely on it.
    void add(FileType type) {
        owned.push_back(std::make_unique<FileType>(std::move(type)));
        members.append(owned.back().get());
    }
};

FileType makeType(const char* name, const char* extensions, const char* macType,
                  const char* macCreator, bool imported, const char* conformsTo,
                  const QString& uti) {
    FileType type;
    type.Name = QString::fromUtf8(name);
    type.Extensions = QString::fromUtf8(extensions);
    type.MacType = QString::fromUtf8(macType);
    type.MacCreator = QString::fromUtf8(macCreator);
    type.MIMEType = QString();
    type.Imported = imported;
    type.ConformsTo = QString::fromUtf8(conformsTo);
    type.UTI = uti;
    return type;
}

// Each set is built the first time anything asks for it, so that no caller has to remember
// to build it first; the members never change afterwards.
const TypeSet& documentTypes() {
    static const TypeSet set = [] {
        TypeSet built;
        built.add(makeType("Quarnix Clocks", ".clock", "HZQ", "", false, ", public.data",
                           FileTypes::BundleIdentifier + QStringLiteral("-Quarnix-Clocks")));
        built.add(makeType("text/plain",
                           ".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;"
                           ".mak;.text;.txt",
                           "TEXT", "????", true, ", public.data", QStringLiteral("public.text")));
        built.add(makeType("application/pdf", ".pdf", "PDF", "prvw", true, ", public.data",
                           QStringLiteral("com.adobe.pdf")));
        return built;
    }();
    return set;
}

const TypeSet& logoTypes() {
    static const TypeSet set = [] {
        TypeSet built;
        built.add(makeType("image/jpeg", ".jfif;.jpe;.jpeg;.jpg", "JPEG", "prvw", true,
                           "public.image, public.data", QStringLiteral("public.jpeg")));
        built.add(makeType("image/png", ".png", "PNGf", "ogle", true, "public.image, public.data",
                           QStringLiteral("public.png")));
        // typeNameOf never answers "Images", because each of its three extensions is already
        // listed by one of the two types before it.
        built.add(makeType("Images", ".jpg;.jpeg;.png", "", "", true, "public.content, public.data",
                           QStringLiteral("public.image")));
        return built;
    }();
    return set;
}
} // namespace

// An empty Extensions gives an empty list, so such a type matches no file.
QStringList FileType::extensionList() const {
    return Extensions.split(u';', Qt::SkipEmptyParts);
}

QString FileType::filter() const {
    QStringList patterns;
    for (const QString& extension : extensionList())
        patterns.append(u'*' + extension);
    return Name + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

// A suffix test with the dot included: "logo.PNG" matches ".png", "logopng" does not.
bool FileType::matches(const QString& fileName) const {
    for (const QString& extension : extensionList())
        if (fileName.endsWith(extension, Qt::CaseInsensitive))
            return true;
    return false;
}

namespace FileTypes1 {
const FileType* QuarnixClocks() {
    return documentTypes().at(0);
}
const FileType* Text() {
    return documentTypes().at(1);
}
const FileType* Pdf() {
    return documentTypes().at(2);
}
QList<const FileType*> members() {
    return documentTypes().members;
}
void _Initialize() {
    documentTypes();
}
} // namespace FileTypes1

namespace filetypesLogo {
const FileType* Jpeg() {
    return logoTypes().at(0);
}
const FileType* Png() {
    return logoTypes().at(1);
}
const FileType* Images() {
    return logoTypes().at(2);
}
QList<const FileType*> members() {
    return logoTypes().members;
}
// Written out by hand, so renaming, adding or reordering a logo type means changing this text as
// well.
QString All() {
    return QStringLiteral("image/jpeg;image/png;Images");
}
void _Initialize() {
    logoTypes();
}
} // namespace filetypesLogo

namespace FileTypes {
void _InitFileTypes() {
    FileTypes1::_Initialize();
    filetypesLogo::_Initialize();
}

QString typeNameOf(const QString& fileName) {
    // "photo.JPG" matches no document type and then "image/jpeg", the first logo type.
    for (const auto& members : {FileTypes1::members(), filetypesLogo::members()})
        for (const FileType* type : members)
            if (type->matches(fileName))
                return type->Name;
    return {};
}
} // namespace FileTypes
