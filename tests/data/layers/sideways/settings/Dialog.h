#pragma once
#include "document/Clock.h"
