#include "document/modClock.h"

// Debug lines are below the threshold, so nobody sees them unless a rule asks for them.
Q_LOGGING_CATEGORY(diagnosticsLog, "quarnix.diagnostics", QtInfoMsg)
