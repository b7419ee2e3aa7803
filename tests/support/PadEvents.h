/*
 * Each builder fills in just the fields its kind of event needs; the rest keep the defaults of
 * `PadEvent`.
 */
#pragma once
// A pad's events as the game hears them, made by hand.
#include "platform/PadEvent.h"

namespace pellmoor::padevents {

// The ids must differ, so that events from two pads stay distinguishable.
constexpr int32_t firstPad = 3, secondPad = 7;

inline PadEvent stick(float x, float y, int32_t pad = firstPad) {
    return {.kind = PadEvent::Kind::stick, .pad = pad, .stick = {x, y}};
}
inline PadEvent press(PadButton button, PadFamily family = PadFamily::lettered, int32_t pad = firstPad) {
    return {.kind = PadEvent::Kind::pressed, .pad = pad, .family = family, .button = button};
}
// Takes no family, unlike `press`, so that field stays at its default.
inline PadEvent release(PadButton button, int32_t pad = firstPad) {
    return {.kind = PadEvent::Kind::released, .pad = pad, .button = button};
}
inline PadEvent unplugged(int32_t pad) { return {.kind = PadEvent::Kind::removed, .pad = pad}; }

}  // namespace pellmoor::padevents
