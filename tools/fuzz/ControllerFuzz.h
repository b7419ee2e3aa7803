#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace pellmoor {

// Drives one Game with random but plausible events from a seed: keys held and released, waits,
// clicks and drags, focus loss, window sizes, language choices and clock readings (mostly small
// steps, some long jumps, some steps back and some readings that are not numbers), drawing a
// frame after each. After every event it checks what must always hold: the player stands only
// on walkable cells, the hares stay in their habitat and number at most twelve, the minute never
// goes back, and every label shows one of the texts the game can write.
struct FuzzOutcome {
    int64_t events = 0;                  // events run
    std::optional<std::string> failure;  // the first broken rule, with its seed and event
};

FuzzOutcome fuzzController(uint64_t seed, int64_t events);

}  // namespace pellmoor
