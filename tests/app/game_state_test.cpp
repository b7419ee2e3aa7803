/*
 * Checks how GameState turns clock readings into game minutes, and how passing minutes change the
 * caption line and the number of hares. The tests set the clock by hand, and one second on it is
 * one minute in the valley. catchUp takes a reading, returns the whole minutes it advanced and
 * leaves the unspent fraction behind previousTick; advance moves the world by a given count and
 * reports whether a new line was shown. SteadyTime is also tested alone, as the filter that turns
 * raw readings into a time that does not run back.
 */
#include "app/GameState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace pellmoor {
namespace {

// A clock the test moves by hand.
struct ManualClock {
    double seconds = 500.0;
    // The source reads this object through its address, so the clock must outlive the GameState
    // and stay in place. A later write to seconds is seen at the next reading.
    TimeSource source() {
        return [this] { return seconds; };
    }
};

TEST(GameStateClock, FramesEveryFourTenthsOfASecondLoseNoFraction) {
    ManualClock clock;
    GameState state(clock.source());
    const double start = clock.seconds;
    const int64_t firstMinute = state.world.minute;
    std::vector<int> framesWithAMinute;
    for (int k = 1; k <= 10; ++k) {
        // Computed from start each time, because adding 0.4 over and over could build up a
        // rounding error and push frame 5 or 10 just short of its whole second.
        clock.seconds = start + 0.4 * k;
        if (state.catchUp(clock.seconds) > 0) framesWithAMinute.push_back(k);
    }
    // 1.2 s, 2.0 s, 3.2 s, 4.0 s.
    EXPECT_EQ(framesWithAMinute, (std::vector<int>{3, 5, 8, 10}));
    EXPECT_EQ(state.world.minute - firstMinute, 4);
    EXPECT_DOUBLE_EQ(state.previousTick, start + 4.0);
}

TEST(GameStateClock, LongGapAdvancesWholeSecondsAndKeepsTheRest) {
    ManualClock clock;
    GameState state(clock.source());
    const double start = clock.seconds;
    EXPECT_EQ(state.catchUp(start + 7.8), 7);
    EXPECT_EQ(state.world.minute, World::startMinute + 7);
    // previousTick moves to start + 7, the seconds paid for, and not to the reading itself. That
    // is how the 0.8 s stay owed.
    EXPECT_NEAR(start + 7.8 - state.previousTick, 0.8, 1e-9);
    // The pending 0.8 s makes the next minute due 0.2 s later.
    EXPECT_EQ(state.catchUp(start + 7.95), 0);
    // Slightly past 8 s, so that rounding in the sum cannot leave the second just incomplete.
    EXPECT_EQ(state.catchUp(start + 8.0001), 1);
}

TEST(GameStateClock, NoTimePassedOrClockBehindAdvancesNothing) {
    ManualClock clock;
    GameState state(clock.source());
    EXPECT_EQ(state.catchUp(clock.seconds), 0);
    EXPECT_EQ(state.catchUp(clock.seconds - 3.0), 0);
    EXPECT_EQ(state.world.minute, World::startMinute);
    // The earlier reading must not pull previousTick back, or the same 3 s would be counted a
    // second time once the clock recovers.
    EXPECT_EQ(state.previousTick, clock.seconds);
}

TEST(SteadyTime, StepsBackCountAsNoTimeAndGarbageIsSkipped) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    struct Case {
        const char* name;
        std::vector<double> raw;
        std::vector<double> seen;
    };
    // Later readings add their steps to the held time: after 10 and 4, the reading 5.5 is 1.5 s
    // past 4 and gives 11.5, then 6 gives 12. In the last row the step from -1.7e308 to 1.7e308
    // overflows to infinity, so the time stays at 10. Before a first good reading the answer is 0.
    const Case cases[] = {
        {"forward passes through", {10, 10.5, 11, 5000}, {10, 10.5, 11, 5000}},
        {"a step back holds, then time runs on from there", {10, 4, 5.5, 6}, {10, 10, 11.5, 12}},
        {"not a number keeps the last good reading", {10, nan, 11}, {10, 10, 11}},
        {"infinities are skipped", {10, inf, -inf, 12}, {10, 10, 10, 12}},
        {"garbage before the first good reading", {nan, inf, 7, 8}, {0, 0, 7, 8}},
        {"a step too long to measure is skipped", {10, -1.7e308, 1.7e308}, {10, 10, 10}},
    };
    for (const Case& c : cases) {
        size_t next = 0;
        // The source looks up the shared index `next`, so the loop below chooses the raw reading
        // and its expected answer with one variable.
        SteadyTime time([&] { return c.raw[next]; });
        for (next = 0; next < c.raw.size(); ++next) EXPECT_EQ(time(), c.seen[next]) << c.name << " #" << next;
    }
}

