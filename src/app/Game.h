#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "app/ArtistView.h"
#include "app/Hud.h"
#include "app/Pad.h"
#include "app/Preferences.h"
#include "app/Sound.h"
#include "app/Valley.h"
#include "app/ValleyKeeper.h"
#include "preview/Preview.h"
#include "scene/Scene.h"
#include "text/ShortcutLabels.h"

namespace pellmoor {

// The one controller of the program: holds the mode chosen at launch (the valley or an artist
// view) and what every mode shares: the pads, the remembered choices, the labels' texts and
// places and the frame's picture. The window forwards its events here and draws `scene()`;
// nothing in here knows about the window toolkit.
class Game {
public:
    // The valley, or the artist views when `preview` (the scale study when `scale`). The valley
    // resumes the walk `keeper` kept when the player chose to continue; the artist views never
    // read or write it.
    Game(bool preview, bool scale, TimeSource now, Preferences preferences, ShortcutLabels labels,
         ValleyKeeper keeper = {});
    // The valley as `start` begins it.
    Game(ValleyStart start, TimeSource now, Preferences preferences, ShortcutLabels labels);
    // An artist view opened as `start` shows it.
    Game(ArtPreview start, TimeSource now, Preferences preferences, ShortcutLabels labels);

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
    void updateHUD();
    // The names of the game's keys in the keyboard's layout, as the labels and menus show them.
    const ShortcutLabels& shortcutLabels() const { return shortcutLabels_; }
    // The layout changed: the labels name the keys anew.
    void setShortcutLabels(ShortcutLabels labels);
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

    // Continue Where I Left Off: the next start resumes this walk. Turned off, the walk kept so
    // far stays as it is.
    bool continueWalk() const { return preferences.choices().continueWalk; }
    void setContinueWalk(bool on);
    // New Walk: the valley starts again at the arrival, which replaces the kept walk.
    void newWalk();
    // The game is closing: the walk is kept.
    void quit();

    // The mode the game opened in: the valley or an artist view.
    const Valley* valley() const { return std::get_if<Valley>(&mode_); }
    const ArtistView* artistView() const { return std::get_if<ArtistView>(&mode_); }
    // What the window around the mode offers.
    WindowNeeds window() const {
        return std::visit([](const auto& mode) { return mode.window(); }, mode_);
    }

    // The window or its controls sheet has the focus: pads are heard only then.
    void setPadFocus(bool focus) { padFocus_ = focus; }
    // The controls sheet is up: a pad's A or B closes it and nothing else reaches the game.
    void setSheetShown(bool shown) { sheetShown_ = shown; }

    // The frame's picture, rebuilt in place every frame.
    const Scene& scene() const { return scene_; }
    const HudTexts& texts() const { return texts_; }
    const HudLayout& layout() const { return layout_; }
    // The pad family whose button names the labels show, from the last pad press or push
    // until the next key press; none while they show the keys.
    std::optional<PadFamily> padNames() const { return padNames_; }

private:
    static_assert(GameMode<Valley> && GameMode<ArtistView>);
    using Mode = std::variant<Valley, ArtistView>;
    Game(Mode mode, Preferences preferences, ShortcutLabels labels);

    ShortcutLabels shortcutLabels_;
    // Decided once at launch.
    Mode mode_;
    PadTracker pads_;
    std::optional<PadFamily> padNames_;
    bool padFocus_ = true;
    bool sheetShown_ = false;
    Scene scene_;
    HudTexts texts_;
    HudLayout layout_;
    // The valley's clock, for a new walk.
    TimeSource now_;
    ValleyKeeper keeper_;

    void usePad(PadFamily family);
    // Runs `step` on the mode.
    template <class Step>
    decltype(auto) inMode(Step&& step) {
        return std::visit(std::forward<Step>(step), mode_);
    }
};

}  // namespace pellmoor
