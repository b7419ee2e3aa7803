// The hares on the move: hopping around home, their pace near the player, facing, resting,
// the choice of the next hop and fleeing a crowd.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "world/HareFixtures.h"
#include "world/Hares.h"
#include "world/World.h"

namespace pellmoor {
namespace {

TEST(HaresTest, HopAroundHomeFacingTheirWay) {
    HarePopulation hares;
    const auto start = hares.animals;
    const Walk walk = walkAndCheck(hares, 80, 0.05f, {4, 9});
    EXPECT_TRUE(walk.anyMoved);
    EXPECT_EQ(walk.facings, (std::set<bool>{false, true}));
    EXPECT_NE(hares.animals, start);
}

TEST(HaresTest, HopSpeedDependsOnThePlayersDistance) {
    struct Case {
        Cell observer;
        float expectedX;  // after one tick of 0.05 s from (19, 8) towards (18, 8)
    };
    const Case cases[] = {
        {{20, 8}, 19.0f - 4.2f * 0.05f},  // one step away: bolting
        {{22, 8}, 19.0f - 4.2f * 0.05f},  // three steps: still near
        {{23, 8}, 19.0f - 2.0f * 0.05f},  // four steps: hopping calmly
        {{19, 32}, 19.0f - 2.0f * 0.05f}, // 24 steps: still awake
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.observer.x << ", " << c.observer.y);
        HarePopulation hares;
        Hare hare = resting({18, 8}, {19, 8}, 1.0f, 3);
        hare.destination = {18, 8};
        hares.animals = {hare};
        hares.update(0.05f, c.observer);
        const Hare& now = hares.animals[0];
        EXPECT_NEAR(now.position.x, c.expectedX, 1e-6f);
        EXPECT_EQ(now.position.y, 8.0f);
        EXPECT_TRUE(now.moving);
        EXPECT_TRUE(now.facingLeft);  // a step towards -x points left on screen
        EXPECT_EQ(now.pause, 1.0f);
        EXPECT_EQ(now.hops, 3);
        EXPECT_EQ(now.destination, (Cell{18, 8}));
    }
}

TEST(HaresTest, AHoppingHareFacesLeftWhenItsStepPointsLeftOnScreen) {
    struct Case {
        float2 from;
        bool facingLeft;
    };
    // Heading for (18, 8) from each of these points.
    const Case cases[] = {
        {{19, 8}, true},   {{17, 8}, false},  {{18, 9}, false},        {{18, 7}, true},
        {{18.5f, 8.5f}, false}, {{17.5f, 7.5f}, false},  // straight down or up the screen
        {{18.5f, 7.5f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << ", " << c.from.y);
        HarePopulation hares;
        Hare hare = resting({18, 8}, {18, 8});
        hare.position = c.from;
        hare.facingLeft = !c.facingLeft;
        hares.animals = {hare};
        hares.update(0.05f, {18, 20});
        EXPECT_EQ(hares.animals[0].facingLeft, c.facingLeft);
    }
}

TEST(HaresTest, FarFromThePlayerHaresFreeze) {
    HarePopulation hares;
    Hare hopping = resting({18, 8}, {19, 8}, 1.0f);
    hopping.destination = {18, 8};
    hares.animals = {hopping, resting({22, 16}, {22, 16}, 0.0f)};
    const auto before = hares;
    hares.update(0.05f, {19, 33});  // 25 and 20 steps away
    EXPECT_EQ(hares.animals[0], before.animals[0]);
    EXPECT_NE(hares.animals[1], before.animals[1]);
}

TEST(HaresTest, ArrivalSnapsAndRestingRunsDownThePause) {
    HarePopulation hares;
    Hare hare = resting({18, 8}, {18, 8}, 1.0f);
    hare.position = {18.0005f, 8};  // within the arrival tolerance
    hare.moving = true;
    hare.facingLeft = true;
    hares.animals = {hare};
    hares.update(0.25f, {18, 20});
    const Hare& now = hares.animals[0];
    EXPECT_EQ(now.position, (float2{18, 8}));
    EXPECT_FALSE(now.moving);
    EXPECT_TRUE(now.facingLeft);
    EXPECT_EQ(now.pause, 0.75f);
    EXPECT_EQ(now.destination, (Cell{18, 8}));
    EXPECT_EQ(now.hops, 0);
}

TEST(HaresTest, ZeroSecondTicks) {
    // A resting hare with time left stays exactly as it is.
    HarePopulation restingHares;
    restingHares.animals = {resting({18, 8}, {18, 8}, 0.4f)};
    const auto before = restingHares;
    restingHares.update(0, {18, 20});
    EXPECT_EQ(restingHares, before);

    // A hopping hare does not advance but is marked moving and turned its way.
    HarePopulation hopping;
    Hare hare = resting({18, 8}, {18, 8}, 0.4f);
    hare.position = {18.5f, 8};
    hopping.animals = {hare};
    hopping.update(0, {18, 20});
    EXPECT_EQ(hopping.animals[0].position, (float2{18.5f, 8}));
    EXPECT_TRUE(hopping.animals[0].moving);
    EXPECT_TRUE(hopping.animals[0].facingLeft);

    // A hare whose pause has run out picks its next hop even in a zero-length tick.
    HarePopulation ready;
    ready.animals = {resting({18, 8}, {18, 8}, 0)};
    ready.update(0, {18, 20});
    EXPECT_NE(ready.animals[0].destination, (Cell{18, 8}));
    EXPECT_EQ(ready.animals[0].hops, 1);
    EXPECT_EQ(ready.animals[0].pause, 1 * 0.3f + 0.8f);
    EXPECT_EQ(ready.animals[0].position, (float2{18, 8}));
}

// The free habitat neighbours within five steps of home, in neighbour order.
std::vector<Cell> freeOptions(const HarePopulation& hares, const Hare& hare) {
    std::vector<Cell> options;
    for (Cell n : hare.destination.neighbors()) {
        const bool taken = std::any_of(hares.animals.begin(), hares.animals.end(), [n](const Hare& h) {
            return Cell(h.position) == n || h.destination == n;
        });
        if (HarePopulation::habitat(n) && steps(n, hare.home) <= 5 && !taken) options.push_back(n);
    }
    return options;
}

TEST(HaresTest, NextHopCyclesThroughTheOptionsByHashHopsAndPlace) {
    const Cell home{18, 8}, spot{18, 8};
    const Cell observer{18, 14};  // six steps: awake but not near
    // A frozen hare far away takes list place 0, so the hare under test is at place 1.
    const Hare faraway = resting({22, 16}, {40, 40}, 0);
    for (int64_t hops = 0; hops < 6; ++hops) {
        SCOPED_TRACE(testing::Message() << "hops " << hops);
        HarePopulation hares;
        hares.animals = {faraway, resting(home, spot, 0, hops)};
        const auto options = freeOptions(hares, hares.animals[1]);
        ASSERT_GE(options.size(), 2u);
        hares.update(0.05f, observer);
        const auto m = static_cast<int64_t>(options.size());
        const int64_t index = (cellHash(spot) + hops + 13 * 1) % m;
        EXPECT_EQ(hares.animals[1].destination, options[static_cast<size_t>(index)]);
        EXPECT_EQ(hares.animals[1].hops, hops + 1);
        EXPECT_EQ(hares.animals[1].pause, static_cast<float>((hops + 1 + 1) % 5) * 0.3f + 0.8f);
        EXPECT_EQ(hares.animals[0], faraway);
    }
}

TEST(HaresTest, HandMadeHaresAtTheEndsOfTheRangeStayDefined) {
    // Hop counts and hashes at the ends of the range; the choice must still be a free
    // neighbour and the count must not wrap round.
    const Cell observer{18, 14};
    for (int64_t hops : {maxI, maxI - 1, minI, int64_t{-7}}) {
        SCOPED_TRACE(hops);
        HarePopulation hares;
        hares.animals = {resting({18, 8}, {18, 8}, 0, hops)};
        hares.update(0.05f, observer);
        const Hare& now = hares.animals[0];
        EXPECT_EQ(steps(now.destination, {18, 8}), 1);
        EXPECT_TRUE(HarePopulation::habitat(now.destination));
        EXPECT_EQ(now.hops, hops == maxI ? maxI : hops + 1);
    }
    // A hare placed just off the map can only step back onto it.
    HarePopulation edge;
    edge.animals = {resting({0, 20}, {-1, 20}, 0)};
    edge.update(0.05f, {0, 25});
    EXPECT_EQ(edge.animals[0].destination, (Cell{0, 20}));
}

TEST(HaresTest, ACrowdedHareFleesAtOnceAndOnlyAway) {
    const Cell observerCases[] = {{18, 7}, {17, 8}, {18, 10}, {16, 8}, {19, 9}};
    for (Cell observer : observerCases) {
        SCOPED_TRACE(testing::Message() << observer.x << ", " << observer.y);
        HarePopulation hares;
        hares.animals = {resting({18, 8}, {18, 8}, 2.0f)};  // a long pause does not hold it
        hares.update(0.05f, observer);
        const Hare& now = hares.animals[0];
        EXPECT_EQ(now.hops, 1);
        EXPECT_EQ(steps(now.destination, {18, 8}), 1);
        EXPECT_GT(steps(now.destination, observer), steps({18, 8}, observer));
        // Next tick it bolts at 4.2 cells a second.
        hares.update(0.05f, observer);
        const float2 moved = hares.animals[0].position - float2{18, 8};
        EXPECT_NEAR(std::abs(moved.x) + std::abs(moved.y), 4.2f * 0.05f, 1e-6f);
    }
}

TEST(HaresTest, ACorneredHareStaysWithAFreshPause) {
    // The player on the hare's home, every cell farther away taken by other hares.
    const Cell observer{18, 8};
    HarePopulation hares;
    hares.animals = {resting({18, 8}, {19, 8}, 2.0f, 2), resting({18, 8}, {20, 8}),
                     resting({18, 8}, {19, 9}), resting({18, 8}, {19, 7})};
    hares.update(0.05f, observer);
    const Hare& now = hares.animals[0];
    EXPECT_EQ(now.destination, (Cell{19, 8}));
    EXPECT_EQ(now.position, (float2{19, 8}));
    EXPECT_EQ(now.hops, 2);
    EXPECT_EQ(now.pause, 2 * 0.3f + 0.8f);
    EXPECT_FALSE(now.moving);
}

}  // namespace
}  // namespace pellmoor
