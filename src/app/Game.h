#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "app/ArtistView.h"
#include "app/GameMenu.h"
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

// What the platform gives the game, all optional.
struct GameHooks {
    // Follows the world once per world frame (the ambient sound).
    std::function<void(const World&)> followWorld = {};
    // Takes the sound's mix at once whenever the player's choices change it.
    std::function<void(SoundMix)> applySound = {};
};

// The natural width in points of a label showing its current text, as the window measures it.
using LabelWidth = std::function<float(HudLabel)>;

// The one controller of the program: holds the mode chosen at launch (the valley or an artist
// view) and what every mode shares: the pads, the remembered choices, the labels' texts and
// places and the frame's picture. The window forwards its events here and draws `scene()`;
// nothing in here knows about the window toolkit.
class Game {
public:
    // The view the game opens in, as it begins. The valley resumes the walk `keeper` kept when
    // the player chose to continue; the artist views never read or write it.
    Game(GameView view, TimeSource now, Preferences preferences, ShortcutLabels labels, GameHooks hooks = {},
         ValleyKeeper keeper = {});
    // The valley as `start` begins it.
    Game(ValleyStart start, TimeSource now, Preferences preferences, ShortcutLabels labels, GameHooks hooks = {});
    // An artist view opened as `start` shows it.
    Game(ArtPreview start, TimeSource now, Preferences preferences, ShortcutLabels labels, GameHooks hooks = {});

    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // One frame for a view of width x height points: `update`, then `compose`.
    void draw(float width, float height, const LabelWidth& labelWidth = {});
    // The frame's steps without its picture: the clock, movement and labels, placed by
    // `labelWidth` (or as if empty without it).
    void update(float width, float height, const LabelWidth& labelWidth = {});
    // The picture of what `update` left.
    void compose();
    void input(const KeyEvent& event);
    // A key pressed in the window, with Ctrl held or not, in full screen or not: the game's
    // keys go to the game, the window's come back for the window to carry out, and while the
    // menu is open only its keys, F10 and Ctrl+Q count.
    WindowCommand press(const KeyEvent& event, bool control, bool fullScreen);
    // A key was pressed, one of the game's or the window's own: the labels name keys again.
    void keysInUse();
    // One pad event; says what the window should do about it.
    WindowCommand pad(const PadEvent& event);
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
    // The player's remembered choices; the language among them is the one every label shows.
    const Choices& choices() const { return preferences_.choices(); }
    PellmoorLanguage language() const { return choices().language; }
    // The Language menu: "en" or "uk"; anything else is ignored (false).
    bool selectLanguage(std::string_view raw);
    // The sound menu's choices, applied to the sound at once and remembered; a volume that is
    // not one of the steps is ignored (false).
    void setMuted(bool muted) { sound_.setMuted(muted); }
    bool setMusicVolume(int percent) { return sound_.setMusic(percent); }
    bool setEffectsVolume(int percent) { return sound_.setEffects(percent); }
    // The choices the picture is drawn with: the player's where the window has the View menu,
    // the defaults in a window without it.
    const Choices& viewChoices() const;
    // The View menu's choices, remembered; the window reads them for each picture.
    void setPixelPerfect(bool on) { preferences_.setPixelPerfect(on); }
    void setFigureSilhouette(bool on) { preferences_.setFigureSilhouette(on); }
    // The controls sheet: title, text and button, in the current language and layout.
    std::string controlsText() const;
    // The sheet as shown: those four lines, then the arrows and the window's keys (full screen,
    // quit, mute, screenshot, leaving full screen, the menu), and the pad's lines once a pad is
    // in use. An artist view's is the line of keys its labels show.
    std::string controlsSheet() const;
    // The notice the window shows as the game starts: a valley that starts muted says so.
    std::optional<std::string> startNotice() const;
    // The notice after the mute key: whether the sound is off or on now.
    std::string soundNotice() const;

    // Continue Where I Left Off: the next start resumes this walk. Turned off, the walk kept so
    // far stays as it is.
    bool continueWalk() const { return preferences_.choices().continueWalk; }
    void setContinueWalk(bool on);
    // New Walk: the valley starts again at the arrival, which replaces the kept walk.
    void newWalk();
    // The game is closing: the walk is kept.
    void quit();

    // The mode the game opened in: the valley or an artist view.
    const Valley* valley() const { return std::get_if<Valley>(&mode_); }
    const ArtistView* artistView() const { return std::get_if<ArtistView>(&mode_); }
    GameView view() const {
        const ArtistView* artist = artistView();
        return artist ? artist->view() : GameView::valley;
    }
    // What the window around the mode offers.
    WindowNeeds window() const {
        return std::visit([](const auto& mode) { return mode.window(); }, mode_);
    }

    // The window or its controls sheet has the focus: pads are heard only then.
    void setPadFocus(bool focus) { padFocus_ = focus; }
    // The controls sheet is up: a pad's A, B or Start closes it and nothing else reaches the game.
    void setSheetShown(bool shown) { sheetShown_ = shown; }
    // Whether the window fills its screen, of that size in points: the labels' text grows on a
    // handheld's (`hudTextScale`).
    void setFullScreen(bool fullScreen, float screenWidth, float screenHeight) {
        textScale_ = hudTextScale(screenWidth, screenHeight, fullScreen);
    }

    // The menu laid over the picture. While it is open nothing reaches the valley, whose
    // clock runs on.
    const GameMenu& menu() const { return menu_; }
    // Start, or F10 in full screen. Opening it lets go of every held key, button and drag.
    void toggleMenu();
    // A click on the open menu's entry at `index`.
    WindowCommand menuClick(size_t index);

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
    static Mode opening(GameView view, TimeSource now);
    Game(Mode mode, Preferences preferences, ShortcutLabels labels, GameHooks hooks);

    Preferences preferences_;
    SoundControl sound_;
    std::function<void(const World&)> followWorld_;
    ShortcutLabels shortcutLabels_;
    // Decided once at launch.
    Mode mode_;
    GameMenu menu_;
    PadTracker pads_;
    std::optional<PadFamily> padNames_;
    bool padFocus_ = true;
    bool sheetShown_ = false;
    float textScale_ = 1;
    Scene scene_;
    HudTexts texts_;
    HudLayout layout_;
    // The valley's clock, for a new walk.
    TimeSource now_;
    ValleyKeeper keeper_;

    void usePad(PadFamily family);
    WindowCommand menuPad(const PadEvent& event);
    // Runs `step` on the mode.
    template <class Step>
    decltype(auto) inMode(Step&& step) {
        return std::visit(std::forward<Step>(step), mode_);
    }
};

}  // namespace pellmoor