TEST(GameStateClock, ClockReadingsThatGoBackOrAreGarbageAdvanceNothing) {
    ManualClock clock;
    GameState state(clock.source());
    const double start = clock.seconds;
    for (double at : {std::nan(""), std::numeric_limits<double>::infinity(),
                      -std::numeric_limits<double>::infinity(), start - 1e300, start + 0.99}) {
        EXPECT_EQ(state.catchUp(at), 0) << at;
    }
    EXPECT_EQ(state.world.minute, World::startMinute);
    EXPECT_EQ(state.previousTick, start);
    // The clock read through the state: a wild reading leaves the last good one.
    clock.seconds = std::numeric_limits<double>::quiet_NaN();
    // The good reading it falls back on was taken while the clock still stood at start.
    EXPECT_EQ(state.now(), start);
    clock.seconds = start + 90.5;
    EXPECT_EQ(state.catchUp(state.now()), 90);
}

// Readings far beyond any real gap (the clock's source is the system's, and can be wrong)
// move the clock on a bounded step, never back and never past the end of its count.
TEST(GameStateClock, WildReadingsMoveTheClockABoundedStepForward) {
    ManualClock clock;
    GameState state(clock.source());
    const double start = clock.seconds;
    // The first two lie above the int64_t maximum of about 9.22e18, where a plain conversion from
    // double is undefined. The second is also lower than the first, so a step of 0 is allowed.
    for (double at : {start + 1e19, start + 9.3e18, 1e300, std::numeric_limits<double>::max()}) {
        SCOPED_TRACE(at);
        const int64_t before = state.world.minute;
        const int64_t moved = state.catchUp(at);
        EXPECT_GE(moved, 0);
        EXPECT_EQ(state.world.minute, before + moved);
        EXPECT_LT(state.world.minute, std::numeric_limits<int64_t>::max() / 2);
    }
    // At the end of its count the clock stands still instead of wrapping round.
    state.world.minute = std::numeric_limits<int64_t>::max() - 5;
    // The gap asks for 100 minutes and 5 are left. The step is refused whole, not cut down to 5.
    EXPECT_EQ(state.catchUp(state.previousTick + 100), 0);
    EXPECT_EQ(state.world.minute, std::numeric_limits<int64_t>::max() - 5);
}

// After a gap of two hundred million years the frames that follow count only their own time.
TEST(GameStateClock, TheRestOfAWildGapIsNotOwed) {
    ManualClock clock;
    GameState state(clock.source());
    const double wild = clock.seconds + 1e14;
    EXPECT_GT(state.catchUp(wild), 0);
    // Near 1e14 a double still resolves 1/64 s, so 2.5 and 3.0 stay exact: 2 minutes are paid, 0.5
    // s are kept, and the next half second completes the third.
    EXPECT_EQ(state.catchUp(wild + 2.5), 2);
    EXPECT_EQ(state.catchUp(wild + 3.0), 1);
}

struct CaptionCase {
    const char* name;
    int64_t from;  // minutes after the opening
    int64_t to;
    std::optional<PellmoorLine> shown;
};

class GameStateCaptions : public testing::TestWithParam<CaptionCase> {};

