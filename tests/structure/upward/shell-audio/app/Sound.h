#pragma once
// The shell reaching into the sound, which the window hands it: refused.
#include "audio/PellmoorAudio.h"
