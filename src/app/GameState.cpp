#include "app/GameState.h"

#include <utility>

namespace pellmoor {

namespace {
// Minutes after the sluice opens at which the lake is back, and the pears bear fruit.
constexpr int64_t revivedAfter = 45;
constexpr int64_t fruitingAfter = 60;
}  // namespace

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
    const auto whole = static_cast<int64_t>(elapsed);
    if (whole <= 0) return 0;
    advance(whole);
    previousTick += static_cast<double>(whole);
    return whole;
}

}  // namespace pellmoor
