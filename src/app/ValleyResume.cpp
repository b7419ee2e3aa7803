// Keeping the valley and resuming it: everything its future depends on goes into the record
// and comes back from it exactly. A walk along a route and held keys are not kept: a resumed
// figure stands until the player moves it.
#include <algorithm>
#include <cmath>
#include <utility>

#include "app/KeptValley.h"
#include "app/Valley.h"

namespace pellmoor {

Valley::Valley(const KeptValley& kept, TimeSource now) : Valley(ValleyStart{kept.position, kept.minute}, std::move(now)) {
    World& world = state_.world;
    world.hares = kept.hares;
    world.sluiceOpenedAt = kept.sluiceOpenedAt;
    state_.message = kept.line;
    // A second past its fading, so no rounding can bring it back.
    state_.captionStarted = movementTick_ - captionDuration(kept.line) - 1;
    state_.previousTick = movementTick_ - kept.secondsIntoMinute;
    facing_ = kept.facing;
    camera_.center = kept.camera;
    exploration_ = Exploration{};
    exploration_.seen.insert(kept.explored.begin(), kept.explored.end());
    exploration_.update(world.player());
}

KeptValley Valley::kept() const {
    const World& w = world();
    // The clock's fraction as the last frame left it; a clock at its end owes no more.
    const double into = std::clamp(frameAt_ - state_.previousTick, 0.0, std::nextafter(1.0, 0.0));
    return KeptValley{.minute = w.minute,
                      .secondsIntoMinute = into,
                      .position = w.position,
                      .facing = facing_,
                      .sluiceOpenedAt = w.sluiceOpenedAt,
                      .hares = w.hares,
                      .explored = {exploration_.seen.begin(), exploration_.seen.end()},
                      .camera = camera_.center,
                      .line = state_.message};
}

}  // namespace pellmoor
