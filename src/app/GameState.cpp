#include "app/GameState.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pellmoor {

namespace {
// A clock gone wild (a real gap this long would take two million years) catches up this much
// at once and no more.
constexpr int64_t longestCatchUp = int64_t{1} << 40;
}  // namespace

double SteadyTime::operator()() {
    const double raw = source_();
    if (!std::isfinite(raw)) return reading_;
    if (!lastRaw_) {
        reading_ = raw;
    } else if (const double step = raw - *lastRaw_; step > 0 && std::isfinite(reading_ + step)) {
        reading_ += step;
    }
    lastRaw_ = raw;
    return reading_;
}

GameState::GameState(TimeSource source) : now(std::move(source)) {
    captionStarted = now();
    previousTick = now();
}

bool GameState::advance(int64_t n) {
    const int64_t old = world.minute;
    const bool wasRevived = world.lakeRevived();
    const bool wasFruiting = world.pearsRipe();
    world.minute = old + n;
    world.hares.advance(dayNumber(old), dayNumber(old + n));
    // One step across both moments shows only the later, fuller line.
    if (!wasFruiting && world.pearsRipe()) {
        message = PellmoorLine::firstFruit;
    } else if (!wasRevived && world.lakeRevived()) {
        message = PellmoorLine::lakeRevived;
    } else {
        return false;
    }
    captionStarted = now();
    return true;
}

int64_t GameState::catchUp(double at) {
    const double elapsed = at - previousTick;
    // Also false for a reading that is not a number.
    if (!(elapsed >= 1) || !std::isfinite(elapsed)) return 0;
    int64_t whole = longestCatchUp;
    if (elapsed < static_cast<double>(longestCatchUp)) {
        whole = static_cast<int64_t>(elapsed);
        previousTick += static_cast<double>(whole);
    } else {
        previousTick = at;  // the rest of the gap is skipped, not owed
    }
    whole = std::min(whole, std::max<int64_t>(0, lastMinute - world.minute));
    if (whole > 0) advance(whole);
    return whole;
}

}  // namespace pellmoor
