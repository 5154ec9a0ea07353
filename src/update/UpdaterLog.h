#pragma once

#include <QByteArray>
#include <QString>

// "Updater.log": the trace of the update checker's most recent failed transfer, nothing else.
namespace UpdaterLog {

// Next to the user's settings file (~/.config/FernLark/Updater.log).
QString defaultPath();

// The trace as text: UTF-8 when its bytes are valid UTF-8, else ISO 8859-1; line ends become "\n".
QString traceText(const QByteArray& trace);

// The trace with the value of every Authorization, Proxy-Authorization and Cookie field
// replaced by "[hidden]" (any letter case; also where libcurl names a field inside a line of
// its own text).
QByteArray hideCredentials(const QByteArray& trace);

// Replaces the log with the trace, readable by its owner only. A failure to write is ignored.
void write(const QString& path, const QByteArray& trace);

} // namespace UpdaterLog
