#pragma once
// The artist views that open instead of the valley: the growth study of pine, spruce and
// hare, or the scale study with the walking figure beside them.
#include <cstdint>
#include <set>
#include <string>

#include "app/Keys.h"
#include "platform/GamePads.h"
#include "preview/Preview.h"
#include "scene/Scene.h"

namespace pellmoor {

class ArtistView {
public:
    // Opens the study as `start` shows it, its clock at `now`.
    ArtistView(ArtPreview start, double now) : preview_(start), tick_(now) {}

    // A key press or release at `now`; true when the labels must show something new.
    bool input(const KeyEvent& event, double now);
    // A pad button pressed at `now`, as the key that does the same; true as for `input`.
    bool pad(const PadEvent& event, double now);
    // The frame at `now`, with the pads pointing `padWay` on screen; true when the animation
    // moved on to another frame.
    bool update(double now, float2 padWay);
    void compose(Scene& scene) const;
    std::string hudText() const;
    // The window went to the background: no walking key stays held.
    void focusLost() { held_.clear(); }

    const ArtPreview& preview() const { return preview_; }
    // When the study last changed, by the clock or by a key.
    double tick() const { return tick_; }
    // The walking keys held in the scale study.
    const std::set<uint16_t>& held() const { return held_; }

private:
    ArtPreview preview_;
    double tick_;
    std::set<uint16_t> held_;
};

}  // namespace pellmoor
