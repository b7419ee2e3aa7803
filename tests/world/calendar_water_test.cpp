/*
 * Checks how one count of minutes drives both the calendar and the water. World holds the current
 * minute and, once openSluice has succeeded, the minute of the opening; the calendar functions
 * split up the first, and the state of channel, lake and pears follows from the difference between
 * the two. So the water tests open the gate once and then set minute to jump along the timeline.
 * Water first runs down the channel, then spreads through the basin from its inlet, and the ripe
 * pears come last.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "world/World.h"

namespace pellmoor {
namespace {

TEST(CalendarTest, MinutesBecomeHoursDaysSeasonsAndYears) {
    struct Case {
        int64_t minute, hour, minuteOfHour, day, dayOfSeason;
        Season season;
        int64_t year;
    };
    // A day has 1440 minutes, a season 7 days and a year 4 seasons. The last row is day 131 = 18 *
    // 7 + 5, the sixth day of its season; 18 seasons on from autumn is spring. Year 1 lacks its
    // first two seasons, so the year is (18 + 2) / 4 + 1 = 6.
    const Case cases[] = {
        {0, 0, 0, 0, 1, Season::autumn, 1},        // the origin: autumn, day 1, year 1
        {59, 0, 59, 0, 1, Season::autumn, 1},
        {60, 1, 0, 0, 1, Season::autumn, 1},
        {1439, 23, 59, 0, 1, Season::autumn, 1},
        {1440, 0, 0, 1, 2, Season::autumn, 1},
        {6720, 16, 0, 4, 5, Season::autumn, 1},    // the start
        {10079, 23, 59, 6, 7, Season::autumn, 1},
        {10080, 0, 0, 7, 1, Season::winter, 1},
        {20159, 23, 59, 13, 7, Season::winter, 1},
        {20160, 0, 0, 14, 1, Season::spring, 2},   // each year begins with spring
        {30240, 0, 0, 21, 1, Season::summer, 2},
        {40320, 0, 0, 28, 1, Season::autumn, 2},
        {60480, 0, 0, 42, 1, Season::spring, 3},
        {188640 + 1439, 23, 59, 131, 6, Season::spring, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "minute " << c.minute);
        EXPECT_EQ(hourOfDay(c.minute), c.hour);
        EXPECT_EQ(minuteOfHour(c.minute), c.minuteOfHour);
        EXPECT_EQ(dayNumber(c.minute), c.day);
        EXPECT_EQ(dayOfSeason(c.minute), c.dayOfSeason);
        EXPECT_EQ(seasonAt(c.minute), c.season);
        EXPECT_EQ(yearAt(c.minute), c.year);
        World world;
        world.minute = c.minute;
        EXPECT_EQ(world.season(), c.season);
    }
}

// Remainders of negative numbers can be negative in C++, and used as an index they would point
// before the first season. The rows include whole seasons: -30240 is three back, -40320 four and
// -50400 five.
TEST(CalendarTest, NegativeMinutesStillNameASeason) {
    // Not a state the clock reaches; the answer only has to be one of the four seasons.
    for (int64_t minute : {int64_t{-1}, int64_t{-30240}, int64_t{-40320}, int64_t{-50400},
                           std::numeric_limits<int64_t>::min()})
        EXPECT_NE(std::find(allSeasons.begin(), allSeasons.end(), seasonAt(minute)),
                  allSeasons.end())
            << minute;
}

TEST(WorldTest, ANewWorldStartsAtFourInTheAfternoonOnTheOrchardTerrace) {
    const World world;
    EXPECT_EQ(world.minute, 6720);
    EXPECT_EQ(world.position, (float2{4, 9}));
    EXPECT_EQ(world.player(), (Cell{4, 9}));
    EXPECT_EQ(world.hares, HarePopulation());
    EXPECT_EQ(world.sluiceOpenedAt, std::nullopt);
    EXPECT_EQ(world.season(), Season::autumn);
}

TEST(WorldTest, PlayerCellRoundsThePosition) {
    World world;
    world.position = {6.5f, 3.49f};
    EXPECT_EQ(world.player(), (Cell{7, 3}));
    // Halves round away from zero: 6.5 gave 7 above, and -0.5 gives -1, not 0.
    world.position = {-0.5f, 0.2f};
    EXPECT_EQ(world.player(), (Cell{-1, 0}));
}

TEST(SluiceTest, OpensOnlyFromBesideTheGateAndOnlyOnce) {
    struct Case {
        float2 position;
        bool opens;
    };
    // The gate at (7, 3) opens from its own cell or one step along one axis, counted from the
    // rounded position.
    const Case cases[] = {
        {{7, 4}, true},  {{7, 3}, true},  {{6, 3}, true},   {{8, 3}, true},
        {{7.4f, 4.4f}, true},                      // rounds to (7, 4)
        {{7.5f, 4}, false},                        // rounds to (8, 4): two steps
        {{6, 4}, false}, {{7, 5}, false}, {{9, 4}, false}, {{4, 9}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.x << ", " << c.position.y);
        World world;
        world.position = c.position;
        EXPECT_EQ(world.openSluice(), c.opens);
        EXPECT_EQ(world.sluiceOpenedAt, c.opens ? std::optional<int64_t>(6720) : std::nullopt);
        // A second call must fail and keep the first opening's time, as a later one would set the
        // water back. Where the first call failed, the player is still too far away.
        world.minute = 7000;
        EXPECT_FALSE(world.openSluice());
        EXPECT_EQ(world.sluiceOpenedAt, c.opens ? std::optional<int64_t>(6720) : std::nullopt);
    }
}

World openedAt(int64_t minute) {
    World world;
    // The gate opens only from beside it, so the position has to be set before the call.
    world.position = {7, 4};
    world.minute = minute;
    EXPECT_TRUE(world.openSluice());
    return world;
}

TEST(SluiceTest, ChannelFillsOneCellAMinute) {
    struct Case {
        int64_t since;
        Cell cell;
        bool water;
    };
    // Cell (7, y) is wet once y - 3 minutes have passed, for y from 3 to 13: (7, 8) needs 5
    // minutes and (7, 9) needs 6.
    const Case cases[] = {
        {0, {7, 3}, true},    {0, {7, 4}, false},   {1, {7, 4}, true},   {5, {7, 8}, true},
        {5, {7, 9}, false},   {9, {7, 13}, false},  {10, {7, 13}, true}, {10, {7, 12}, true},
        {500, {7, 2}, false},  // the inlet is not channel
        {500, {7, 14}, false}, // the basin's inlet belongs to the lake
        {500, {6, 5}, false},  {500, {8, 5}, false}, {500, {7, 13}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "e = " << c.since << " at " << c.cell.x << ", "
                                        << c.cell.y);
        World world = openedAt(6720);
        world.minute = 6720 + c.since;
        EXPECT_EQ(world.channelHasWater(c.cell), c.water);
    }
}

// The timeline every part of the game reads: where the channel's front stands, when the
// whole lake is back and when the pears are ripe.
TEST(SluiceTest, TimelineAfterTheOpening) {
    struct Case {
        int64_t since;
        int64_t front;
        bool revived, ripe;
    };
    // The front is 3 plus the minutes, at most 13: 7 gives 10, and -1 gives 2, one short of the
    // first channel cell. The lake counts as revived from 45 and the pears are ripe from 60.
    const Case cases[] = {
        {-1, 2, false, false},  // a record set before its own opening: nothing has run yet
        {0, 3, false, false},   {7, 10, false, false},  {10, 13, false, false},
        {11, 13, false, false}, {44, 13, false, false}, {45, 13, true, false},
        {59, 13, true, false},  {60, 13, true, true},   {100000, 13, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "e = " << c.since);
        World world = openedAt(6720);
        world.minute = 6720 + c.since;
        EXPECT_EQ(world.minutesSinceOpening(), c.since);
        EXPECT_EQ(world.channelFront(), c.front);
        EXPECT_EQ(world.lakeRevived(), c.revived);
        EXPECT_EQ(world.pearsRipe(), c.ripe);
    }
}

TEST(SluiceTest, NoTimelineWhileClosed) {
    World world;
    world.minute = 1'000'000;
    EXPECT_EQ(world.minutesSinceOpening(), std::nullopt);
    EXPECT_EQ(world.channelFront(), std::nullopt);
    EXPECT_FALSE(world.lakeRevived());
    EXPECT_FALSE(world.pearsRipe());
}

std::vector<Cell> basinCells() {
    std::vector<Cell> cells;
    for (int64_t x = 0; x < valleySize; ++x)
        for (int64_t y = 0; y < valleySize; ++y)
            if (World::orchardBasin({x, y})) cells.push_back({x, y});
    return cells;
}

TEST(SluiceTest, BasinFillsFromItsInlet) {
    struct Case {
        int64_t minute;
        Cell cell;
        bool water;
    };
    // After e = 11 each step from the inlet (7, 14) takes three minutes. (11, 15) is five steps
    // away, so 11 + 15 = 26 and minute 6746; (15, 16) is ten, so 11 + 30 = 41 and minute 6761.
    const Case cases[] = {
        {6730, {7, 14}, false}, {6731, {7, 14}, true},   // the water arrives at e = 11
        {6731, {11, 15}, false}, {6745, {11, 15}, false}, {6746, {11, 15}, true},
        {6760, {15, 16}, false}, {6761, {15, 16}, true},  // ten steps away
        {9999, {7, 1}, false},  {9999, {30, 24}, false},   // permanent water is not asked
        {9999, {7, 13}, false},                            // channel, not basin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "minute " << c.minute << " at " << c.cell.x << ", "
                                        << c.cell.y);
        World world = openedAt(6720);
        world.minute = c.minute;
        EXPECT_EQ(world.lakeHasWater(c.cell), c.water);
    }
}

TEST(SluiceTest, WholeBasinHoldsWaterFortyOneMinutesAfterOpening) {
    World world = openedAt(6720);
    const auto cells = basinCells();
    ASSERT_EQ(cells.size(), 50u);
    const auto count = [&] {
        return std::count_if(cells.begin(), cells.end(),
                             [&](Cell c) { return world.lakeHasWater(c); });
    };
    world.minute = 6760;
    EXPECT_LT(count(), 50);
    world.minute = 6761;
    EXPECT_EQ(count(), 50);
    world.minute = 6765;
    EXPECT_EQ(count(), 50);
}

TEST(SluiceTest, HandSetFieldsFarApartDoNotOverflow) {
    World world;
    // The difference between the two ends does not fit in int64_t, so a plain subtraction would
    // overflow. The answer still has to read as an opening long past.
    world.sluiceOpenedAt = std::numeric_limits<int64_t>::min();
    world.minute = std::numeric_limits<int64_t>::max();
    EXPECT_TRUE(world.lakeHasWater({11, 15}));
    EXPECT_TRUE(world.channelHasWater({7, 13}));
    EXPECT_EQ(world.channelFront(), 13);
    EXPECT_TRUE(world.pearsRipe());
    world.sluiceOpenedAt = std::numeric_limits<int64_t>::max();
    world.minute = -5;
    EXPECT_LT(world.channelFront(), 3);
    EXPECT_FALSE(world.lakeRevived());
    EXPECT_FALSE(world.lakeHasWater({11, 15}));
    EXPECT_FALSE(world.channelHasWater({7, 3}));
    // From (8, 11) the pear is in reach, so the line depends on ripeness. An elapsed time that
    // wrapped round to a large positive number would count as ripe here.
    world.position = {8, 11};
    EXPECT_EQ(world.interact(WorldInteraction::pear), PellmoorLine::oldPear);
}

TEST(SluiceTest, NoWaterAnywhereWhileClosed) {
    World world;
    // Long past every threshold, so only the missing opening can keep the cells dry.
    world.minute = 1'000'000;
    for (Cell c : basinCells()) EXPECT_FALSE(world.lakeHasWater(c)) << c.x << ", " << c.y;
    for (int64_t y = 3; y <= 13; ++y) EXPECT_FALSE(world.channelHasWater({7, y})) << y;
}

}  // namespace
}  // namespace pellmoor
