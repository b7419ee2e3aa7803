/*
 * Checks the ways an Exploration finds over cells that are both walkable and revealed. route gives
 * the steps after the start up to and including the target, or nothing when the target is the
 * start, is barred or cannot be reached; approach chooses a cell beside an object and gives the
 * way there. Exact lists pin which of several equally short ways is taken, while expectSoundRoute
 * checks the rules a way must keep. An update has to come first, since with nothing revealed there
 * is nowhere to go.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "view/Exploration.h"
#include "world/World.h"

namespace pellmoor {
namespace {

using Way = std::vector<float2>;

Exploration startingExploration() {
    Exploration e;
    e.update({4, 9});
    return e;
}

// Every waypoint walkable and revealed, one step along one axis after the other, from
// beside the start to the target, never twice the same cell.
void expectSoundRoute(const Exploration& e, Cell from, Cell to, const Way& way) {
    // back() on an empty way is undefined, so this comes first. ASSERT leaves only this helper;
    // the calling test goes on.
    ASSERT_FALSE(way.empty());
    EXPECT_EQ(Cell(way.back()), to);
    // A detour may be longer than the straight distance, never shorter: the way round the hearth
    // to (4, 11) takes four steps for a distance of two.
    EXPECT_GE(static_cast<int64_t>(way.size()), manhattanDistance(from, to));
    std::set<Cell> visited{from};
    Cell previous = from;
    for (float2 point : way) {
        const Cell c(point);
        // Turning the cell back into a point must give the same numbers, so a waypoint between
        // cell centres fails even if it rounds to a good cell.
        EXPECT_EQ((float2{static_cast<float>(c.x), static_cast<float>(c.y)}), point);
        EXPECT_TRUE(World::walkable(c)) << c.x << ", " << c.y;
        EXPECT_TRUE(e.seen.contains(c)) << c.x << ", " << c.y;
        EXPECT_EQ(manhattanDistance(previous, c), 1) << c.x << ", " << c.y;
        // visited begins with the start cell, so a way that comes back to it fails like one that
        // repeats a waypoint.
        EXPECT_TRUE(visited.insert(c).second) << c.x << ", " << c.y;
        previous = c;
    }
}

TEST(RouteTest, RoutesFromTheStart) {
    struct Case {
        const char* what;
        Cell to;
        Way expected;
    };
    const Case cases[] = {
        {"own cell", {4, 9}, {}},
        {"water", {11, 15}, {}},
        {"not revealed", {20, 20}, {}},
        {"the hearth blocks", {4, 10}, {}},
        {"outside the world", {-1, 9}, {}},
        {"two shortest routes: +x first", {5, 8}, {{5, 9}, {5, 8}}},
        {"around the hearth", {4, 11}, {{5, 9}, {5, 10}, {5, 11}, {4, 11}}},
        {"diagonal", {6, 11}, {{5, 9}, {6, 9}, {6, 10}, {6, 11}}},
        {"one step", {3, 9}, {{3, 9}}},
    };
    const Exploration e = startingExploration();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(e.route({4, 9}, c.to), c.expected);
    }
}

TEST(RouteTest, RouteToTheSluiceEndsOnIt) {
    const Exploration e = startingExploration();
    const Way way = e.route({4, 9}, {7, 4});
    expectSoundRoute(e, {4, 9}, {7, 4}, way);
    EXPECT_EQ(way.back(), (float2{7, 4}));
}

TEST(RouteTest, StartNeedNotBeWalkableOrInTheWorld) {
    constexpr int64_t minI = std::numeric_limits<int64_t>::min();
    constexpr int64_t maxI = std::numeric_limits<int64_t>::max();
    struct Case {
        Cell from, to;
        Way expected;
    };
    // Only the cells a way enters are tested, not the one it leaves. The hearth's cell (4, 10) is
    // refused as a target in the table above, yet serves as a start here.
    const Case cases[] = {
        {{4, 10}, {4, 9}, {{4, 9}}},          // from the hearth's own cell
        {{-1, 9}, {0, 9}, {{0, 9}}},          // from just outside the world
        {{-1, 9}, {1, 9}, {{0, 9}, {1, 9}}},
        {{minI, minI}, {4, 9}, {}},           // nowhere near
        {{maxI, 9}, {0, 9}, {}},
    };
    const Exploration e = startingExploration();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << ", " << c.from.y);
        EXPECT_EQ(e.route(c.from, c.to), c.expected);
    }
}

TEST(RouteTest, ApproachesFromTheStart) {
    using enum WorldInteraction;
    struct Case {
        WorldInteraction object;
        Way expected;
    };
    const Case cases[] = {
        // (6, 3) and (7, 4) are both eight steps away; the west side comes first, and the
        // inlet (7, 2) is water.
        {sluice, {{5, 9}, {6, 9}, {6, 8}, {6, 7}, {6, 6}, {6, 5}, {6, 4}, {6, 3}}},
        {pear, {{5, 9}, {6, 9}, {7, 9}, {7, 10}, {7, 11}, {7, 12}}},
        {portal, {{4, 8}, {4, 7}, {4, 6}, {4, 5}, {4, 4}}},
        // Already beside the hearth: the own cell is passed over for the nearest other side.
        {hearth, {{5, 9}, {5, 10}}},
    };
    const Exploration e = startingExploration();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.object));
        // The way stops beside the object, not on it: for the portal at (3, 4) it ends at (4, 4).
        const Way way = e.approach(c.object, {4, 9});
        EXPECT_EQ(way, c.expected);
        ASSERT_FALSE(way.empty());
        EXPECT_TRUE(isInReach(c.object, Cell(way.back())));
        expectSoundRoute(e, {4, 9}, Cell(way.back()), way);
    }
}

TEST(RouteTest, NoApproachThroughUnrevealedLand) {
    const Exploration nothing;
    for (WorldInteraction object : allInteractions)
        EXPECT_TRUE(nothing.approach(object, {4, 9}).empty()) << static_cast<int>(object);
    // Far from the orchard, its objects lie beyond the revealed land.
    Exploration far;
    far.update({40, 40});
    EXPECT_TRUE(far.approach(WorldInteraction::hearth, {40, 40}).empty());
}

TEST(RouteTest, EveryRouteIsSoundAcrossTheRevealedValley) {
    Exploration e;
    // The centres are nine cells apart and each reveals a radius of nine, so the discs overlap and
    // leave no gaps between them.
    for (int64_t x = 4; x < 48; x += 9)
        for (int64_t y = 4; y < 48; y += 9) e.update({x, y});
    int routes = 0;
    for (const Cell from : {Cell{4, 9}, Cell{40, 40}, Cell{20, 3}}) {
        for (int64_t x = 0; x < 48; x += 3)
            for (int64_t y = 0; y < 48; y += 2) {
                const Cell to{x, y};
                const Way way = e.route(from, to);
                if (!World::walkable(to) || !e.seen.contains(to) || to == from) {
                    EXPECT_TRUE(way.empty()) << x << ", " << y;
                    continue;
                }
                if (way.empty()) continue;  // walled off by water
                SCOPED_TRACE(testing::Message() << "from " << from.x << ", " << from.y << " to "
                                                << x << ", " << y);
                expectSoundRoute(e, from, to, way);
                ++routes;
            }
    }
    // Empty ways are skipped above, so a route that found nothing would pass without this count.
    // There are 3 starts times 16 * 24 targets, 1152 pairs.
    EXPECT_GT(routes, 500);  // the valley is mostly connected
}

}  // namespace
}  // namespace pellmoor
