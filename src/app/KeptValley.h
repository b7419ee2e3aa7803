#pragma once
// The valley as the game keeps it between launches, when the player chose to continue where
// they left off, and the text it is kept as. Reading is strict: anything but a whole record
// this version wrote, with every value one the game can reach, is refused with the reason.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "world/Cell.h"
#include "world/Hares.h"
#include "world/Narration.h"
#include "world/Vec.h"

namespace pellmoor {

struct KeptValley {
    int64_t minute = 0;
    // How far real time has run into the next game minute, [0, 1).
    double secondsIntoMinute = 0;
    float2 position;
    // 1 or -1, as the figure is drawn.
    int64_t facing = 1;
    std::optional<int64_t> sluiceOpenedAt;
    HarePopulation hares;
    // Every cell ever revealed.
    std::set<Cell> explored;
    float2 camera;
    // The last narration line said; it comes back already faded.
    PellmoorLine line = PellmoorLine::arrival;
    friend bool operator==(const KeptValley&, const KeptValley&) = default;
};

// What reading a kept valley gave: the valley, or why there is none, in a few words.
struct KeptReading {
    std::optional<KeptValley> valley;
    std::string reason;
};

// The record as text; floats are written in hexadecimal, so they read back bit for bit.
std::string keptText(const KeptValley& valley);
KeptReading readKept(std::string_view text);

}  // namespace pellmoor
