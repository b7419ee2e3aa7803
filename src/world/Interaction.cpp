/*
 * Ties each object the player can use to one fixed cell, measures reach from that cell, and picks
 * the closest of several candidate cells by straight-line distance.
 */
#include "world/Interaction.h"

namespace pellmoor {

Cell cellOf(WorldInteraction object) {
    switch (object) {
        case WorldInteraction::sluice: return {7, 3};
        case WorldInteraction::hearth: return {4, 10};
        case WorldInteraction::portal: return {3, 4};
        case WorldInteraction::pear: return {8, 12};
    }
    // Only a value outside the enum gets here; it yields (0, 0), which is itself a valley cell and
    // not a marker for none.
    return {};
}

bool isInReach(WorldInteraction object, Cell from) {
    return manhattanDistance(from, cellOf(object)) <= 1;
}

std::optional<size_t> nearestCell(float2 to, std::span<const Cell> cells) {
    std::optional<size_t> best;
    float bestDistance = 0;
    for (size_t k = 0; k < cells.size(); ++k) {
        const float dx = to.x - static_cast<float>(cells[k].x);
        const float dy = to.y - static_cast<float>(cells[k].y);
        const float distance = dx * dx + dy * dy;
        // A later cell replaces the best only when strictly nearer.
        if (!best || distance < bestDistance) {
            best = k;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace pellmoor
