#pragma once

class UpdaterEngine;

// Shows the user what the update checker finds: the update window for a newer release, a
// message for a feed that failed or, when the user asked, for an up-to-date version.
namespace UpdatePrompts {
// Call once per checker.
void follow(UpdaterEngine& checker);
} // namespace UpdatePrompts
