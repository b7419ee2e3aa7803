#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "world/Hares.h"
#include "world/World.h"

namespace pellmoor {
namespace {

constexpr int64_t maxI = std::numeric_limits<int64_t>::max();
constexpr int64_t minI = std::numeric_limits<int64_t>::min();


Hare resting(Cell home, Cell on, float pause = 0, int64_t hops = 0) {
    return Hare{.home = home, .bornOn = -6, .position = centre(on), .destination = on,
                .pause = pause, .hops = hops};
}

TEST(HaresTest, StartWithTwoMatureHaresAtEachHome) {
    struct Expected {
        Cell home, cell;
        float pause;
    };
    const Expected expected[] = {
        {{8, 2}, {8, 2}, 0},     {{8, 2}, {9, 2}, 0.6f},   {{18, 8}, {18, 8}, 0},
        {{18, 8}, {19, 8}, 0.6f}, {{22, 16}, {22, 16}, 0}, {{22, 16}, {23, 16}, 0.6f},
    };
    const HarePopulation hares;
    ASSERT_EQ(hares.animals.size(), std::size(expected));
    for (size_t k = 0; k < std::size(expected); ++k) {
        SCOPED_TRACE(k);
        const Hare& hare = hares.animals[k];
        EXPECT_EQ(hare.home, expected[k].home);
        EXPECT_EQ(hare.bornOn, -6);
        EXPECT_EQ(hare.position, centre(expected[k].cell));
        EXPECT_EQ(hare.destination, expected[k].cell);
        EXPECT_EQ(hare.pause, expected[k].pause);
        EXPECT_EQ(hare.hops, 0);
        EXPECT_FALSE(hare.moving);
        EXPECT_FALSE(hare.facingLeft);
        EXPECT_EQ(growthStage(hare.bornOn, 4), GrowthStage::mature);
    }
    EXPECT_EQ(hares.lastBreedingYear, std::nullopt);
}

TEST(HaresTest, Habitat) {
    struct Case {
        Cell c;
        bool habitat;
    };
    const Case cases[] = {
        {{8, 2}, true},    {{8, 3}, true},     {{17, 8}, true},   {{21, 16}, true},
        {{5, 8}, false},   // the small wooden structure
        {{7, 3}, false},   // the sluice
        {{0, 15}, false},  // the trail
        {{7, 1}, false},   {{11, 11}, false},  // water, marsh
        {{4, 10}, false},  // the hearth
        {{48, 0}, false},  {{-1, 5}, false},   {{maxI, maxI}, false}, {{minI, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.c.x << ", " << c.c.y);
        EXPECT_EQ(HarePopulation::habitat(c.c), c.habitat);
    }
}

TEST(HaresTest, GrowthStagesCycleAndFollowAge) {
    using enum GrowthStage;
    struct Step {
        GrowthStage from;
        int64_t n;
        GrowthStage to;
    };
    const Step steps[] = {
        {mature, 1, young},  {young, -1, mature},  {young, 0, young},   {juvenile, 4, mature},
        {young, -3, young},  {mature, -5, young},  {juvenile, 1, mature},
        {young, maxI, juvenile},  // 2^63 - 1 is one past a multiple of three
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(s.from) << " + " << s.n);
        EXPECT_EQ(next(s.from, s.n), s.to);
    }
    // Below its documented range the step still lands on a stage of the cycle.
    EXPECT_EQ(next(young, minI), juvenile);

    struct Age {
        int64_t bornOn, day;
        GrowthStage stage;
    };
    const Age ages[] = {
        {14, 14, young}, {14, 15, young},     {14, 16, juvenile}, {14, 18, juvenile},
        {14, 19, mature}, {-6, 4, mature},    {20, 14, young},
        {minI, maxI, mature}, {maxI, minI, young},  // ages beyond any calendar
    };
    for (const Age& a : ages) {
        SCOPED_TRACE(testing::Message() << "born " << a.bornOn << " on day " << a.day);
        EXPECT_EQ(growthStage(a.bornOn, a.day), a.stage);
    }
}

int64_t steps(Cell a, Cell b) { return manhattanDistance(a, b); }

// Runs the movement ticks the game makes and checks every tick's facing and territory.
struct Walk {
    std::set<bool> facings;
    bool anyMoved = false;
};

Walk walkAndCheck(HarePopulation& hares, int ticks, float seconds, Cell observer) {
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

std::vector<Hare> bornAfter(const HarePopulation& hares, int64_t day) {
    std::vector<Hare> young;
    for (const Hare& h : hares.animals)
        if (h.bornOn >= day) young.push_back(h);
    return young;
}

TEST(HaresTest, EachSpringEveryFamilyWithTwoAdultsGetsOneYoung) {
    HarePopulation hares;
    hares.advance(13, 14);
    ASSERT_EQ(hares.animals.size(), 9u);
    EXPECT_EQ(hares.lastBreedingYear, 1);
    const Cell homes[] = {{8, 2}, {18, 8}, {22, 16}};
    const Cell cells[] = {{8, 3}, {17, 8}, {21, 16}};
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(hares.animals[6 + k],
                  (Hare{.home = homes[k], .bornOn = 14, .position = centre(cells[k]),
                        .destination = cells[k], .pause = 1.5f}));
        EXPECT_EQ(growthStage(14, 16), GrowthStage::juvenile);
    }
    const auto afterSpring = hares;
    hares.advance(16, 19);
    EXPECT_EQ(hares, afterSpring);
    for (const Hare& h : bornAfter(hares, 13))
        EXPECT_EQ(growthStage(h.bornOn, 19), GrowthStage::mature);
    // The same spring again does not breed twice.
    hares.advance(13, 14);
    EXPECT_EQ(hares, afterSpring);
}

TEST(HaresTest, AdvancesThatCrossNoSpringChangeNothing) {
    struct Case {
        int64_t from, through;
    };
    const Case cases[] = {{14, 14}, {20, 10}, {13, 13}, {0, 13}, {16, 19}, {14, 41},
                          {maxI, minI}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " through " << c.through);
        HarePopulation hares;
        const auto before = hares;
        hares.advance(c.from, c.through);
        EXPECT_EQ(hares, before);
    }
}

TEST(HaresTest, FamiliesTooSmallFullOrWithoutRoomGetNoYoung) {
    // A lone hare at the first home; four at the second; a pair at the third whose every
    // nest cell is taken by strangers from elsewhere.
    HarePopulation hares;
    hares.animals = {resting({8, 2}, {8, 2})};
    for (Cell c : {Cell{18, 8}, Cell{19, 8}, Cell{17, 8}, Cell{18, 9}})
        hares.animals.push_back(resting({18, 8}, c));
    hares.animals.push_back(resting({22, 16}, {22, 16}));
    hares.animals.push_back(resting({22, 16}, {23, 16}));
    for (Cell c : {Cell{21, 16}, Cell{22, 17}, Cell{22, 15}})
        hares.animals.push_back(resting({40, 40}, c));
    const auto before = hares.animals;
    hares.advance(13, 14);
    EXPECT_EQ(hares.animals, before);
    EXPECT_EQ(hares.lastBreedingYear, 1);
    // Over many springs nothing changes either; the last year is still marked done.
    hares.advance(14, 10000);
    EXPECT_EQ(hares.animals, before);
    EXPECT_EQ(hares.lastBreedingYear, (10000 + 14) / 28);
}

TEST(HaresTest, ParentsMustBeFiveDaysOldOnTheBirthDay) {
    struct Case {
        int64_t secondBornOn;
        size_t hares;
    };
    const Case cases[] = {{10, 2}, {9, 3}, {-6, 3}, {15, 2}, {maxI, 2}, {minI, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "born on " << c.secondBornOn);
        HarePopulation hares;
        hares.animals = {resting({18, 8}, {18, 8}), resting({18, 8}, {19, 8})};
        hares.animals[1].bornOn = c.secondBornOn;
        hares.advance(13, 14);
        EXPECT_EQ(hares.animals.size(), c.hares);
    }
}

TEST(HaresTest, AFamilyWaitingForItsSecondAdultBreedsInTheFirstSpringAfter) {
    struct Case {
        int64_t secondBornOn, from, through;
        std::optional<int64_t> bornOn;
    };
    const Case cases[] = {
        {38, 13, 42, std::nullopt},  // four days old on day 42: not yet
        {37, 13, 42, 42},            // five days old on day 42
        {38, 13, 70, 70},            // so the family breeds on day 70
        {38, 13, 69, std::nullopt},
        {1000, 0, 1040, 1022},       // the first spring from day 1005
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "born on " << c.secondBornOn << ", days " << c.from
                                        << " to " << c.through);
        HarePopulation hares;
        hares.animals = {resting({18, 8}, {18, 8}), resting({18, 8}, {19, 8})};
        hares.animals[1].bornOn = c.secondBornOn;
        hares.advance(c.from, c.through);
        ASSERT_EQ(hares.animals.size(), c.bornOn ? 3u : 2u);
        if (c.bornOn) {
            EXPECT_EQ(hares.animals[2].bornOn, *c.bornOn);
        }
        EXPECT_EQ(hares.lastBreedingYear, (c.through + 14) / 28);
    }
}

