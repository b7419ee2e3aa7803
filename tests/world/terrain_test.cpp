#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

#include "world/World.h"

namespace pellmoor {
namespace {

using Cover = World::Cover;
using Conifer = World::Conifer;

constexpr int64_t maxI = std::numeric_limits<int64_t>::max();
constexpr int64_t minI = std::numeric_limits<int64_t>::min();

std::vector<Cell> worldCells() {
    std::vector<Cell> cells;
    for (int64_t x = 0; x < valleySize; ++x)
        for (int64_t y = 0; y < valleySize; ++y) cells.push_back({x, y});
    return cells;
}

bool inAnyGrove(Cell c) {
    for (const World::Grove& g : World::groves) {
        const int64_t dx = c.x - g.center.x, dy = c.y - g.center.y;
        if (dx * dx + dy * dy <= g.radius * g.radius) return true;
    }
    return false;
}

TEST(TerrainTest, WorldCounts) {
    int walkable = 0, basin = 0, pines = 0, spruces = 0, lone = 0;
    std::optional<Cell> firstLone;
    for (Cell c : worldCells()) {
        walkable += World::walkable(c);
        if (World::orchardBasin(c)) {
            ++basin;
            const Cover cover = World::cover(c);
            EXPECT_TRUE(cover == Cover::shallowWater || cover == Cover::deepWater)
                << c.x << ", " << c.y;
        }
        const auto tree = World::conifer(c);
        if (!tree) continue;
        (*tree == Conifer::pine ? pines : spruces) += 1;
        if (!inAnyGrove(c)) {
            ++lone;
            if (!firstLone) firstLone = c;  // cells run x-major
        }
    }
    EXPECT_EQ(walkable, 2109);
    EXPECT_EQ(basin, 50);
    EXPECT_EQ(pines, 136);
    EXPECT_EQ(spruces, 134);
    EXPECT_EQ(lone, 19);
    EXPECT_EQ(firstLone, (Cell{1, 42}));
}

TEST(TerrainTest, ElevationSamples) {
    struct Case {
        float2 at;
        float expected;
        float tolerance;
    };
    const Case cases[] = {
        {{0, 0}, 4.0f, 0},          // the plateau at full height
        {{14, 2.5f}, 4.0f, 0},      // the plateau's full-height edge
        {{19, 0}, 0.0f, 0},         // the plateau falls to nothing at x = 19
        {{0, 13.5f}, 0.0f, 0},      // and at y = 13.5
        {{25, 25}, 0.0f, 0},        // open flat land
        {{10, 37}, 2.8f, 0},        // hill centres
        {{41, 40}, 2.5f, 0},
        {{39, 9}, 3.1f, 0},
        {{4, 9}, 1.46056f, 1e-5f},  // the start
        {{10, 46}, 0.0f, 0},        // the first hill's rim
        {{41, 30}, 0.0f, 0},        // the second hill's rim
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        if (c.tolerance == 0)
            EXPECT_EQ(World::elevation(c.at), c.expected);
        else
            EXPECT_NEAR(World::elevation(c.at), c.expected, c.tolerance);
    }
}

TEST(TerrainTest, CoverWalkableBasinAndTrailSamples) {
    struct Case {
        Cell c;
        Cover cover;
        bool walkable, basin, trail;
    };
    const Case cases[] = {
        {{7, 1}, Cover::deepWater, false, false, false},      // the pond
        {{6, 1}, Cover::deepWater, false, false, false},
        {{7, 2}, Cover::shallowWater, false, false, false},   // the inlet
        {{7, 3}, Cover::ground, true, false, false},          // the sluice stands on dry ground
        {{11, 15}, Cover::deepWater, false, true, false},     // the basin's heart
        {{7, 14}, Cover::shallowWater, false, true, false},   // the basin's inlet
        {{11, 11}, Cover::marsh, true, false, false},
        {{4, 10}, Cover::ground, false, false, false},        // the hearth
        {{3, 4}, Cover::ground, false, false, false},         // the portal
        {{8, 12}, Cover::marsh, false, false, false},         // a pear tree
        {{4, 9}, Cover::ground, true, false, false},
        {{30, 24}, Cover::deepWater, false, false, true},     // the lake, crossed by the trail
        {{0, 14}, Cover::ground, true, false, false},         // the orchard corner has no trail
        {{0, 15}, Cover::ground, true, false, true},
        {{0, 16}, Cover::ground, true, false, false},
        {{15, 19}, Cover::ground, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.c.x << ", " << c.c.y);
        EXPECT_EQ(World::cover(c.c), c.cover);
        EXPECT_EQ(World::walkable(c.c), c.walkable);
        EXPECT_EQ(World::orchardBasin(c.c), c.basin);
        EXPECT_EQ(World::trail(c.c), c.trail);
    }
}

// The sluice's water by its names: the pond above, the inlet to the gate, the channel straight
// down from the gate, and the basin it runs into.
TEST(TerrainTest, TheNamedWaterRunsFromThePondDownTheChannelIntoTheBasin) {
    EXPECT_EQ(World::pondCentre, (Cell{7, 1}));
    EXPECT_EQ(World::basinInlet, (Cell{7, 14}));
    int64_t pond = 0, channel = 0;
    for (int64_t y = 0; y < valleySize; ++y)
        for (int64_t x = 0; x < valleySize; ++x) {
            const Cell c{x, y};
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            if (World::pond(c)) {
                ++pond;
                EXPECT_EQ(c.y, World::pondCentre.y);
                EXPECT_EQ(World::cover(c), Cover::deepWater);
            }
            if (World::channel(c)) {
                ++channel;
                EXPECT_EQ(c.x, World::gateInlet.x);
                // Its bed is dug into land, never through standing water.
                EXPECT_NE(World::cover(c), Cover::shallowWater);
                EXPECT_NE(World::cover(c), Cover::deepWater);
            }
        }
    EXPECT_EQ(pond, 3);
    EXPECT_EQ(channel, World::channelEnd - World::channelGate + 1);
    // Each piece joins the next one step down.
    const auto down = [](Cell c) { return Cell{c.x, c.y + 1}; };
    EXPECT_EQ(down(World::pondCentre), World::gateInlet);
    EXPECT_EQ(World::cover(World::gateInlet), Cover::shallowWater);
    EXPECT_TRUE(World::channel(down(World::gateInlet)));
    EXPECT_EQ(down(World::gateInlet).y, World::channelGate);
    EXPECT_TRUE(World::channel({World::channelColumn, World::basinInlet.y - 1}));
    EXPECT_FALSE(World::channel(World::basinInlet));
    EXPECT_TRUE(World::orchardBasin(World::basinInlet));
    EXPECT_TRUE(World::orchardBasin(World::basinCentre));
    EXPECT_EQ(World::cover(World::basinCentre), Cover::deepWater);
}

TEST(TerrainTest, TrailIsABandThreeRowsWide) {
    struct Case {
        int64_t x, firstRow;
    };
    // The band climbs with x and steps back one row at x = 24.
    const Case cases[] = {{15, 19}, {16, 20}, {23, 22}, {24, 21}, {47, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x = " << c.x);
        EXPECT_FALSE(World::trail({c.x, c.firstRow - 1}));
        for (int64_t y = c.firstRow; y < c.firstRow + 3; ++y) EXPECT_TRUE(World::trail({c.x, y}));
        EXPECT_FALSE(World::trail({c.x, c.firstRow + 3}));
    }
}

TEST(TerrainTest, ConiferSamples) {
    struct Case {
        Cell c;
        std::optional<Conifer> expected;
    };
    const Case cases[] = {
        {{8, 0}, Conifer::pine},      // grove 1
        {{17, 2}, Conifer::spruce},
        {{18, 8}, Conifer::spruce},   // grove 2's centre
        {{26, 0}, Conifer::pine},     // a lone tree
        {{22, 16}, std::nullopt},     // grove 4's centre stands empty
        {{4, 9}, std::nullopt},       // the orchard corner
        {{47, 30}, std::nullopt},     // on the trail
        {{30, 24}, std::nullopt},     // in the lake
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.c.x << ", " << c.c.y);
        EXPECT_EQ(World::conifer(c.c), c.expected);
    }
}

TEST(TerrainTest, NoLoneTreeAboveTheOrchardAndNoneOnTheTrail) {
    for (Cell c : worldCells()) {
        if (!World::conifer(c)) continue;
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(World::cover(c), Cover::ground);
        if (c.x < 15 && c.y <= 2) {
            EXPECT_TRUE(c.x >= 5 && c.x <= 12);
            EXPECT_TRUE(inAnyGrove(c));
        } else {
            EXPECT_FALSE(World::trail(c));
        }
    }
}

TEST(TerrainTest, CellsOutsideTheWorldAreLegalAndEmpty) {
    const Cell cases[] = {{48, 0}, {-1, 5}, {0, 48}, {5, -1}, {maxI, maxI}, {minI, minI},
                          {minI, maxI}, {maxI, 0}, {0, minI}};
    for (Cell c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_FALSE(World::walkable(c));
        EXPECT_EQ(World::conifer(c), std::nullopt);
        // Beyond the edge the land is plain ground with no basin and no trail.
        EXPECT_EQ(World::cover(c), Cover::ground);
        EXPECT_FALSE(World::orchardBasin(c));
        EXPECT_FALSE(World::trail(c));
    }
}

}  // namespace
}  // namespace pellmoor
