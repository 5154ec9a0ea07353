#pragma once

#include <QString>

namespace modClock {
// The one entry point for diagnostic lines. It deliberately writes nothing anywhere.
inline void SendToLog(const QString&) {}
} // namespace modClock
