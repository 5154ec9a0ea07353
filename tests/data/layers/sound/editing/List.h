#pragma once
#include "document/Clock.h"
#include "ui-kit/Parts.h"
