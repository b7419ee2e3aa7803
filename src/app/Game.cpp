/*
 * Passes keys, pad events, pointer events and frames to the mode held in the variant, and keeps
 * what outlives a single event: the pads, the label texts and their layout, the menu and the
 * keeper of the walk. Presses and pointer events stop at the open menu before they can reach the
 * mode. What the mode answers decides whether `updateHUD` rewrites the texts. A frame runs
 * `update` first, which moves the mode on and lays out the labels, and then `compose`, which fills
 * the scene from that state.
 */
#include "app/Game.h"

#include <utility>

#include "text/ComfortTexts.h"
#include "text/ControlsSheet.h"

namespace pellmoor {

// Without a ScalePreview in it, the study opens as the growth study; `scaleStudy` is the only
// field that tells the two artist views apart here.
Game::Mode Game::opening(GameView view, TimeSource now) {
    ArtPreview study;
    switch (view) {
        case GameView::valley: return Mode(std::in_place_type<Valley>, ValleyStart{}, std::move(now));
        case GameView::scaleStudy: study.scaleStudy = ScalePreview{}; break;
        case GameView::artPreview: break;
    }
    return Mode(std::in_place_type<ArtistView>, study, std::move(now));
}

// `opening` gets a copy of the clock, since `now` is still needed in the body. The valley is first
// built at its plain start and replaced only if the keeper has a walk to give back.
Game::Game(GameView view, TimeSource now, Preferences preferences, ShortcutLabels labels, GameHooks hooks,
           ValleyKeeper keeper)
    : Game(opening(view, now), std::move(preferences), std::move(labels), std::move(hooks)) {
    if (view != GameView::valley) return;
    now_ = std::move(now);
    keeper_ = std::move(keeper);
    // The keeper has to know the player's choice before `resume` is asked for a walk.
    keeper_.setOn(continueWalk());
    if (auto kept = keeper_.resume()) mode_.emplace<Valley>(*kept, now_);
}

Game::Game(ValleyStart start, TimeSource now, Preferences preferences, ShortcutLabels labels, GameHooks hooks)
    : Game(Mode(std::in_place_type<Valley>, start, now), std::move(preferences), std::move(labels), std::move(hooks)) {
    now_ = std::move(now);
}

Game::Game(ArtPreview start, TimeSource now, Preferences preferences, ShortcutLabels labels, GameHooks hooks)
    : Game(Mode(std::in_place_type<ArtistView>, start, std::move(now)), std::move(preferences),
           std::move(labels), std::move(hooks)) {}

// The members are built in the order the class declares them, and two depend on it: `sound_` is
// made from `preferences_`, and `menu_` calls `view()`, which reads `mode_`.
Game::Game(Mode mode, Preferences preferences, ShortcutLabels labels, GameHooks hooks)
    : preferences_(std::move(preferences)),
      sound_(preferences_, std::move(hooks.applySound)),
      followWorld_(std::move(hooks.followWorld)),
      shortcutLabels_(std::move(labels)),
      mode_(std::move(mode)),
      menu_(view()) {}

// Frame tick

void Game::draw(float width, float height, const LabelWidth& labelWidth) {
    update(width, height, labelWidth);
    compose();
}

void Game::update(float width, float height, const LabelWidth& labelWidth) {
    // New texts are written before `layoutHUD` runs below, so the labels are measured with the
    // words this frame shows.
    if (inMode([&](auto& mode) { return mode.update(width, height, pads_, followWorld_); })) updateHUD();
    if (const Valley* walk = valley()) keeper_.frame(*walk);
    inMode([&](const auto& mode) { mode.layoutHUD(layout_, width, height, labelWidth, textScale_); });
    layout_.textScale = textScale_;
}

void Game::compose() {
    inMode([&](const auto& mode) { mode.compose(scene_); });
}

// Keyboard

void Game::input(const KeyEvent& event) {
    if (event.down) keysInUse();
    // The open menu takes the presses; a key let go under it still lets go.
    if (menu_.open() && event.down) return;
    if (inMode([&](auto& mode) { return mode.input(event); })) updateHUD();
}

WindowCommand Game::press(const KeyEvent& event, bool control, bool fullScreen) {
    keysInUse();
    // A repeat never counts as a window command, so holding such a key acts once; the repeats go
    // on to the menu or the game like other keys.
    const WindowCommand own =
        event.repeat ? WindowCommand::none : windowCommand(view(), event.code, control, fullScreen);
    if (menu_.open()) {
        if (own == WindowCommand::quit || own == WindowCommand::toggleMenu) return own;
        const std::optional<MenuInput> asked = GameMenu::keyInput(event.code);
        // A held arrow keeps moving; a held Enter or Esc counts once.
        const bool once = asked == MenuInput::choose || asked == MenuInput::back;
        if (!asked || (event.repeat && once)) return WindowCommand::none;
        return menu_.input(*asked, *this);
    }
    if (own != WindowCommand::none) return own;
    input(event);
    return WindowCommand::none;
}

// Does nothing while the labels already name keys, so it can run on each key press without
// rewriting the texts.
void Game::keysInUse() {
    if (!padNames_) return;
    padNames_.reset();
    updateHUD();
}

// The order of the checks matters: an unplugged pad is forgotten even without focus, the sheet
// takes events before the menu, and the menu before the mode.
WindowCommand Game::pad(const PadEvent& event) {
    switch (event.kind) {
        case PadEvent::Kind::added: return WindowCommand::none;
        case PadEvent::Kind::removed: pads_.remove(event.pad); return WindowCommand::none;
        default: break;
    }
    if (!padFocus_) return WindowCommand::none;
    const bool pressed = event.kind == PadEvent::Kind::pressed;
    if (sheetShown_) {
        // The sheet's button answers the pad's use and run buttons (A and B on most pads), and
        // Start, which opened it before the menu did.
        const auto command = padCommand(GameView::valley, event.button);
        const bool closes = command == Command::use || command == Command::run || command == Command::menu;
        return pressed && closes ? WindowCommand::closeControls : WindowCommand::none;
    }
    if (pressed && padCommand(view(), event.button) == Command::menu) {
        usePad(event.family);
        toggleMenu();
        return WindowCommand::none;
    }
    if (menu_.open()) return menuPad(event);
    // The tracker takes in the event before the mode sees it, because `mode.pad` is handed `pads_`
    // and should find this button or stick already counted.
    if (event.kind == PadEvent::Kind::stick) {
        pads_.stick(event.pad, event.stick);
    } else {
        pads_.button(event.pad, event.button, pressed);
    }
    const PadReply reply = inMode([&](auto& mode) { return mode.pad(event, pads_); });
    if (reply.padInUse) usePad(event.family);
    if (reply.relabel) updateHUD();
    return reply.command;
}

WindowCommand Game::menuPad(const PadEvent& event) {
    std::optional<MenuInput> asked;
    if (event.kind == PadEvent::Kind::stick) {
        // A stick resting inside the dead zone does not switch the labels to pad names, yet its
        // position still goes to `stickInput`.
        if (PadTracker::outsideDeadZone(event.stick)) usePad(event.family);
        asked = menu_.stickInput(event.pad, event.stick);
    } else if (event.kind == PadEvent::Kind::pressed) {
        usePad(event.family);
        asked = GameMenu::padInput(event.button);
    }
    return asked ? menu_.input(*asked, *this) : WindowCommand::none;
}

void Game::toggleMenu() {
    menu_.toggle();
    if (!menu_.open()) return;
    // Pad releases under the open menu go to `menuPad` and never reach `pads_`, so a button held
    // while opening it would otherwise still count as held after closing.
    inMode([](auto& mode) { mode.focusLost(); });
    pads_.clear();
}

WindowCommand Game::menuClick(size_t index) {
    keysInUse();
    return menu_.open() ? menu_.click(index, *this) : WindowCommand::none;
}

void Game::usePad(PadFamily family) {
    // An empty `padNames_` equals no family, so the first use of a pad gets past this line; later
    // events from the same family stop here.
    if (padNames_ == family) return;
    padNames_ = family;
    updateHUD();
}

void Game::focusLost() {
    inMode([](auto& mode) { mode.focusLost(); });
    pads_.clear();
    // The walk is kept here as well as in `quit`, after the mode has let go of its input.
    if (const Valley* walk = valley()) keeper_.keep(*walk);
}

// Pointer

void Game::mouse(float2 point, PellmoorViewport viewport, int64_t clicks, MousePhase phase) {
    if (menu_.open()) return;
    // A click, like a key, gives the labels the keys' names back after a pad.
    if (phase == MousePhase::leftDown) keysInUse();
    if (inMode([&](auto& mode) { return mode.mouse(point, viewport, clicks, phase); })) updateHUD();
}

std::optional<bool> Game::pointsAtObject(float2 point, PellmoorViewport viewport) {
    if (menu_.open()) return std::nullopt;
    return inMode([&](auto& mode) { return mode.pointsAtObject(point, viewport); });
}

// Labels and menus

void Game::updateHUD() {
    // Goes up on each rewrite, even if the words come out the same.
    ++texts_.revision;
    inMode([&](const auto& mode) { mode.updateHUD(texts_, HudNames{language(), shortcutLabels_, padNames_}); });
}

void Game::setShortcutLabels(ShortcutLabels labels) {
    shortcutLabels_ = std::move(labels);
    updateHUD();
}

bool Game::selectLanguage(std::string_view raw) {
    const auto chosen = languageFromRaw(raw);
    if (!chosen) return false;
    preferences_.setLanguage(*chosen);
    updateHUD();
    return true;
}

std::string Game::controlsText() const { return controls(language(), shortcutLabels_); }

std::string Game::controlsSheet() const {
    if (artistView()) return artistHelp(view(), shortcutLabels_);
    std::string sheet = controlsText() + "\n" + extraControls(language(), shortcutLabels_);
    if (padNames_) sheet += "\n\n" + padControls(language(), *padNames_);
    return sheet;
}

// The defaults are static because the caller gets a reference, which must outlive this call.
const Choices& Game::viewChoices() const {
    static const Choices defaults;
    return window().menus ? choices() : defaults;
}

std::optional<std::string> Game::startNotice() const {
    if (!window().sound || !choices().sound.muted) return std::nullopt;
    return soundNotice();
}

std::string Game::soundNotice() const {
    // The namespace is spelled out because the member of the same name hides the free function.
    return pellmoor::soundNotice(language(), shortcutLabels_, choices().sound.muted);
}

// Keeping the walk

void Game::setContinueWalk(bool on) {
    preferences_.setContinueWalk(on);
    keeper_.setOn(on);
}

// An artist view has no walk to restart and returns at once. `now_` is copied, not moved, so it
// remains for the next new walk.
void Game::newWalk() {
    if (!valley()) return;
    mode_.emplace<Valley>(ValleyStart{}, now_);
    // `valley()` is asked again because `emplace` destroyed the old Valley; a pointer taken before
    // it would dangle.
    keeper_.keep(*valley());
    updateHUD();
}

void Game::quit() {
    if (const Valley* walk = valley()) keeper_.keep(*walk);
}

}  // namespace pellmoor
