#include "app/Game.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/Walking.h"
#include "text/ComfortTexts.h"

namespace pellmoor {

namespace {

float length(float2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// A way on screen (x to the right, y down) as a way over the grid: the walking keys' own
// directions, so right is D's way and down is S's.
float2 overGrid(float2 screen) { return {screen.x + screen.y, screen.y - screen.x}; }

}  // namespace

std::map<uint16_t, float2> Game::movementKeys() {
    std::map<uint16_t, float2> ways;
    for (const InputBinding& binding : inputTable) {
        if (walking(binding.action)) ways[binding.code] = gridWay(binding.action);
    }
    return ways;
}

Game::Game(bool preview, bool scale, TimeSource now, Preferences preferences, ShortcutLabels labels)
    : Game(std::move(now), std::move(preferences), std::move(labels)) {
    if (!preview) return;
    ArtPreview start;
    if (scale) start.scaleStudy = ScalePreview{};
    artistView_.emplace(start, state.now());
}

Game::Game(ArtPreview start, TimeSource now, Preferences preferences, ShortcutLabels labels)
    : Game(std::move(now), std::move(preferences), std::move(labels)) {
    artistView_.emplace(start, state.now());
}

Game::Game(TimeSource now, Preferences preferences, ShortcutLabels labels)
    : state(std::move(now)),
      shortcutLabels(std::move(labels)),
      preferences(std::move(preferences)),
      directions_(movementKeys()) {
    movementTick_ = state.now();
    const float2 start = world.position;
    camera.center = Camera::project(start, World::elevation(start));
    camera.viewport = PellmoorViewport::standard();
    exploration_.update(world.player());
}

// Frame tick

void Game::draw(float width, float height) {
    update(width, height);
    compose();
}

void Game::update(float width, float height) {
    if (!artistView_) {
        updateWorld(width, height);
        return;
    }
    if (artistView_->update(state.now(), pads_.direction())) updateHUD();
    // The studies show their one label only.
    layout_.hud = previewHudFrame(width);
}

void Game::compose() {
    if (artistView_) {
        artistView_->compose(scene_);
    } else {
        // The frame just run, counted from 0.
        scene_.composeWorld(world, frame_ - 1, camera, exploration_.visible, stride_, facing_, sprinting_);
    }
}

void Game::updateWorld(float width, float height) {
    const double now = state.now();
    if (state.catchUp(now) > 0) updateHUD();
    camera.viewport = PellmoorViewport::ofView(width, height);
    updateMovement();
    layoutHUD(width, height, now);
    if (followWorld) followWorld(world);
    frame_ += 1;
}

void Game::advance(int64_t minutes) {
    if (state.advance(minutes)) updateHUD();
}

// Keyboard

void Game::input(const KeyEvent& event) {
    if (event.down) keysInUse();
    if (artistView_) {
        if (artistView_->input(event, state.now())) updateHUD();
        return;
    }
    usingShift_ = event.shift;
    if (directions_.contains(event.code)) {
        if (event.down) {
            held_.insert(event.code);
            route.clear();
            approachTarget_.reset();
            guidingMouse_ = false;
        } else {
            held_.erase(event.code);
        }
        return;
    }
    if (!event.down || event.repeat) return;
    if (const auto action = keyAction(event.code)) act(*action);
    updateHUD();
}

void Game::act(KeyAction action) {
    switch (action) {
        case KeyAction::waitDay: advance(1440); break;
        case KeyAction::waitHour: advance(60); break;
        case KeyAction::use:
            if (auto nearby = world.nearbyInteraction()) interact(*nearby);
            break;
        default: break;
    }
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
    if (artistView_) {
        if (artistView_->pad(event, state.now())) updateHUD();
        return PadCommand::none;
    }
    if (pressed || (event.kind == PadEvent::Kind::stick && PadTracker::outsideDeadZone(event.stick))) {
        usePad(event.family);
    }
    // As a walking key does, a pad that points cancels any mouse walk.
    if (pads_.steering()) {
        route.clear();
        approachTarget_.reset();
        guidingMouse_ = false;
    }
    if (!pressed) return PadCommand::none;
    if (const auto action = padAction(event.button)) act(*action);
    updateHUD();
    // Buttons for the window that no key does (F11 is the menu's own shortcut).
    switch (event.button) {
        case PadButton::start: return PadCommand::showControls;
        case PadButton::back: return PadCommand::toggleFullScreen;
        default: return PadCommand::none;
    }
}

void Game::usePad(PadFamily family) {
    if (padNames_ == family) return;
    padNames_ = family;
    updateHUD();
}

void Game::focusLost() {
    held_.clear();
    if (artistView_) artistView_->focusLost();
    pads_.clear();
    usingShift_ = false;
    guidingMouse_ = false;
}

// Pointer and movement

void Game::mouse(float2 point, PellmoorViewport viewport, int64_t clicks, MousePhase phase) {
    if (artistView_) return;
    camera.viewport = viewport;
    mousePoint_ = point;
    switch (phase) {
        case MousePhase::leftDragged:
            if (guidingMouse_) setDestination(point);
            break;
        case MousePhase::leftUp: guidingMouse_ = false; break;
        case MousePhase::leftDown: {
            running_ = clicks >= 2;
            guidingMouse_ = true;
            lastTarget_.reset();
            const auto target = camera.interaction(point, exploration_.seen);
            if (!target) {
                setDestination(point);
                break;
            }
            guidingMouse_ = false;
            if (isInReach(*target, world.player())) {
                interact(*target);
                break;
            }
            route = exploration_.approach(*target, world.player());
            approachTarget_ = route.empty() ? std::nullopt : target;
            break;
        }
        case MousePhase::other: break;
    }
}

std::optional<bool> Game::pointsAtObject(float2 point, PellmoorViewport viewport) {
    if (artistView_) return false;
    if (guidingMouse_) return std::nullopt;
    camera.viewport = viewport;
    const auto target = camera.interaction(point, exploration_.seen);
    if (!target) return false;
    // The click's own rule: used from where the player stands, or walked up to by a route.
    return isInReach(*target, world.player()) || !exploration_.approach(*target, world.player()).empty();
}

void Game::setDestination(float2 at) {
    const auto cell = camera.pick(at, exploration_.visible);
    if (!cell) return;
    if (lastTarget_ == cell) return;
    lastTarget_ = cell;
    approachTarget_.reset();
    route = exploration_.route(world.player(), *cell);
}

void Game::updateMovement() {
    const double now = state.now();
    const auto dt = static_cast<float>(std::min(now - movementTick_, longestStep));
    movementTick_ = now;
    world.hares.update(dt, world.player());
    const auto before = world.nearbyInteraction();
    const float2 start = world.position;

    // Walking by keys or pad, even with opposite ways cancelling, stands rather than follows a route.
    const bool steering = !held_.empty() || pads_.steering();
    const bool fast = usingShift_ || pads_.running() || (!steering && running_);
    const float step = (fast ? runSpeed : walkSpeed) * dt;
    float2 dir = overGrid(pads_.direction());
    for (uint16_t code : held_) dir += directions_.at(code);

    if (dir != float2{}) {
        // Each axis on its own, so a wall blocks only the part of the step that runs into it.
        const float2 d = float2{dir.x / length(dir), dir.y / length(dir)} * step;
        const float2 alongX = world.position + float2{d.x, 0};
        if (World::walkable(Cell(alongX))) world.position = alongX;
        const float2 alongY = world.position + float2{0, d.y};
        if (World::walkable(Cell(alongY))) world.position = alongY;
    } else if (!steering) {
        float remaining = step;
        while (remaining > 0 && !route.empty()) {
            const float2 v = route.front() - world.position;
            const float dist = length(v);
            if (remaining >= dist) {
                world.position = route.front();
                route.erase(route.begin());
                remaining -= dist;
            } else {
                world.position += v * (remaining / dist);
                break;
            }
        }
        if (approachTarget_ && isInReach(*approachTarget_, world.player())) interact(*approachTarget_);
    }

    if (world.nearbyInteraction() != before) updateHUD();
    const float2 delta = world.position - start;
    sprinting_ = fast && delta != float2{};
    if (delta == float2{}) {
        stride_ = 0;
    } else {
        stride_ = std::fmod(stride_ + 4 * length(delta), 4.0f);
        if (std::abs(delta.x - delta.y) > 0.001f) facing_ = delta.x > delta.y ? 1 : -1;
    }
    const float2 target = Camera::project(world.position, World::elevation(world.position));
    camera.center += (target - camera.center) * std::min(10 * dt, 1.0f);
    exploration_.update(world.player());
    if (guidingMouse_) setDestination(mousePoint_);
}

void Game::interact(WorldInteraction with) {
    const auto line = world.interact(with);
    if (!line) return;
    route.clear();
    approachTarget_.reset();
    guidingMouse_ = false;
    state.message = *line;
    state.captionStarted = state.now();
    updateHUD();
}

// Labels and menus

void Game::updateHUD() {
    ++texts_.revision;
    if (artistView_) {
        texts_.hud = artistView_->hudText();
        return;
    }
    texts_.hud = statusLine(world.minute, language());
    texts_.caption = text(state.message, language());
    const auto nearby = world.nearbyInteraction();
    if (!nearby) {
        texts_.actionPrompt.clear();
        return;
    }
    ShortcutLabels names = shortcutLabels;
    if (padNames_) names.interaction = padButtonName(*padNames_, PadButton::south);
    texts_.actionPrompt = promptText(*nearby, names, language(), world.sluiceOpenedAt.has_value());
}

float Game::measure(HudLabel label) const { return contentWidth ? contentWidth(label) : 0; }

void Game::layoutHUD(float width, float height, double now) {
    layout_.hud = hudFrame(width, height);
    layout_.caption = captionFrame(width, measure(HudLabel::caption));
    layout_.captionAlpha = captionAlpha(state.message, state.captionStarted, now);
    const auto nearby = world.nearbyInteraction();
    if (!nearby) {
        layout_.actionPrompt.reset();
        return;
    }
    const float2 s = camera.screen(cellOf(*nearby));
    layout_.actionPrompt = promptFrame(width, height, PellmoorViewport::pointAt(s),
                                      measure(HudLabel::actionPrompt));
}

bool Game::selectLanguage(std::string_view raw) {
    const auto chosen = languageFromRaw(raw);
    if (!chosen) return false;
    preferences.setLanguage(*chosen);
    updateHUD();
    return true;
}

std::string Game::controlsText() const { return controls(language(), shortcutLabels); }

std::string Game::controlsSheet() const {
    std::string sheet = controlsText() + "\n" + extraControls(language(), shortcutLabels);
    if (padNames_) sheet += "\n\n" + padControls(language(), *padNames_);
    return sheet;
}

std::optional<std::string> Game::startNotice() const {
    if (artistView_ || !sound.choices().muted) return std::nullopt;
    return soundOffNotice(language(), shortcutLabels);
}

}  // namespace pellmoor
