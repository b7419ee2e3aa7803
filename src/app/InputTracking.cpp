/*
 * Remembers which keys are down and when and where the last press fell, so that single window
 * events can be read as repeats, Shift changes and click series.
 */
#include "app/InputTracking.h"

#include <cmath>

namespace pellmoor {

namespace {
// Running's keys: either Shift.
constexpr const std::array<Key, 2>& shiftKeys = row(Command::run).keys;
bool isShift(uint16_t code) { return code == shiftKeys[0].code || code == shiftKeys[1].code; }
}  // namespace

// Must run after down_ is updated, as it answers for a Shift key from that set: with both held,
// releasing one still gives true.
bool KeyboardTracker::shiftAfter(uint16_t code, bool shiftInState) const {
    if (!isShift(code)) return shiftInState;
    return down_.contains(shiftKeys[0].code) || down_.contains(shiftKeys[1].code);
}

KeyEvent KeyboardTracker::press(uint16_t code, bool shiftInState) {
    const bool repeat = !down_.insert(code).second;
    return {.code = code, .down = true, .repeat = repeat, .shift = shiftAfter(code, shiftInState)};
}

KeyEvent KeyboardTracker::release(uint16_t code, bool shiftInState) {
    down_.erase(code);
    return {.code = code, .down = false, .repeat = false, .shift = shiftAfter(code, shiftInState)};
}

int64_t ClickCounter::press(double at, float2 point) {
    const float dx = point.x - lastPoint_.x;
    const float dy = point.y - lastPoint_.y;
    // Measured from the previous press, not the first of the series.
    const bool continues = count_ > 0 && at - lastAt_ <= interval_ &&
                           std::abs(dx) <= distance_ && std::abs(dy) <= distance_;
    count_ = continues ? count_ + 1 : 1;
    lastAt_ = at;
    lastPoint_ = point;
    return count_;
}

}  // namespace pellmoor
