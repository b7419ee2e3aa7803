#include "app/Game.h"

#include <utility>

#include "text/ComfortTexts.h"

namespace pellmoor {

namespace {

ArtPreview studyStart(bool scale) {
    ArtPreview start;
    if (scale) start.scaleStudy = ScalePreview{};
    return start;
}

}  // namespace

Game::Game(bool preview, bool scale, TimeSource now, Preferences preferences, ShortcutLabels labels,
           ValleyKeeper keeper)
    : Game(preview ? Mode(std::in_place_type<ArtistView>, studyStart(scale), now)
                   : Mode(std::in_place_type<Valley>, ValleyStart{}, now),
           std::move(preferences), std::move(labels)) {
    if (preview) return;
    now_ = std::move(now);
    keeper_ = std::move(keeper);
    keeper_.setOn(continueWalk());
    if (auto kept = keeper_.resume()) mode_.emplace<Valley>(*kept, now_);
}

Game::Game(ValleyStart start, TimeSource now, Preferences preferences, ShortcutLabels labels)
    : Game(Mode(std::in_place_type<Valley>, start, now), std::move(preferences), std::move(labels)) {
    now_ = std::move(now);
}

Game::Game(ArtPreview start, TimeSource now, Preferences preferences, ShortcutLabels labels)
    : Game(Mode(std::in_place_type<ArtistView>, start, std::move(now)), std::move(preferences),
           std::move(labels)) {}

Game::Game(Mode mode, Preferences preferences, ShortcutLabels labels)
    : preferences(std::move(preferences)), shortcutLabels_(std::move(labels)), mode_(std::move(mode)) {}

// Frame tick

void Game::draw(float width, float height) {
    update(width, height);
    compose();
}

void Game::update(float width, float height) {
    if (inMode([&](auto& mode) { return mode.update(width, height, pads_, followWorld); })) updateHUD();
    if (const Valley* walk = valley()) keeper_.frame(*walk);
    inMode([&](const auto& mode) { mode.layoutHUD(layout_, width, height, contentWidth); });
}

void Game::compose() {
    inMode([&](const auto& mode) { mode.compose(scene_); });
}

// Keyboard

void Game::input(const KeyEvent& event) {
    if (event.down) keysInUse();
    if (inMode([&](auto& mode) { return mode.input(event); })) updateHUD();
}

void Game::keysInUse() {
    if (!padNames_) return;
    padNames_.reset();
    updateHUD();
}

PadCommand Game::pad(const PadEvent& event) {
    switch (event.kind) {
        case PadEvent::Kind::added: return PadCommand::none;
        case PadEvent::Kind::removed: pads_.remove(event.pad); return PadCommand::none;
        default: break;
    }
    if (!padFocus_) return PadCommand::none;
    const bool pressed = event.kind == PadEvent::Kind::pressed;
    if (sheetShown_) {
        const bool closes = event.button == PadButton::south || event.button == PadButton::east;
        return pressed && closes ? PadCommand::closeControls : PadCommand::none;
    }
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

void Game::usePad(PadFamily family) {
    if (padNames_ == family) return;
    padNames_ = family;
    updateHUD();
}

void Game::focusLost() {
    inMode([](auto& mode) { mode.focusLost(); });
    pads_.clear();
    if (const Valley* walk = valley()) keeper_.keep(*walk);
}

// Pointer

void Game::mouse(float2 point, PellmoorViewport viewport, int64_t clicks, MousePhase phase) {
    if (inMode([&](auto& mode) { return mode.mouse(point, viewport, clicks, phase); })) updateHUD();
}

std::optional<bool> Game::pointsAtObject(float2 point, PellmoorViewport viewport) {
    return inMode([&](auto& mode) { return mode.pointsAtObject(point, viewport); });
}

// Labels and menus

void Game::updateHUD() {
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
    preferences.setLanguage(*chosen);
    updateHUD();
    return true;
}

std::string Game::controlsText() const { return controls(language(), shortcutLabels_); }

std::string Game::controlsSheet() const {
    std::string sheet = controlsText() + "\n" + extraControls(language(), shortcutLabels_);
    if (padNames_) sheet += "\n\n" + padControls(language(), *padNames_);
    return sheet;
}

std::optional<std::string> Game::startNotice() const {
    if (!window().sound || !sound.choices().muted) return std::nullopt;
    return soundOffNotice(language(), shortcutLabels_);
}

// Keeping the walk

void Game::setContinueWalk(bool on) {
    preferences.setContinueWalk(on);
    keeper_.setOn(on);
}

void Game::newWalk() {
    if (!valley()) return;
    mode_.emplace<Valley>(ValleyStart{}, now_);
    keeper_.keep(*valley());
    updateHUD();
}

void Game::quit() {
    if (const Valley* walk = valley()) keeper_.keep(*walk);
}

}  // namespace pellmoor
