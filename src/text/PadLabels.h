#pragma once
// The buttons of a gamepad by where they sit, and the names printed on them, which differ
// between the families of pads.
#include <cstddef>
#include <string_view>

namespace pellmoor {

// The face buttons are named by place: `south` is the bottom one, whatever is printed on it.
enum class PadButton {
    south, east, west, north, back, start, leftShoulder, rightShoulder, up, down, left, right
};
inline constexpr size_t padButtonCount = 12;

// Families that print different names on the same places.
enum class PadFamily { lettered, playStation, nintendo };

// "A" on most pads, "✕" on a PlayStation pad, "B" on a Nintendo pad for the south button.
// The game names only the face buttons, Back and Start; the others have no name here.
std::string_view padButtonName(PadFamily family, PadButton button);

}  // namespace pellmoor
