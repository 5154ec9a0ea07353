#include "settings/frmPreferences.h"

void frmPreferences::ShowModal() {}
