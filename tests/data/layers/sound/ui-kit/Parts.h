#pragma once
#include "preferences/Store.h"
