#pragma once

#include <QString>
#include <concepts>

namespace modClock {
// The one entry point for diagnostic lines. It deliberately writes nothing anywhere.
inline void SendToLog(const QString&) {}
// The same for a line worked out only when it is written: for lines a loop would build.
template <std::invocable MakeLine> inline void SendToLog(MakeLine&&) {}
} // namespace modClock
