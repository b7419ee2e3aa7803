#pragma once
// An adapter reaching up into the game that uses it: refused.
#include "app/Preferences.h"
