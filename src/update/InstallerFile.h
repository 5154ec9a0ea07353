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

// A folder of its own for the installer in the system's temporary folder, readable by its owner
// only; empty when none could be made. It stays after the program ends: the installer runs then.
QString makePrivateFolder();

// The first free name in `folder`: "install.exe", then "install1.exe", "install2.exe", ...
// Earlier files are neither reused nor removed. Empty when no name is free within the bound.
QString FindTempFile(const QString& folder);

// Opens the file under its name for reading and writing, owner-only, creating it: never an
// existing file or link. False when it cannot.
bool create(QFile& file);

// Closes and removes a file that `create` opened, and its folder when nothing else is left in
// it. A file that is not open is left alone.
void discard(QFile& file);

} // namespace InstallerFile
