#pragma once
// The game on the test's clock, the valley on its own, and the keys and ground its tests use.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "support/GameOnClock.h"
#include "support/Ground.h"
#include "world/World.h"

namespace pellmoor {

// The game on its test clock, and the valley on its own.
struct GameFixture : GameOnClock {
    // The valley on its own, begun at `start`, on the fixture's clock.
    Valley valleyAt(ValleyStart start = {}) { return Valley(start, [this] { return seconds; }); }
    // n movement steps of dt seconds each, with no pad in use.
    void walk(Valley& valley, int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) {
            seconds += dt;
            valley.updateMovement(noPads);
        }
    }
    const PadTracker noPads;
    static KeyEvent press(uint16_t code, bool shift = false) { return {code, true, false, shift}; }
    static KeyEvent again(uint16_t code) { return {code, true, true, false}; }
    static KeyEvent release(uint16_t code, bool shift = false) { return {code, false, false, shift}; }
};

inline float2 at(Cell c) { return {static_cast<float>(c.x), static_cast<float>(c.y)}; }

}  // namespace pellmoor
