#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace pellmoor {

enum class PellmoorLanguage { english, ukrainian };
inline constexpr std::array allLanguages{PellmoorLanguage::english, PellmoorLanguage::ukrainian};

// The narration lines, in their fixed order.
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
