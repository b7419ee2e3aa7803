#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/ArtistView.h"
#include "app/GameState.h"
#include "app/Hud.h"
#include "app/Keys.h"
#include "app/Pad.h"
#include "app/Preferences.h"
#include "app/Sound.h"
#include "preview/Preview.h"
#include "scene/Scene.h"
#include "text/Language.h"
#include "text/ShortcutLabels.h"
#include "view/Camera.h"
#include "view/Exploration.h"

namespace pellmoor {

// What the pointer did, as the game cares about it.
enum class MousePhase { leftDown, leftDragged, leftUp, other };

// The one controller of the program: owns the world and everything that moves it, decides
// what every key, click and frame does, and says what the labels show. The window forwards
// its events here and draws `scene()`; nothing in here knows about the window toolkit.
class Game {
public:
    // Walking and running speeds in cells per second.
    static constexpr float walkSpeed = 2.5f;
    static constexpr float runSpeed = 8.0f;
    // The valley, or the artist views when `preview` (the scale study when `scale`).
    Game(bool preview, bool scale, TimeSource now, Preferences preferences, ShortcutLabels labels);
    // An artist view opened as `start` shows it.
    Game(ArtPreview start, TimeSource now, Preferences preferences, ShortcutLabels labels);

    // The world clock, the narration line and its start time.
    GameState state;
    World& world = state.world;
    ShortcutLabels shortcutLabels;
    Camera camera;
    // The way a click or a tap chose, walked while no key or pad steers.
    std::vector<float2> route;

    // Hooks into the platform, all optional.
    // Follows the world once per world frame (the ambient sound).
    std::function<void(const World&)> followWorld;
    // The natural width in points of a label showing its current text.
    std::function<float(HudLabel)> contentWidth;
    // The player's remembered choices, stored as they change; the language among them is the
    // one every label shows.
    Preferences preferences;
    // The sound menu's choices and where they go.
    SoundControl sound{preferences};

    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // One frame for a view of width x height points: `update`, then `compose`.
    void draw(float width, float height);
    // The frame's steps without its picture: the clock, movement and labels.
    void update(float width, float height);
    // The picture of what `update` left.
    void compose();
    void advance(int64_t minutes);
    void input(const KeyEvent& event);
    // A key was pressed, one of the game's or the window's own: the labels name keys again.
    void keysInUse();
    // One pad event; says what the window should do about it.
    PadCommand pad(const PadEvent& event);
    // The window went to the background: nothing stays held or steering.
    void focusLost();
    void mouse(float2 point, PellmoorViewport viewport, int64_t clicks, MousePhase phase);
    // Whether a click at the point would use an object or walk up to it (the hand cursor);
    // none while a drag steers, when the cursor stays as it is.
    std::optional<bool> pointsAtObject(float2 point, PellmoorViewport viewport);
    void setDestination(float2 at);
    void updateMovement();
    void interact(WorldInteraction with);
    // What a key or pad button asks of the valley, once per press.
    void act(KeyAction action);
    void updateHUD();
    void layoutHUD(float width, float height, double now);
    PellmoorLanguage language() const { return preferences.choices().language; }
    // The Language menu: "en" or "uk"; anything else is ignored (false).
    bool selectLanguage(std::string_view raw);
    // The controls sheet: title, text and button, in the current language and layout.
    std::string controlsText() const;
    // The sheet as shown: those four lines, then full screen, quit, mute, screenshot and
    // leaving full screen, and the pad's lines once a pad is in use.
    std::string controlsSheet() const;
    // The notice the window shows as the game starts: a valley that starts muted says so.
    std::optional<std::string> startNotice() const;

    // The artist view the game opened as, if it did.
    const ArtistView* artistView() const { return artistView_ ? &*artistView_ : nullptr; }

    // The window or its controls sheet has the focus: pads are heard only then.
    void setPadFocus(bool focus) { padFocus_ = focus; }
    // The controls sheet is up: a pad's A or B closes it and nothing else reaches the game.
    void setSheetShown(bool shown) { sheetShown_ = shown; }

    // The frame's picture, rebuilt in place every frame.
    const Scene& scene() const { return scene_; }
    const HudTexts& texts() const { return texts_; }
    const HudLayout& layout() const { return layout_; }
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
    // The pad family whose button names the labels show, from the last pad press or push
    // until the next key press; none while they show the keys.
    std::optional<PadFamily> padNames() const { return padNames_; }
    // The object a click walks up to, used on arrival.
    std::optional<WorldInteraction> approachTarget() const { return approachTarget_; }
    // The left button is down over the ground: the walk follows the pointer.
    bool guidingMouse() const { return guidingMouse_; }
    // The last click was a double click: its walk runs.
    bool running() const { return running_; }
    // Shift is held: every walk runs.
    bool usingShift() const { return usingShift_; }

private:
    Game(TimeSource now, Preferences preferences, ShortcutLabels labels);
    // The walking keys and their ways over the grid.
    static std::map<uint16_t, float2> movementKeys();

    // Decided once at launch.
    std::optional<ArtistView> artistView_;
    int64_t frame_ = 0;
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
    const std::map<uint16_t, float2> directions_;
    PadTracker pads_;
    std::optional<PadFamily> padNames_;
    bool padFocus_ = true;
    bool sheetShown_ = false;
    Scene scene_;
    HudTexts texts_;
    HudLayout layout_;

    void updateWorld(float width, float height);
    void usePad(PadFamily family);
    float measure(HudLabel label) const;
};

}  // namespace pellmoor
