#pragma once

#include <QLoggingCategory>
#include <QString>
#include <concepts>

// Diagnostic lines for developers, off unless the rules turn them on:
// QT_LOGGING_RULES="quarnix.diagnostics.debug=true".
Q_DECLARE_LOGGING_CATEGORY(diagnosticsLog)

namespace modClock {
// The one entry point for diagnostic lines.
inline void SendToLog(const QString& line) {
    qCDebug(diagnosticsLog).noquote() << line;
}
// The same for a line worked out only when it is written: for lines a loop would build.
template <std::invocable MakeLine> inline void SendToLog(MakeLine&& makeLine) {
    if (diagnosticsLog().isDebugEnabled())
        SendToLog(makeLine());
}
} // namespace modClock
