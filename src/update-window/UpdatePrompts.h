#pragma once

#include <functional>

class UpdaterEngine;

// Shows the user what the update checker finds: the update window for a newer release, a
// message for a feed that failed or, when the user asked, for an up-to-date version.
namespace UpdatePrompts {
// Call once per checker; `quit` is asked once an installer has been handed to the system.
void follow(UpdaterEngine& checker, std::function<void()> quit);
} // namespace UpdatePrompts