TEST_P(GameStateCaptions, LakeAndFruitLinesAppearOnceAtTheirMoment) {
    const CaptionCase& c = GetParam();
    ManualClock clock;
    GameState state(clock.source());
    const int64_t s = 7000;
    state.world.sluiceOpenedAt = s;
    state.world.minute = s + c.from;
    state.message = PellmoorLine::sluiceOpened;
    const double setAt = state.captionStarted;
    // Moves the clock away from setAt, so a restarted caption can be told from an untouched one.
    clock.seconds += 2.5;

    const bool changed = state.advance(c.to - c.from);

    EXPECT_EQ(state.world.minute, s + c.to);
    EXPECT_EQ(changed, c.shown.has_value());
    EXPECT_EQ(state.message, c.shown.value_or(PellmoorLine::sluiceOpened));
    EXPECT_EQ(state.captionStarted, c.shown ? clock.seconds : setAt);
}

// A step includes its end but not its beginning: 44 to 45 shows the lake line, 45 to 59 does not
// show it again. When one step passes both 45 and 60, the later line wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameStateCaptions,
    testing::Values(CaptionCase{"lakeBackAt45", 40, 50, PellmoorLine::lakeRevived},
                    CaptionCase{"exactly45", 44, 45, PellmoorLine::lakeRevived},
                    CaptionCase{"fruitAt60", 50, 65, PellmoorLine::firstFruit},
                    CaptionCase{"exactly60", 59, 60, PellmoorLine::firstFruit},
                    CaptionCase{"bothInOneStepShowsFruit", 0, 60, PellmoorLine::firstFruit},
                    CaptionCase{"beforeEither", 0, 44, std::nullopt},
                    CaptionCase{"betweenAfterLake", 45, 59, std::nullopt},
                    CaptionCase{"afterBoth", 60, 1500, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameStateCaptions, ClosedSluiceNeverShowsALine) {
    ManualClock clock;
    GameState state(clock.source());
    EXPECT_FALSE(state.advance(3 * minutesPerDay));
    EXPECT_EQ(state.message, PellmoorLine::arrival);
}

TEST(GameStateCaptions, SuccessiveStepsShowEachLineOnce) {
    ManualClock clock;
    GameState state(clock.source());
    state.world.sluiceOpenedAt = state.world.minute;
    std::vector<PellmoorLine> shown;
    for (int i = 0; i < 100; ++i) {
        if (state.advance(1)) shown.push_back(state.message);
    }
    EXPECT_EQ(shown, (std::vector<PellmoorLine>{PellmoorLine::lakeRevived, PellmoorLine::firstFruit}));
}

// The hares live through the new day only when a step crosses midnight: day 14 is the first
// of spring, when each family of two grown hares gets a young one.
struct DayCase {
    const char* name;
    int64_t from;
    int64_t minutes;
    size_t hares;
};

class GameStateHareDays : public testing::TestWithParam<DayCase> {};

TEST_P(GameStateHareDays, HaresSeeTheDayNumbersBeforeAndAfter) {
    const DayCase& c = GetParam();
    ManualClock clock;
    GameState state(clock.source());
    // Set directly, so the days before it are not lived through and the six starting hares are
    // unchanged until the step under test.
    state.world.minute = c.from;
    state.advance(c.minutes);
    EXPECT_EQ(state.world.hares.animals.size(), c.hares);
}

// 23:30 on day 13 plus an hour is 00:30 on day 14, so three families make 6 hares into 9. The
// autumn step crosses midnight too, but not into spring, and stays at 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameStateHareDays,
    testing::Values(DayCase{"hourAcrossMidnightIntoSpring",
                            13 * minutesPerDay + 23 * minutesPerHour + 30, minutesPerHour, 9},
                    DayCase{"hourBeforeMidnight", 13 * minutesPerDay + 22 * minutesPerHour,
                            minutesPerHour - 1, 6},
                    DayCase{"dayWaitFrom1600", 13 * minutesPerDay + 16 * minutesPerHour,
                            minutesPerDay, 9},
                    DayCase{"toTheLastMinuteOfTheDay", 13 * minutesPerDay, minutesPerDay - 1, 6},
                    DayCase{"autumnDayPasses", World::startMinute, minutesPerDay, 6}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellmoor
