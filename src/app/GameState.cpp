#include "app/GameState.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pellmoor {

namespace {
// Minutes after the sluice opens at which the lake is back, and the pears bear fruit.
constexpr int64_t revivedAfter = 45;
constexpr int64_t fruitingAfter = 60;
// A clock gone wild (a real gap this long would take two million years) catches up this much
// at once and no more, and the minute stops where doubles still count it exactly.
constexpr int64_t longestCatchUp = int64_t{1} << 40;
constexpr int64_t lastMinute = int64_t{1} << 53;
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
    bool wasRevived = false;
    bool wasFruiting = false;
    if (world.sluiceOpenedAt) {
        wasRevived = old - *world.sluiceOpenedAt >= revivedAfter;
        wasFruiting = old - *world.sluiceOpenedAt >= fruitingAfter;
    }
    world.minute = old + n;
    world.hares.advance(dayNumber(old), dayNumber(old + n));
    if (!world.sluiceOpenedAt) return false;
    const int64_t since = world.minute - *world.sluiceOpenedAt;
    // One step across both moments shows only the later, fuller line.
    if (!wasFruiting && since >= fruitingAfter) {
        message = PellmoorLine::firstFruit;
    } else if (!wasRevived && since >= revivedAfter) {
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
