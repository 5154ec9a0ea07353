#pragma once

#include <QString>

class QFile;
class QIODevice;

// What happens to a downloaded installer before it is handed to the system: the checks against
// what the feed announced, and the file it is written to.
namespace InstallerFile {

enum class Verdict { Sound, WrongLength, WrongChecksum };

// What was received must have exactly the announced length and the announced MD5 (letter case
// aside); an empty checksum is never matched. Read from its start in pieces, never whole.
Verdict verify(QIODevice& received, qint64 expectedLength, const QString& expectedChecksum);

// The first free name in `folder`: "install.exe", then "install1.exe", "install2.exe", ...
// Earlier files are neither reused nor removed. Empty when no name is free within the bound.
QString FindTempFile(const QString& folder);

// Opens the file under its name for reading and writing, owner-only, creating it: never an
// existing file or link. False when it cannot.
bool create(QFile& file);

} // namespace InstallerFile
