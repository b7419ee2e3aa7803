#pragma once
// The game on the test's clock, the valley on its own, and the keys and ground its tests use.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "support/GameOnClock.h"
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

// A walkable cell of the valley with open ground all around it (radius r).
inline Cell openGround(int r) {
    for (int64_t y = r; y < 48 - r; ++y)
        for (int64_t x = r; x < 48 - r; ++x) {
            bool open = true;
            for (int64_t dy = -r; dy <= r && open; ++dy)
                for (int64_t dx = -r; dx <= r && open; ++dx)
                    open = World::walkable({x + dx, y + dy});
            if (open) return {x, y};
        }
    ADD_FAILURE() << "no open ground";
    return {};
}

inline float2 at(Cell c) { return {static_cast<float>(c.x), static_cast<float>(c.y)}; }

}  // namespace pellmoor
