#pragma once
// A sound header, one folder down, reaching up into the shell: refused.
#include "app/Sound.h"
