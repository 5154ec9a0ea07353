#pragma once

#include <QByteArray>
#include <QString>

// "Updater.log": the trace of the update checker's most recent failed transfer, nothing else.
namespace UpdaterLog {

// Next to the user's settings file (~/.config/FernLark/Updater.log).
QString defaultPath();

// The trace as text: UTF-8 when its bytes are valid UTF-8, else ISO 8859-1; line ends become "\n".
QString traceText(const QByteArray& trace);

// The trace with nothing in it that lets its reader act as the user: the value of every
// Authorization, Proxy-Authorization, Cookie and Set-Cookie field becomes "[hidden]" (any letter
// case, wherever the field stands in a line), every address loses its user part and its query
// ("?[hidden]"), and the user libcurl names for a password is hidden.
QByteArray hideCredentials(const QByteArray& trace);

// Replaces the log with the trace, readable by its owner only; a log that cannot be written whole
// leaves the earlier one as it was, and false comes back (the caller may ignore it).
bool write(const QString& path, const QByteArray& trace);

} // namespace UpdaterLog