TEST(HaresTest, TheValleyHoldsAtMostTwelveHares) {
    HarePopulation hares;
    walkAndCheck(hares, 80, 0.05f, {4, 9});
    ASSERT_EQ(hares.animals.size(), 6u);
    hares.advance(13, 14);
    EXPECT_EQ(bornAfter(hares, 13).size(), 3u);
    hares.advance(16, 19);
    EXPECT_EQ(hares.animals.size(), 9u);
    // 112 days more, a day at a time: four springs pass.
    for (int64_t day = 19; day < 131; ++day) hares.advance(day, day + 1);
    EXPECT_EQ(hares.animals.size(), 12u);
    EXPECT_EQ(hares.lastBreedingYear, 5);
    hares.advance(131, 1000);
    hares.advance(1000, 1001);
    EXPECT_EQ(hares.animals.size(), 12u);
    for (const Cell home : HarePopulation::homes)
        EXPECT_EQ(std::count_if(hares.animals.begin(), hares.animals.end(),
                                [home](const Hare& h) { return h.home == home; }),
                  4);
}

TEST(HaresTest, AdvancesOverAllTimeEndAndMarkTheLastYear) {
    // Unmoved, the first home has no free nest cell left after one spring: eleven hares,
    // the same as when the springs are passed one day at a time.
    HarePopulation dayByDay;
    for (int64_t day = 0; day < 400; ++day) dayByDay.advance(day, day + 1);
    EXPECT_EQ(dayByDay.animals.size(), 11u);
    HarePopulation hares;
    hares.advance(0, maxI);
    EXPECT_EQ(hares.animals, dayByDay.animals);
    EXPECT_EQ(hares.lastBreedingYear, maxI / 28);

    // Before any hare was born no spring brings young.
    HarePopulation early;
    early.advance(minI, -15);
    EXPECT_EQ(early.animals, HarePopulation().animals);
    EXPECT_EQ(early.lastBreedingYear, 0);
}

}  // namespace
}  // namespace pellmoor
