/*
 * Keeps one entry per pad, holding its last stick position and the buttons it has down, and works
 * out walking and running from those entries each time it is asked. Events write through `held`,
 * which adds an entry the first time a pad is seen; the queries then sum or test over all pads.
 * The grid conversion at the end keeps no state and undoes the camera's projection.
 */
#include "app/Pad.h"

#include <algorithm>

#include "text/Commands.h"
#include "view/Camera.h"

namespace pellmoor {

bool PadTracker::outsideDeadZone(float2 stick) {
    return stick.x * stick.x + stick.y * stick.y >= deadZone * deadZone;
}

// The reference lasts only until the list next grows or loses an entry, so callers use it at once.
PadTracker::Held& PadTracker::held(int32_t pad) {
    for (Held& h : pads_) {
        if (h.pad == pad) return h;
    }
    return pads_.emplace_back(Held{.pad = pad});
}

void PadTracker::stick(int32_t pad, float2 at) { held(pad).stick = at; }

void PadTracker::button(int32_t pad, PadButton button, bool down) {
    held(pad).down[static_cast<size_t>(button)] = down;
}

void PadTracker::remove(int32_t pad) {
    std::erase_if(pads_, [pad](const Held& h) { return h.pad == pad; });
}

void PadTracker::clear() {
    // The entries stay, so a pad that moves again needs no new room.
    for (Held& h : pads_) h = Held{.pad = h.pad};
}

float PadTracker::pace(float tilt) {
    if (tilt < deadZone) return 0;
    // Halfway between the dead zone and full tilt, 0.575, the share is 0.425 / 0.85 = 0.5 and the
    // pace 0.2 + 0.8 * 0.5 = 0.6.
    const float share = (tilt - deadZone) / (1 - deadZone);
    return std::min(slowestPace + (1 - slowestPace) * share, 1.0f);
}

float2 PadTracker::dpadWay() const {
    float2 sum;
    for (const Held& h : pads_) {
        // The bools subtract as integers, so left and right held together give 0.
        sum += float2{static_cast<float>(h.isDown(PadButton::right) - h.isDown(PadButton::left)),
                      static_cast<float>(h.isDown(PadButton::down) - h.isDown(PadButton::up))};
    }
    return sum;
}

float2 PadTracker::stickWalk() const {
    float2 sum;
    for (const Held& h : pads_) {
        const float tilt = length(h.stick);
        // Testing the dead zone first keeps a resting stick's zero tilt out of the division.
        if (outsideDeadZone(h.stick)) sum += h.stick * (pace(tilt) / tilt);
    }
    // Two pads pushing the same way walk no faster than one.
    const float size = length(sum);
    return size > 1 ? sum * (1 / size) : sum;
}

float2 PadTracker::direction() const {
    const float2 walk = stickWalk();
    const float size = length(walk);
    // The stick part is brought to length 1, so a slight tilt weighs as much as one D-pad press.
    return dpadWay() + (size > 0 ? walk * (1 / size) : walk);
}

bool PadTracker::steering() const {
    return std::any_of(pads_.begin(), pads_.end(), [](const Held& h) {
        return outsideDeadZone(h.stick) || h.isDown(PadButton::up) || h.isDown(PadButton::down) ||
               h.isDown(PadButton::left) || h.isDown(PadButton::right);
    });
}

bool PadTracker::running() const {
    return std::any_of(pads_.begin(), pads_.end(),
                       [](const Held& h) { return h.isDown(*row(Command::run).pad); });
}

float2 gridWayOnScreen(float2 screen) {
    // The picture of one step along each of the grid's axes, and the step that draws as `screen`.
    const float2 ex = Camera::project({1, 0}, 0) - Camera::project({0, 0}, 0);
    const float2 ey = Camera::project({0, 1}, 0) - Camera::project({0, 0}, 0);
    // Cramer's rule for way.x * ex + way.y * ey = screen; it needs the two projected axes not to
    // be parallel.
    const float det = ex.x * ey.y - ey.x * ex.y;
    const float2 way{(screen.x * ey.y - ey.x * screen.y) / det, (ex.x * screen.y - screen.x * ex.y) / det};
    const float size = length(way);
    return size > 0 ? way * (length(screen) / size) : way;
}

}  // namespace pellmoor
