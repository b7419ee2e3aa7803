#pragma once
#include <map>
#include <optional>
#include <unordered_set>
#include <vector>

#include "world/Cell.h"
#include "world/Interaction.h"
#include "world/Vec.h"

namespace pellmoor {

// The revealed valley: loaded chunks around the player, every cell ever seen, and the
// drawing list of revealed cells in the loaded chunks, back to front.
struct Exploration {
    std::map<Cell, std::vector<Cell>> chunks;
    std::unordered_set<Cell> seen;
    std::optional<Cell> lastCenter;
    std::vector<Cell> visible;

    void update(Cell around);
    std::vector<float2> route(Cell from, Cell to) const;
    std::vector<float2> approach(WorldInteraction object, Cell from) const;
};

}  // namespace pellmoor
