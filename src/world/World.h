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

// The calendar's units: a day of 24 hours, a season of seven days, a year of four seasons.
inline constexpr int64_t minutesPerHour = 60;
inline constexpr int64_t hoursPerDay = 24;
inline constexpr int64_t minutesPerDay = minutesPerHour * hoursPerDay;
inline constexpr int64_t daysPerSeason = 7;
inline constexpr int64_t minutesPerSeason = minutesPerDay * daysPerSeason;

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

    // The sluice's water, from the top: the pond above the sluice (three cells of row 1), the
    // inlet down to the gate, the channel down one column from the gate (row 3) to its end
    // (row 13), and the orchard basin, which the channel enters at the basin's inlet.
    static constexpr Cell pondCentre{7, 1};
    static constexpr bool pond(Cell c) {
        return c.y == pondCentre.y && c.x >= pondCentre.x - 1 && c.x <= pondCentre.x + 1;
    }
    static constexpr Cell gateInlet{7, 2};
    static constexpr int64_t channelColumn = 7;
    static constexpr int64_t channelGate = 3;
    static constexpr int64_t channelEnd = 13;
    static constexpr bool channel(Cell c) {
        return c.x == channelColumn && c.y >= channelGate && c.y <= channelEnd;
    }
    static constexpr Cell basinInlet{7, 14};
    static constexpr Cell basinCentre{11, 15};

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
    // The lowest row of the channel that the water front has reached, at most its end; none
    // while the sluice is closed, and above the gate before the opening minute.
    std::optional<int64_t> channelFront() const;
    bool lakeRevived() const;
    bool pearsRipe() const;
    // Whether a cell of the orchard basin holds water now.
    bool lakeHasWater(Cell c) const;
    // Whether a channel cell carries water now.
    bool channelHasWater(Cell c) const;
    std::optional<WorldInteraction> nearbyInteraction() const;
    std::optional<PellmoorLine> interact(WorldInteraction with);
};

}  // namespace pellmoor
