#pragma once

#include "document/ClockReader.h"

#include <QString>
#include <optional>

// A clock document named at start-up, read on a helper thread while the window is being
// built: reading a large clock takes as long as building the window, and the two need not
// wait for each other. The open that follows takes what was read instead of reading the file
// again, when the file is still the one that was read.
namespace DocumentReadAhead {

// Starts reading `path` (absolute) on a thread of its own; drops what an earlier start read.
void start(const QString& path);
// What was read ahead for `path`, waiting for the reading to end; nothing when no reading was
// started for it, or the file was changed or replaced since it was opened for reading. What
// was read is handed over once.
std::optional<ClockReader::Contents> take(const QString& path);
// Waits until the reading started has ended; what was read is kept for `take`.
void waitUntilRead();
// Waits for a reading not taken and drops it.
void drop();

} // namespace DocumentReadAhead
