#pragma once
#include <array>

namespace pellmoor {

// The narration lines, in their fixed order: the world decides which one is said, the
// texts say it in the player's language.
enum class PellmoorLine {
    arrival,
    sluiceOpened,
    sluiceAlreadyOpen,
    lakeRevived,
    firstFruit,
    hearthWarmth,
    silentPortal,
    oldPear,
    ripePear,
};
inline constexpr std::array allLines{
    PellmoorLine::arrival,     PellmoorLine::sluiceOpened, PellmoorLine::sluiceAlreadyOpen,
    PellmoorLine::lakeRevived, PellmoorLine::firstFruit,   PellmoorLine::hearthWarmth,
    PellmoorLine::silentPortal, PellmoorLine::oldPear,     PellmoorLine::ripePear,
};

}  // namespace pellmoor
