#pragma once
// What a pad did, as the game reads it: plain values, so the game's side needs nothing of the
// adapter that reads the pads (GamePads) to take them.
#include <cstdint>

#include "text/PadLabels.h"
#include "world/Vec.h"

namespace pellmoor {

// One thing a pad did.
struct PadEvent {
    enum class Kind : uint8_t { added, removed, pressed, released, stick };
    Kind kind = Kind::added;
    // The pad's own number for as long as it stays plugged in.
    int32_t pad = 0;
    PadFamily family = PadFamily::lettered;
    // Pressed and released.
    PadButton button = PadButton::south;
    // Stick: where the left stick points now, each axis -1…1, x to the right and y down.
    float2 stick{};
};

}  // namespace pellmoor
