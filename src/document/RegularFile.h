#pragma once

#include <QString>

class QFile;

// Documents and settings are read only from regular files: a named pipe would block the
// reading for good and a device such as /dev/zero never ends. The kind of file is checked
// before anything opens it, and again on the opened handle, which is opened without waiting
// for a writer in case the path was swapped in between.
namespace RegularFile {

// Opens `path` for reading into `file`. On failure nothing is open and `reason` says why.
bool openForReading(QFile& file, const QString& path, QString* reason);

// Whether `path` names something that exists and is not a regular file (links followed);
// `reason` then says what it is.
bool existsAsOtherKind(const QString& path, QString* reason = nullptr);

} // namespace RegularFile
