#include "app/Pad.h"

#include <algorithm>

#include "text/Commands.h"

namespace pellmoor {

bool PadTracker::outsideDeadZone(float2 stick) {
    return stick.x * stick.x + stick.y * stick.y >= deadZone * deadZone;
}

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

float2 PadTracker::direction() const {
    float2 sum;
    for (const Held& h : pads_) {
        if (outsideDeadZone(h.stick)) {
            // Only the stick's direction: how far it leans does not change the pace.
            const float size = length(h.stick);
            sum += float2{h.stick.x / size, h.stick.y / size};
        }
        sum += float2{static_cast<float>(h.isDown(PadButton::right) - h.isDown(PadButton::left)),
                      static_cast<float>(h.isDown(PadButton::down) - h.isDown(PadButton::up))};
    }
    return sum;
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

}  // namespace pellmoor
