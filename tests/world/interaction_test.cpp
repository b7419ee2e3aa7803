/*
 * Covers the objects a player can use, from the cells they stand on to the lines they answer with.
 * The free functions for place, reach and nearest cell are checked first, then a World is put at a
 * position and asked what is nearby or told to use an object. The later tests follow
 * sluiceOpenedAt, which is set by opening the sluice and, together with minute, decides what the
 * pear answers.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "world/World.h"

namespace pellmoor {
namespace {

using enum WorldInteraction;

// The positions in the tests below are chosen around these cells; (7, 4), for instance, is one
// step from the sluice at (7, 3). Moving an object means revising those tables too.
TEST(InteractionTest, ObjectsStandOnTheirCells) {
    EXPECT_EQ(cellOf(sluice), (Cell{7, 3}));
    EXPECT_EQ(cellOf(hearth), (Cell{4, 10}));
    EXPECT_EQ(cellOf(portal), (Cell{3, 4}));
    EXPECT_EQ(cellOf(pear), (Cell{8, 12}));
}

TEST(InteractionTest, ReachIsTheCellAndItsEdgeNeighbours) {
    constexpr int64_t maxI = std::numeric_limits<int64_t>::max();
    struct Case {
        WorldInteraction object;
        Cell from;
        bool inReach;
    };
    // Reach means at most one step in Manhattan distance: (6, 4) to the sluice at (7, 3) is 1 + 1
    // = 2, so it fails. The maxI rows guard against overflow, since a distance that wrapped to a
    // negative number would pass a test for at most one.
    const Case cases[] = {
        {sluice, {7, 3}, true},  {sluice, {7, 4}, true},   {sluice, {7, 2}, true},
        {sluice, {8, 3}, true},  {sluice, {6, 4}, false},  {sluice, {7, 5}, false},
        {hearth, {4, 9}, true},  {portal, {4, 9}, false},  {portal, {3, 5}, true},
        {pear, {8, 11}, true},   {pear, {9, 12}, true},    {pear, {9, 11}, false},
        {pear, {maxI, maxI}, false}, {sluice, {-maxI, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.object) << " from " << c.from.x
                                        << ", " << c.from.y);
        EXPECT_EQ(isInReach(c.object, c.from), c.inReach);
    }
}

TEST(InteractionTest, NearbyObjectOfThePlayer) {
    struct Case {
        float2 position;
        std::optional<WorldInteraction> expected;
    };
    // The point (4.4, 9.4) rounds to cell (4, 9), one step from the hearth at (4, 10). From (6, 4)
    // the sluice is two steps away and the portal three, so nothing is nearby.
    const Case cases[] = {
        {{4, 9}, hearth},  {{4.4f, 9.4f}, hearth}, {{7, 4}, sluice}, {{7, 3}, sluice},
        {{8, 11}, pear},   {{3, 5}, portal},       {{2, 4}, portal}, {{6, 4}, std::nullopt},
        {{20, 20}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.x << ", " << c.position.y);
        World world;
        world.position = c.position;
        EXPECT_EQ(world.nearbyInteraction(), c.expected);
    }
}

TEST(InteractionTest, NearestCellPrefersTheEarlierOnEqualDistances) {
    struct Case {
        float2 to;
        std::vector<Cell> cells;
        std::optional<size_t> expected;
    };
    // The result is an index into the list, not a cell, and is empty for an empty list. 0.5 is
    // exact in a float, so the halfway rows are true ties. From (0, 0.1) the cell (0, 1) is 0.9
    // away and the others more than 1, giving index 2.
    const Case cases[] = {
        {{0.5f, 0}, {{0, 0}, {1, 0}}, 0},               // exactly halfway: the earlier
        {{0.5f, 0}, {{1, 0}, {0, 0}}, 0},
        {{0.6f, 0}, {{0, 0}, {1, 0}}, 1},               // strictly nearer replaces
        {{0, 0}, {{1, 0}, {-1, 0}, {0, 1}, {0, -1}}, 0},  // four equal distances
        {{0, 0.1f}, {{1, 0}, {-1, 0}, {0, 1}, {0, -1}}, 2},
        {{5, 5}, {{3, 4}}, 0},
        {{5, 5}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.x << ", " << c.to.y << " among "
                                        << c.cells.size());
        EXPECT_EQ(nearestCell(c.to, c.cells), c.expected);
    }
}

TEST(InteractionTest, UsingEachObject) {
    struct Case {
        float2 position;
        WorldInteraction object;
        std::optional<PellmoorLine> line;
        bool opensSluice;
    };
    const Case cases[] = {
        {{7, 4}, sluice, PellmoorLine::sluiceOpened, true},
        {{7, 3}, sluice, PellmoorLine::sluiceOpened, true},
        {{4, 9}, hearth, PellmoorLine::hearthWarmth, false},
        {{3, 5}, portal, PellmoorLine::silentPortal, false},
        {{8, 11}, pear, PellmoorLine::oldPear, false},
        {{4, 9}, portal, std::nullopt, false},  // out of reach: nothing happens
        {{4, 9}, sluice, std::nullopt, false},
        {{6, 4}, sluice, std::nullopt, false},  // a diagonal is out of reach
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.x << ", " << c.position.y << " using "
                                        << static_cast<int>(c.object));
        World world;
        world.position = c.position;
        EXPECT_EQ(world.interact(c.object), c.line);
        // Checked for every row, so using another object, or being refused the sluice from too far
        // away, must leave it closed.
        EXPECT_EQ(world.sluiceOpenedAt.has_value(), c.opensSluice);
    }
}

TEST(InteractionTest, SluiceAnswersDifferentlyOnceOpen) {
    World world;
    world.position = {7, 4};
    EXPECT_EQ(world.interact(sluice), PellmoorLine::sluiceOpened);
    // The clock moves on before the second use so that a repeated opening would show: it would
    // store 6800 in place of the 6720 at which the sluice first opened.
    world.minute = 6800;
    EXPECT_EQ(world.interact(sluice), PellmoorLine::sluiceAlreadyOpen);
    EXPECT_EQ(world.sluiceOpenedAt, 6720);
    // Using an object out of reach leaves the open sluice as it was.
    world.position = {20, 20};
    EXPECT_EQ(world.interact(sluice), std::nullopt);
    EXPECT_EQ(world.sluiceOpenedAt, 6720);
}

TEST(InteractionTest, PearRipensAnHourAfterTheOpening) {
    struct Case {
        bool opened;
        int64_t minute;
        PellmoorLine line;
    };
    // Opening at 6720 puts ripeness at 6720 + 60 = 6780, and that minute itself already counts.
    // The closed rows show that time alone does not ripen the pear.
    const Case cases[] = {
        {true, 6720, PellmoorLine::oldPear},  {true, 6779, PellmoorLine::oldPear},
        {true, 6780, PellmoorLine::ripePear}, {true, 90000, PellmoorLine::ripePear},
        {false, 6780, PellmoorLine::oldPear}, {false, 900000, PellmoorLine::oldPear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.opened ? "open" : "closed") << " at " << c.minute);
        World world;
        if (c.opened) {
            // The sluice is opened before the case's minute is set, so the opening is stamped with
            // the new world's starting time, 6720. Setting the minute first would shift the hour
            // being measured.
            world.position = {7, 4};
            ASSERT_TRUE(world.openSluice());
        }
        world.position = {8, 11};
        world.minute = c.minute;
        EXPECT_EQ(world.interact(pear), c.line);
    }
}

}  // namespace
}  // namespace pellmoor
