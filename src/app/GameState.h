#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "text/Language.h"
#include "world/World.h"

namespace pellmoor {

// The minute the clock stops at, where doubles still count it exactly.
inline constexpr int64_t lastMinute = int64_t{1} << 53;

// The time source of the shell: seconds of uptime. Injected so that tests can drive it.
using TimeSource = std::function<double()>;

// The source as the game reads it: a reading that is not a number or infinite is skipped
// (the last good reading stays), and a step back counts as no time at all, so what the game
// sees never goes backwards. Steps forward, however long, pass through unchanged.
class SteadyTime {
public:
    explicit SteadyTime(TimeSource source) : source_(std::move(source)) {}
    double operator()();

private:
    TimeSource source_;
    std::optional<double> lastRaw_;
    double reading_ = 0;
};

// The part of the game that real time drives: the world clock, the narration line on show
// and when it was set. `Game` owns one.
struct GameState {
    World world;
    PellmoorLine message = PellmoorLine::arrival;
    double captionStarted;
    // The instant up to which real time has been turned into game minutes.
    double previousTick;
    SteadyTime now;

    explicit GameState(TimeSource now);

    // Moves the clock n game minutes on, lets the hares live through any new days and shows
    // the lake and fruit lines when their moment is first passed. True when a line was set.
    bool advance(int64_t n);

    // One real second is one game minute: turns the whole seconds since `previousTick` into
    // minutes and keeps the fraction for the next frame. Returns the minutes advanced.
    int64_t catchUp(double at);
};

}  // namespace pellmoor
