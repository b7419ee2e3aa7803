#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "world/Cell.h"
#include "world/Hares.h"
#include "world/Interaction.h"
#include "world/Narration.h"
#include "world/Vec.h"

namespace pellmoor {

enum class Season { spring, summer, autumn, winter };
inline constexpr std::array allSeasons{Season::spring, Season::summer, Season::autumn,
                                       Season::winter};

// Calendar of a game minute (never negative).
int64_t hourOfDay(int64_t minute);
int64_t minuteOfHour(int64_t minute);
int64_t dayNumber(int64_t minute);
int64_t dayOfSeason(int64_t minute);
Season seasonAt(int64_t minute);
int64_t yearAt(int64_t minute);

struct World {
    enum class Cover { ground = 0, shore = 1, marsh = 2, shallowWater = 3, deepWater = 4 };
    enum class Conifer { pine = 0, spruce = 1 };
    struct Grove {
        Cell center;
        int64_t radius;
        Conifer dominant;
    };
    static const std::array<Grove, 7> groves;
    static constexpr std::array<Cell, 3> pearTrees{Cell{6, 13}, Cell{8, 12}, Cell{9, 11}};

    static constexpr int64_t startMinute = 6720;
    static constexpr float2 startPosition{4, 9};

    int64_t minute = startMinute;
    float2 position = startPosition;
    HarePopulation hares;
    std::optional<int64_t> sluiceOpenedAt;

    // The fixed geography: pure functions of coordinates.
    static float elevation(float2 at);
    static Cover cover(Cell c);
    static bool walkable(Cell c);
    static bool trail(Cell c);
    static bool orchardBasin(Cell c);
    static std::optional<Conifer> conifer(Cell c);

    // The sluice's timeline, in minutes after its opening: the whole lake is back, then the
    // pear tree bears ripe fruit.
    static constexpr int64_t lakeRevivedAfter = 45;
    static constexpr int64_t pearsRipeAfter = 60;

    Cell player() const;
    Season season() const;
    bool openSluice();
    // Minutes since the sluice was opened, none while it is closed; saturates for records
    // whose fields were set far apart by hand.
    std::optional<int64_t> minutesSinceOpening() const;
    // The lowest row of the channel (x = 7) that the water front has reached, at most 13;
    // none while the sluice is closed, and above row 3 before the opening minute.
    std::optional<int64_t> channelFront() const;
    bool lakeRevived() const;
    bool pearsRipe() const;
    // Whether a cell of the orchard basin holds water now.
    bool lakeHasWater(Cell c) const;
    // Whether a channel cell (7, 3..13) carries water now.
    bool channelHasWater(Cell c) const;
    std::optional<WorldInteraction> nearbyInteraction() const;
    std::optional<PellmoorLine> interact(WorldInteraction with);
};

}  // namespace pellmoor
