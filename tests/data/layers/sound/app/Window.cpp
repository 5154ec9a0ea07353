#include "app/Window.h"
#include "editing/List.h"
#include "quarnix/BuildSettings.h"
