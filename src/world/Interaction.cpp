#include "world/Interaction.h"

namespace pellmoor {

Cell cellOf(WorldInteraction object) {
    switch (object) {
        case WorldInteraction::sluice: return {7, 3};
        case WorldInteraction::hearth: return {4, 10};
        case WorldInteraction::portal: return {3, 4};
        case WorldInteraction::pear: return {8, 12};
    }
    return {};
}

bool isInReach(WorldInteraction object, Cell from) {
    return manhattanDistance(from, cellOf(object)) <= 1;
}

}  // namespace pellmoor
