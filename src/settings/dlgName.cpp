#include "settings/dlgName.h"

void dlgName::ShowModal() {}
