#pragma once
// The renderer reaching up into the shell it draws for: refused.
#include "app/Game.h"
