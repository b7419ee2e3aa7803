/*
 * Checks how raw key and mouse presses gain meaning from what came before them: KeyboardTracker
 * marks repeats and the Shift state, ClickCounter numbers the clicks of a series. Both objects
 * remember earlier events, so the steps in a table depend on their order and run through one
 * object. Every keyboard case starts with a fresh tracker.
 */
#include "app/InputTracking.h"

#include <gtest/gtest.h>

#include <vector>

namespace pellmoor {
namespace {

struct Step {
    bool press;
    uint16_t code;
    bool shiftInState;  // the modifier state the event carries (taken before it)
    bool repeat;
    bool shift;         // expected: Shift down after the event
};

struct TrackCase {
    const char* name;
    std::vector<Step> steps;
};

class KeyboardTracking : public testing::TestWithParam<TrackCase> {};

TEST_P(KeyboardTracking, SpotsRepeatsAndShiftAfterEachEvent) {
    KeyboardTracker tracker;
    int i = 0;
    for (const Step& s : GetParam().steps) {
        // A press is a repeat when the same code went down earlier and has not been released;
        // other keys in between do not matter.
        const KeyEvent e = s.press ? tracker.press(s.code, s.shiftInState)
                                   : tracker.release(s.code, s.shiftInState);
        EXPECT_EQ(e.code, s.code) << "step " << i;
        EXPECT_EQ(e.down, s.press) << "step " << i;
        EXPECT_EQ(e.repeat, s.repeat) << "step " << i;
        EXPECT_EQ(e.shift, s.shift) << "step " << i;
        ++i;
    }
}

// The lambda turns each case name into part of the test name, so names must be unique and hold
// only letters, digits or underscores. In bothShiftKeys, releasing the left key leaves Shift down
// because the right one is still held. The last case reports Shift with no Shift key press seen,
// purely from the state the event carries.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyboardTracking,
    testing::Values(
        TrackCase{"repeatUntilRelease",
                  {{true, KEY_W, false, false, false},
                   {true, KEY_W, false, true, false},
                   {true, KEY_W, false, true, false},
                   {false, KEY_W, false, false, false},
                   {true, KEY_W, false, false, false}}},
        TrackCase{"otherKeysDoNotMakeRepeats",
                  {{true, KEY_W, false, false, false},
                   {true, KEY_S, false, false, false},
                   {true, KEY_T, false, false, false},
                   {false, KEY_S, false, false, false},
                   {true, KEY_S, false, false, false}}},
        // The Shift key's own press carries the state before it; after it Shift is down.
        TrackCase{"shiftKeyOwnEvents",
                  {{true, KEY_LEFTSHIFT, false, false, true},
                   {true, KEY_W, true, false, true},
                   {false, KEY_LEFTSHIFT, true, false, false},
                   {false, KEY_W, false, false, false}}},
        TrackCase{"bothShiftKeys",
                  {{true, KEY_LEFTSHIFT, false, false, true},
                   {true, KEY_RIGHTSHIFT, true, false, true},
                   {false, KEY_LEFTSHIFT, true, false, true},
                   {false, KEY_RIGHTSHIFT, true, false, false}}},
        TrackCase{"otherKeysTakeTheirState",
                  {{true, KEY_E, true, false, true}, {false, KEY_E, false, false, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyboardTracking, FocusLossForgetsKeysWhoseReleaseNeverCame) {
    KeyboardTracker tracker;
    tracker.press(KEY_T, false);
    tracker.press(KEY_LEFTSHIFT, false);
    tracker.clear();
    // Without clear() this second press of T would count as a repeat, as no release came between.
    EXPECT_FALSE(tracker.press(KEY_T, false).repeat);
    EXPECT_FALSE(tracker.press(KEY_E, false).shift);
}

struct Press {
    double at;
    float2 point;
    int64_t count;
};

// The limits are 0.5 seconds and a distance of 5, both inclusive. Time is measured from the
// previous press, not the first: the press at 12.5 is 0.75 after its series began, yet counts as
// 3. A press that breaks a series starts the next one, so 11.75 gives 1 and 12.0, 5 away from it,
// gives 2. The times are multiples of 0.25, which doubles hold exactly, so the boundary cases do
// not hang on rounding.
TEST(ClickCounting, PressesCloseInTimeAndPlaceMakeOneSeries) {
    ClickCounter counter(0.5, 5);
    const Press presses[] = {
        {10.0, {100, 100}, 1}, {10.25, {102, 98}, 2}, {10.5, {100, 100}, 3},
        {11.5, {100, 100}, 1},  // too late
        {11.75, {110, 100}, 1},  // too far
        {12.0, {110, 105}, 2},  {12.5, {110, 105}, 3},  // exactly at the limits
    };
    for (const Press& p : presses) {
        EXPECT_EQ(counter.press(p.at, p.point), p.count) << p.at;
    }
}

}  // namespace
}  // namespace pellmoor
