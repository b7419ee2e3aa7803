#pragma once
#include <cstdint>
#include <set>

#include "app/Keys.h"
#include "world/Vec.h"

namespace pellmoor {

// Turns the raw key stream of the window into game key events: spots repeats (a press for a
// key that is still down) and knows whether Shift is down after a Shift key's own event,
// which the event's modifier state (taken before the event) does not yet tell.
class KeyboardTracker {
public:
    KeyEvent press(uint16_t code, bool shiftInState);
    KeyEvent release(uint16_t code, bool shiftInState);
    // The window lost focus: releases may never arrive, so forget every key.
    void clear() { down_.clear(); }

private:
    bool shiftAfter(uint16_t code, bool shiftInState) const;
    std::set<uint16_t> down_;
};

// Counts presses of one button into single, double, triple... clicks: a press within the
// double-click time and distance of the previous one continues its series.
class ClickCounter {
public:
    ClickCounter(double doubleClickSeconds, float doubleClickDistance)
        : interval_(doubleClickSeconds), distance_(doubleClickDistance) {}

    int64_t press(double at, float2 point);

private:
    double interval_;
    float distance_;
    int64_t count_ = 0;
    double lastAt_ = 0;
    float2 lastPoint_;
};

}  // namespace pellmoor
