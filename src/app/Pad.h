#pragma once
// What the pads hold down at this moment, as the game's walking and running read it.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/PadEvent.h"
#include "world/Vec.h"

namespace pellmoor {

class PadTracker {
public:
    // A stick nearer the middle than this counts as let go: worn sticks never rest at zero.
    static constexpr float deadZone = 0.15f;
    // The pace of a stick just out of its dead zone, as a share of the full walking pace: slow
    // enough to stop beside a thing; it grows with the tilt to the full pace at full tilt.
    static constexpr float slowestPace = 0.2f;

    void stick(int32_t pad, float2 at);
    void button(int32_t pad, PadButton button, bool down);
    // Unplugged: whatever it held is let go.
    void remove(int32_t pad);
    // Focus went elsewhere: every pad lets go until it moves again.
    void clear();

    // The way the D-pads point on screen, x to the right and y down, as the walking keys
    // point: any length, zero when none is down or they cancel.
    float2 dpadWay() const;
    // Where the sticks walk on screen, x to the right and y down: pointing where they point,
    // as long as their pace (see `pace`), at most 1. Zero when every stick rests.
    float2 stickWalk() const;
    // Every pad's way on screen, sticks and D-pads alike, whatever their tilt: any length.
    float2 direction() const;
    // Some pad's stick is out of its dead zone or its D-pad is down, even when they cancel.
    bool steering() const;
    bool running() const;

    static bool outsideDeadZone(float2 stick);
    // The share of the full walking pace a stick tilted this far walks at: none inside the
    // dead zone, then from `slowestPace` growing evenly to 1 at full tilt and beyond.
    static float pace(float tilt);

private:
    struct Held {
        int32_t pad;
        float2 stick{};
        std::array<bool, padButtonCount> down{};
        bool isDown(PadButton b) const { return down[static_cast<size_t>(b)]; }
    };
    Held& held(int32_t pad);
    std::vector<Held> pads_;
};

// The way over the grid that the picture shows going `screen`'s way (x to the right, y down,
// as the ground is drawn), as long as `screen`: a stick walks where it points on screen.
float2 gridWayOnScreen(float2 screen);

}  // namespace pellmoor
