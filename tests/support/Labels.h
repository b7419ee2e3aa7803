#pragma once
// The key names a Ukrainian keyboard (its Windows-style layout) prints on the keys the game
// reads by place: what the texts show a Ukrainian player instead of the Latin letters.
#include "text/ShortcutLabels.h"

namespace pellmoor {

inline ShortcutLabels ukrainianLabels() {
    return {.movement = "ЦФІВ", .interaction = "У", .waitHour = "Е", .waitDay = "Т", .mute = "Ь"};
}

}  // namespace pellmoor
