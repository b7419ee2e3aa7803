#pragma once
#include <cstdint>

namespace pellmoor {

// Keys are read by physical position: Linux evdev codes (the hardware keycode of GTK minus 8),
// the same on every keyboard layout. The names are the keys of a US keyboard at that place.
namespace key {
inline constexpr uint16_t one = 2, two = 3, three = 4;
inline constexpr uint16_t w = 17, e = 18, t = 20;
inline constexpr uint16_t a = 30, s = 31, d = 32;
inline constexpr uint16_t leftShift = 42, n = 49, rightShift = 54, space = 57;
inline constexpr uint16_t up = 103, left = 105, right = 106, down = 108;
}  // namespace key

// One key press or release as the game sees it.
struct KeyEvent {
    uint16_t code = 0;
    bool down = false;
    // A press for a key that is already down: the system's key repeat.
    bool repeat = false;
    // Shift is down, after this event.
    bool shift = false;
};

}  // namespace pellmoor
