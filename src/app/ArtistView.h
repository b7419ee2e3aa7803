#pragma once
// The artist views that open instead of the valley: the growth study of pine, spruce and
// hare, or the scale study with the walking figure beside them.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "app/GameState.h"
#include "app/Mode.h"
#include "preview/Preview.h"
#include "scene/Scene.h"

namespace pellmoor {

class ArtistView {
public:
    // The studies are drawn at one size, with no sound and their one label; the growth study
    // names its specimens.
    WindowNeeds window() const {
        return {.resizable = false, .menus = false, .sound = false, .worldLabels = false,
                .specimenLabels = !preview_.scaleStudy};
    }

    // Opens the study as `start` shows it, on the clock `now`.
    ArtistView(ArtPreview start, TimeSource now) : now_(std::move(now)), preview_(start), tick_(now_()) {}

    // A key press or release; true when the labels must show something new.
    bool input(const KeyEvent& event);
    // A pad button pressed, as the key that does the same; the pads name no buttons here and
    // ask nothing of the window.
    PadReply pad(const PadEvent& event, const PadTracker& pads);
    // The studies have nothing to click.
    bool mouse(float2, PellmoorViewport, int64_t, MousePhase) { return false; }
    std::optional<bool> pointsAtObject(float2, PellmoorViewport) { return false; }
    // The window went to the background: no walking key stays held.
    void focusLost() { held_.clear(); }
    // The frame, with the pads walking the scale study's figure; true when the animation
    // moved on to another frame. The studies have no world to follow.
    bool update(float width, float height, const PadTracker& pads,
                const std::function<void(const World&)>& follow);
    void compose(Scene& scene) const;
    void updateHUD(HudTexts& texts, const HudNames& names) const;
    // The studies show their one label only.
    void layoutHUD(HudLayout& layout, float width, float height,
                   const std::function<float(HudLabel)>& measure, float textScale = 1) const;
    // The status line, or the scale study's title, over the keys' line.
    std::string hudText(const ShortcutLabels& keys) const;

    const ArtPreview& preview() const { return preview_; }
    GameView view() const { return preview_.scaleStudy ? GameView::scaleStudy : GameView::artPreview; }
    // When the study last changed, by the clock or by a key.
    double tick() const { return tick_; }
    // The walking keys held in the scale study.
    const std::set<uint16_t>& held() const { return held_; }

private:
    // A key press or release at `now`.
    bool press(const KeyEvent& event, double now);
    // A command other than walking; true when the study changed.
    bool act(Command command);

    // Read at every key, pad event and frame, so each step back of the clock counts as no time
    // where it happens.
    SteadyTime now_;
    ArtPreview preview_;
    double tick_;
    std::set<uint16_t> held_;
};

}  // namespace pellmoor
