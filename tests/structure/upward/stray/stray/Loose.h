#pragma once
// A folder that no library claims: nothing would check its includes.
#include "world/Cell.h"
