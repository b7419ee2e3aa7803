#pragma once
// What the pads hold down at this moment, as the game's walking and running read it.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/PadEvent.h"

namespace pellmoor {

class PadTracker {
public:
    // A stick nearer the middle than this counts as let go: worn sticks never rest at zero.
    static constexpr float deadZone = 0.25f;

    void stick(int32_t pad, float2 at);
    void button(int32_t pad, PadButton button, bool down);
    // Unplugged: whatever it held is let go.
    void remove(int32_t pad);
    // Focus went elsewhere: every pad lets go until it moves again.
    void clear();

    // The way the pads point on screen, x to the right and y down; any length, zero when
    // nothing points or the pads point opposite ways. Every pad counts.
    float2 direction() const;
    // Some pad's stick is out of its dead zone or its D-pad is down, even when they cancel.
    bool steering() const;
    bool running() const;

    static bool outsideDeadZone(float2 stick);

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

}  // namespace pellmoor
