#pragma once
// The valley as the player walks it: the world and its clock, the figure's movement by keys,
// pads and clicks, the camera that follows it and what the player has seen.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "app/Mode.h"
#include "scene/Scene.h"
#include "view/Camera.h"
#include "view/Exploration.h"

namespace pellmoor {

// Where and when a walk through the valley begins: by default the arrival, beside the hearth
// on the fifth afternoon of autumn.
struct ValleyStart {
    float2 position = World::startPosition;
    int64_t minute = World::startMinute;
};

struct KeptValley;

// The valley as one of the game's modes (see Mode.h), with its own operations besides.
class Valley {
public:
    // Walking and running speeds in cells per second.
    static constexpr float walkSpeed = 2.5f;
    static constexpr float runSpeed = 8.0f;
    // A window of any size, every menu, the ambient sound and the narration's labels.
    static WindowNeeds window() {
        return {.resizable = true, .menus = true, .sound = true, .worldLabels = true, .specimenLabels = false};
    }

    Valley(ValleyStart start, TimeSource now);
    // A kept valley resumed as it was left: the figure stands, its last line already faded.
    Valley(const KeptValley& kept, TimeSource now);
    // What keeping the valley records of it now.
    KeptValley kept() const;

    bool input(const KeyEvent& event);
    // A pad event the game let through, with what the pads hold after it.
    PadReply pad(const PadEvent& event, const PadTracker& pads);
    // What a key or pad button asks of the valley, once per press.
    bool act(Command command);
    bool advance(int64_t minutes);
    bool mouse(float2 point, PellmoorViewport viewport, int64_t clicks, MousePhase phase);
    // Whether a click at the point would use an object or walk up to it (the hand cursor);
    // none while a drag steers, when the cursor stays as it is.
    std::optional<bool> pointsAtObject(float2 point, PellmoorViewport viewport);
    void focusLost();

    // The frame's steps for a view of width x height points: the clock, movement and the
    // camera; `follow` sees the world as it left it.
    bool update(float width, float height, const PadTracker& pads,
                const std::function<void(const World&)>& follow);
    bool updateMovement(const PadTracker& pads);
    // The way and pace of this frame's walk over the grid by keys and pads, at most 1 long.
    float2 walkingWay(const PadTracker& pads, bool fast) const;
    // The way to the cell under the point, unless it is the cell chosen last.
    void setDestination(float2 at);
    bool interact(WorldInteraction with);
    // Walks `way` while no key or pad steers, and uses `object` once in reach.
    void walk(std::vector<float2> way, std::optional<WorldInteraction> object = std::nullopt);

    void updateHUD(HudTexts& texts, const HudNames& names) const;
    // The labels' places in the last frame's view, for text `textScale` times the standard
    // size; `measure` gives a label's natural width for its current text at the standard size.
    void layoutHUD(HudLayout& layout, float width, float height,
                   const std::function<float(HudLabel)>& measure, float textScale = 1) const;
    void compose(Scene& scene) const;

    const GameState& state() const { return state_; }
    const World& world() const { return state_.world; }
    const Camera& camera() const { return camera_; }
    // The way a click or a tap chose, walked while no key or pad steers.
    const std::vector<float2>& route() const { return route_; }
    // World frames run so far.
    int64_t frame() const { return frame_; }
    const Exploration& exploration() const { return exploration_; }
    // The walking keys held down.
    const std::set<uint16_t>& held() const { return held_; }
    // The figure as drawn: its stride, whether it runs, which way it faces.
    float stride() const { return stride_; }
    bool sprinting() const { return sprinting_; }
    int64_t facing() const { return facing_; }
    // Where the pointer steers while a drag guides the walk, and the cell it chose last.
    float2 mousePoint() const { return mousePoint_; }
    std::optional<Cell> lastTarget() const { return lastTarget_; }
    // The object a click walks up to, used on arrival.
    std::optional<WorldInteraction> approachTarget() const { return approachTarget_; }
    // The left button is down over the ground: the walk follows the pointer.
    bool guidingMouse() const { return guidingMouse_; }
    // The last click was a double click: its walk runs.
    bool running() const { return running_; }
    // Shift is held: every walk runs.
    bool usingShift() const { return usingShift_; }

private:
    // Nothing walks a route any more: a key or pad took over, or the object was used.
    void stopWalking();

    GameState state_;
    Camera camera_;
    std::vector<float2> route_;
    int64_t frame_ = 0;
    // When the last frame began, as the caption's fading reads it.
    double frameAt_;
    double movementTick_;
    Exploration exploration_;
    std::set<uint16_t> held_;
    float stride_ = 0;
    bool sprinting_ = false;
    int64_t facing_ = 1;
    float2 mousePoint_;
    std::optional<Cell> lastTarget_;
    std::optional<WorldInteraction> approachTarget_;
    bool guidingMouse_ = false;
    bool running_ = false;
    bool usingShift_ = false;
    // The walking keys and their ways over the grid.
    const std::map<uint16_t, float2> directions_;
};

}  // namespace pellmoor
