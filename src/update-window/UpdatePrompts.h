#pragma once

#include <functional>

class UpdaterEngine;

// Shows the user what the update checker finds: the update window for a newer release, a
// message for a feed that failed or, when the user asked, for an up-to-date version.
namespace UpdatePrompts {
// Call once per checker. `mayQuit` asks the user, before an installer is handed to the system,
// whether the program may end for it; `quit` then ends it without asking again.
void follow(UpdaterEngine& checker, std::function<bool()> mayQuit, std::function<void()> quit);
} // namespace UpdatePrompts
