#pragma once
#include <cstdint>

#include "text/Commands.h"

namespace pellmoor {

// One key press or release as the game sees it; the code is the key's place (evdev code).
struct KeyEvent {
    uint16_t code = 0;
    bool down = false;
    // A press for a key that is already down: the system's key repeat.
    bool repeat = false;
    // Shift is down, after this event.
    bool shift = false;
};

}  // namespace pellmoor
