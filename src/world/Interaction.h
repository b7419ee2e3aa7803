#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "world/Cell.h"

namespace pellmoor {

// The four objects that answer the player; the order is the scan order everywhere.
enum class WorldInteraction { sluice, hearth, portal, pear };
inline constexpr std::array allInteractions{WorldInteraction::sluice, WorldInteraction::hearth,
                                            WorldInteraction::portal, WorldInteraction::pear};

// The object's fixed cell.
Cell cellOf(WorldInteraction object);
// Usable from its own cell or one of the four edge neighbours.
bool isInReach(WorldInteraction object, Cell from);
// The index of the cell nearest to a position, by squared distance in floats; on equal
// distances the earlier cell. None for an empty list.
std::optional<size_t> nearestCell(float2 to, std::span<const Cell> cells);

}  // namespace pellmoor
