#pragma once
// Hares made by hand for the hare tests, the ends of the day range, and the movement ticks
// the game makes, each checked.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

#include "world/Hares.h"

namespace pellmoor {

inline constexpr int64_t maxI = std::numeric_limits<int64_t>::max();
inline constexpr int64_t minI = std::numeric_limits<int64_t>::min();

// An adult hare of `home` at rest on `on`, born six days before the calendar began.
inline Hare resting(Cell home, Cell on, float pause = 0, int64_t hops = 0) {
    return Hare{.home = home, .bornOn = -6, .position = centre(on), .destination = on,
                .pause = pause, .hops = hops};
}

inline int64_t steps(Cell a, Cell b) { return manhattanDistance(a, b); }

// Runs the movement ticks the game makes and checks every tick's facing and territory.
struct Walk {
    std::set<bool> facings;
    bool anyMoved = false;
};

inline Walk walkAndCheck(HarePopulation& hares, int ticks, float seconds, Cell observer) {
    Walk walk;
    for (int tick = 0; tick < ticks; ++tick) {
        const auto before = hares.animals;
        hares.update(seconds, observer);
        EXPECT_EQ(hares.animals.size(), before.size());
        std::set<Cell> heading;
        for (size_t k = 0; k < hares.animals.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "tick " << tick << " hare " << k);
            const Hare& now = hares.animals[k];
            const Hare& old = before[k];
            if (now.position != old.position) {
                const float2 moved = now.position - old.position;
                EXPECT_EQ(now.facingLeft, moved.y > moved.x);
                walk.facings.insert(now.facingLeft);
                walk.anyMoved = true;
            } else {
                EXPECT_EQ(now.facingLeft, old.facingLeft);
            }
            for (Cell c : {Cell(now.position), now.destination}) {
                EXPECT_TRUE(HarePopulation::habitat(c)) << c.x << ", " << c.y;
                EXPECT_LE(steps(c, now.home), 5) << c.x << ", " << c.y;
            }
            // No two hares ever head for the same cell.
            EXPECT_TRUE(heading.insert(now.destination).second);
        }
    }
    return walk;
}

}  // namespace pellmoor
