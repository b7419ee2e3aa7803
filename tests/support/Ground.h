#pragma once
// Places in the valley that walking tests start from, found in the valley itself rather than
// typed in, so they stay right however the ground is drawn.
#include <gtest/gtest.h>

#include <optional>

#include "world/World.h"

namespace pellmoor {

// The first walkable cell (row by row) with walkable ground all around it out to `radius`
// cells either way: room to walk without meeting a wall or an object.
inline Cell openGround(int64_t radius) {
    for (int64_t y = radius; y < valleySize - radius; ++y)
        for (int64_t x = radius; x < valleySize - radius; ++x) {
            bool open = true;
            for (int64_t dy = -radius; dy <= radius && open; ++dy)
                for (int64_t dx = -radius; dx <= radius && open; ++dx)
                    open = World::walkable({x + dx, y + dy});
            if (open) return {x, y};
        }
    ADD_FAILURE() << "no open ground";
    return {};
}

// A walkable cell against a wall: its neighbour in -x is blocked, and so is the one above
// that, while two cells in -y stay open. Walking towards (-1, -1) from it must slide along
// the wall up -y and never enter it.
inline std::optional<Cell> wallCell() {
    for (int64_t y = 3; y < valleySize - 3; ++y)
        for (int64_t x = 1; x < valleySize - 1; ++x)
            if (World::walkable({x, y}) && !World::walkable({x - 1, y}) &&
                World::walkable({x, y - 1}) && World::walkable({x, y - 2}) &&
                !World::walkable({x - 1, y - 1}))
                return Cell{x, y};
    return std::nullopt;
}

}  // namespace pellmoor
