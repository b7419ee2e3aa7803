#pragma once
// Reads the pads as the window does each frame: in batches of `batch` events, asking again
// while a batch comes back full, so nothing waits for the next frame.
#include <array>
#include <cstddef>

#include "platform/GamePads.h"

namespace pellmoor {

template <size_t batch = 8, class Take>
void drainPads(GamePads& pads, Take&& take) {
    std::array<PadEvent, batch> events;
    size_t count = 0;
    do {
        count = pads.poll(events);
        for (size_t i = 0; i < count; ++i) take(events[i]);
    } while (count == events.size());
}

}  // namespace pellmoor
