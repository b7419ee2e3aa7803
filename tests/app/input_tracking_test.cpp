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
        const KeyEvent e = s.press ? tracker.press(s.code, s.shiftInState)
                                   : tracker.release(s.code, s.shiftInState);
        EXPECT_EQ(e.code, s.code) << "step " << i;
        EXPECT_EQ(e.down, s.press) << "step " << i;
        EXPECT_EQ(e.repeat, s.repeat) << "step " << i;
        EXPECT_EQ(e.shift, s.shift) << "step " << i;
        ++i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyboardTracking,
    testing::Values(
        TrackCase{"repeatUntilRelease",
                  {{true, key::w, false, false, false},
                   {true, key::w, false, true, false},
                   {true, key::w, false, true, false},
                   {false, key::w, false, false, false},
                   {true, key::w, false, false, false}}},
        TrackCase{"otherKeysDoNotMakeRepeats",
                  {{true, key::w, false, false, false},
                   {true, key::s, false, false, false},
                   {true, key::t, false, false, false},
                   {false, key::s, false, false, false},
                   {true, key::s, false, false, false}}},
        // The Shift key's own press carries the state before it; after it Shift is down.
        TrackCase{"shiftKeyOwnEvents",
                  {{true, key::leftShift, false, false, true},
                   {true, key::w, true, false, true},
                   {false, key::leftShift, true, false, false},
                   {false, key::w, false, false, false}}},
        TrackCase{"bothShiftKeys",
                  {{true, key::leftShift, false, false, true},
                   {true, key::rightShift, true, false, true},
                   {false, key::leftShift, true, false, true},
                   {false, key::rightShift, true, false, false}}},
        TrackCase{"otherKeysTakeTheirState",
                  {{true, key::e, true, false, true}, {false, key::e, false, false, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyboardTracking, FocusLossForgetsKeysWhoseReleaseNeverCame) {
    KeyboardTracker tracker;
    tracker.press(key::t, false);
    tracker.press(key::leftShift, false);
    tracker.clear();
    EXPECT_FALSE(tracker.press(key::t, false).repeat);
    EXPECT_FALSE(tracker.press(key::e, false).shift);
}

struct Press {
    double at;
    float2 point;
    int64_t count;
};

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
