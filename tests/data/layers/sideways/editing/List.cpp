#include "document/Clock.h"
#include "settings/Dialog.h"
