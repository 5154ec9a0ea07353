#pragma once

#include <QByteArray>
#include <QString>

// What happens to a downloaded installer before it is handed to the system: the checks against
// what the feed announced, and the file it is written to.
namespace InstallerFile {

enum class Verdict { Sound, WrongLength, WrongChecksum };

// The body must have exactly the announced length and the announced MD5 (letter case aside);
// an empty checksum is never matched.
Verdict verify(const QByteArray& body, qint64 expectedLength, const QString& expectedChecksum);

// A folder of its own for the installer in the system's temporary folder, readable by its owner
// only; empty when none could be made. It stays after the program ends: the installer runs then.
QString makePrivateFolder();

// The first free name in `folder`: "install.exe", then "install1.exe", "install2.exe", ...
// Earlier files are neither reused nor removed. Empty when no name is free within the bound.
QString FindTempFile(const QString& folder);

// Creates the file (never an existing file or link), owner-only, and writes the whole body;
// on any failure nothing is left behind and the result is false.
bool write(const QString& path, const QByteArray& body);

} // namespace InstallerFile
