// The hares as a population: where they start, where they may live, how they grow, and the
// young born each spring.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "world/HareFixtures.h"
#include "world/Hares.h"
#include "world/World.h"

namespace pellmoor {
namespace {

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
