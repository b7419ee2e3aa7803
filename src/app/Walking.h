#pragma once
// What the valley and the scale study share of walking by keys.
#include "text/Commands.h"
#include "world/Vec.h"

namespace pellmoor {

// The longest step a frame moves a figure: a stalled frame never carries it far.
inline constexpr double longestStep = 0.05;

// The way over the grid of a walking action: W's way, up the screen, is up and left over
// the grid.
constexpr float2 gridWay(Command command) {
    switch (command) {
        case Command::walkUp: return {-1, -1};
        case Command::walkLeft: return {-1, 1};
        case Command::walkDown: return {1, 1};
        default: return {1, -1};
    }
}

}  // namespace pellmoor
