/*
 * Runs the playable valley: turns key, pad and pointer events into walking, waiting and using
 * things, and shows the result. Events mostly leave intent behind (held keys, a route, an object
 * to use on arrival), and the frame's update turns that into motion. Keys and pads on one side and
 * the mouse on the other compete for the same walk, so steering with the former drops the route.
 * Drawing and labels read the state the last update left, so update comes before them in a frame.
 */
#include "app/Valley.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/Walking.h"

namespace pellmoor {

namespace {

// A way on screen (x to the right, y down) as a way over the grid: the walking keys' own
// directions, so right is D's way and down is S's.
float2 overGrid(float2 screen) { return {screen.x + screen.y, screen.y - screen.x}; }

// Built from the command table, so a key added to a walking command there walks here too. Several
// keys may share one way.
std::map<uint16_t, float2> movementKeys() {
    std::map<uint16_t, float2> ways;
    for (const CommandRow& r : commandTable) {
        if (!walking(r.command) || !actsIn(r, GameView::valley)) continue;
        for (const Key& key : r.keys) ways[key.code] = gridWay(r.command);
    }
    return ways;
}

}  // namespace

Valley::Valley(ValleyStart start, TimeSource now) : state_(std::move(now)), directions_(movementKeys()) {
    state_.world.position = start.position;
    state_.world.minute = start.minute;
    // The clock starts here, so the first frame moves the player only for the time since
    // construction.
    movementTick_ = state_.now();
    frameAt_ = movementTick_;
    camera_.center = Camera::project(start.position, World::elevation(start.position));
    camera_.viewport = PellmoorViewport::standard();
    exploration_.update(world().player());
}

// Frame tick

bool Valley::update(float width, float height, const PadTracker& pads,
                    const std::function<void(const World&)>& follow) {
    // One time for the whole frame: the caption's fade is later computed from it, not from the
    // moment of layout.
    frameAt_ = state_.now();
    bool relabel = state_.catchUp(frameAt_) > 0;
    camera_.viewport = PellmoorViewport::ofView(width, height);
    relabel |= updateMovement(pads);
    // Called after the move, so the follower gets this frame's position.
    if (follow) follow(world());
    frame_ += 1;
    return relabel;
}

void Valley::compose(Scene& scene) const {
    // The frame just run, counted from 0.
    scene.composeWorld(world(), frame_ - 1, camera_, exploration_.visible, stride_, facing_, sprinting_);
}

bool Valley::advance(int64_t minutes) { return state_.advance(minutes); }

// Keys and pads

bool Valley::input(const KeyEvent& event) {
    // Taken from every key event, releases and repeats included, so running follows Shift even
    // when the key itself means nothing here.
    usingShift_ = event.shift;
    if (directions_.contains(event.code)) {
        if (event.down) {
            held_.insert(event.code);
            stopWalking();
        } else {
            held_.erase(event.code);
        }
        // No relabel for walking keys: the next update reports what the move changes.
        return false;
    }
    // Repeats are dropped, so holding a wait key waits once.
    if (!event.down || event.repeat) return false;
    if (const auto command = keyCommand(GameView::valley, event.code)) act(*command);
    return true;
}

bool Valley::act(Command command) {
    switch (command) {
        case Command::waitDay: return advance(minutesPerDay);
        case Command::waitHour: return advance(minutesPerHour);
        case Command::use:
            if (auto nearby = world().nearbyInteraction()) return interact(*nearby);
            return false;
        default: return false;
    }
}

// Steering is read from the tracker, not the event, so the tracker must have taken this event
// first for a newly tilted stick to cancel the route here.
PadReply Valley::pad(const PadEvent& event, const PadTracker& pads) {
    const bool pressed = event.kind == PadEvent::Kind::pressed;
    PadReply reply;
    reply.padInUse = pressed || (event.kind == PadEvent::Kind::stick && PadTracker::outsideDeadZone(event.stick));
    // As a walking key does, a pad that points cancels any mouse walk.
    if (pads.steering()) stopWalking();
    if (!pressed) return reply;
    reply.relabel = true;
    const auto command = padCommand(GameView::valley, event.button);
    if (!command) return reply;
    act(*command);
    reply.command = windowCommandFor(*command);
    return reply;
}

// The releases of held keys may go to another window, and without this the player would walk on. A
// route already planned is kept.
void Valley::focusLost() {
    held_.clear();
    usingShift_ = false;
    guidingMouse_ = false;
}

// Pointer and movement

bool Valley::mouse(float2 point, PellmoorViewport viewport, int64_t clicks, MousePhase phase) {
    camera_.viewport = viewport;
    // Kept so that updates can pick again under a resting pointer while the camera moves.
    mousePoint_ = point;
    switch (phase) {
        case MousePhase::leftDragged:
            if (guidingMouse_) setDestination(point);
            return false;
        case MousePhase::leftUp: guidingMouse_ = false; return false;
        case MousePhase::leftDown: {
            // Stays set after the button is released, since the route goes on. The second press of
            // a double click plans again, now running.
            running_ = clicks >= 2;
            guidingMouse_ = true;
            // Forgotten so that pressing the same cell again plans a fresh route.
            lastTarget_.reset();
            const auto target = camera_.interaction(point, exploration_.seen);
            if (!target) {
                setDestination(point);
                return false;
            }
            // Guiding ends on an object, or a small drag would replace the approach with a walk to
            // bare ground.
            guidingMouse_ = false;
            if (isInReach(*target, world().player())) return interact(*target);
            walk(exploration_.approach(*target, world().player()), target);
            return false;
        }
        case MousePhase::other: return false;
    }
    return false;
}

std::optional<bool> Valley::pointsAtObject(float2 point, PellmoorViewport viewport) {
    if (guidingMouse_) return std::nullopt;
    camera_.viewport = viewport;
    const auto target = camera_.interaction(point, exploration_.seen);
    if (!target) return false;
    // The click's own rule: used from where the player stands, or walked up to by a route.
    return isInReach(*target, world().player()) || !exploration_.approach(*target, world().player()).empty();
}

void Valley::setDestination(float2 at) {
    const auto cell = camera_.pick(at, exploration_.visible);
    if (!cell) return;
    // Dragging within one cell, or holding still, costs no new route search.
    if (lastTarget_ == cell) return;
    lastTarget_ = cell;
    walk(exploration_.route(world().player(), *cell));
}

void Valley::walk(std::vector<float2> way, std::optional<WorldInteraction> object) {
    route_ = std::move(way);
    // Without a route the object is dropped as well, so nothing waits to be used with no walk
    // towards it.
    approachTarget_ = route_.empty() ? std::nullopt : object;
}

void Valley::stopWalking() {
    route_.clear();
    approachTarget_.reset();
    guidingMouse_ = false;
}

// Returns a grid direction whose length is the share of full pace, at most 1. D-pad right and down
// together give (2, 0), which becomes (1, 0); opposite ways cancel to zero and skip the division.
float2 Valley::walkingWay(const PadTracker& pads, bool fast) const {
    // Keys and D-pads walk the grid's eight ways at the full pace.
    float2 keys = overGrid(pads.dpadWay());
    for (uint16_t code : held_) keys += directions_.at(code);
    float2 way = keys == float2{} ? keys : float2{keys.x / length(keys), keys.y / length(keys)};
    // A stick walks where it points on screen, as fast as it leans; running is always at full pace.
    const float2 stick = gridWayOnScreen(pads.stickWalk());
    if (stick == float2{}) return way;
    way += fast ? stick * (1 / length(stick)) : stick;
    const float size = length(way);
    // Keys at (1, 0) plus a stick at (0.5, 0) make 1.5 and are cut to 1, while the stick alone
    // keeps its half pace.
    return size > 1 ? way * (1 / size) : way;
}

bool Valley::updateMovement(const PadTracker& pads) {
    World& world = state_.world;
    const double now = state_.now();
    // After a stall only longestStep is walked and the rest is dropped, so the player does not
    // leap ahead; walls are tested only where a step lands.
    const auto dt = static_cast<float>(std::min(now - movementTick_, longestStep));
    movementTick_ = now;
    world.hares.update(dt, world.player());
    // Taken before the move, to notice below that the prompt must change.
    const auto before = world.nearbyInteraction();
    const float2 start = world.position;
    bool relabel = false;

    // Walking by keys or pad, even with opposite ways cancelling, stands rather than follows a route.
    const bool steering = !held_.empty() || pads.steering();
    const bool fast = usingShift_ || pads.running() || (!steering && running_);
    const float step = (fast ? runSpeed : walkSpeed) * dt;
    const float2 dir = walkingWay(pads, fast);

    if (dir != float2{}) {
        // Each axis on its own, so a wall blocks only the part of the step that runs into it.
        const float2 d = dir * step;
        const float2 alongX = world.position + float2{d.x, 0};
        if (World::walkable(Cell(alongX))) world.position = alongX;
        // Starts from the position the x step left, so a diagonal step cannot land in a blocked
        // corner cell.
        const float2 alongY = world.position + float2{0, d.y};
        if (World::walkable(Cell(alongY))) world.position = alongY;
    } else if (!steering) {
        float remaining = step;
        // What is left after a waypoint goes into the next leg, keeping the pace even: a step of
        // 0.5 with a waypoint 0.2 away walks 0.3 beyond it. In the last branch dist exceeds
        // remaining, so it is never zero.
        while (remaining > 0 && !route_.empty()) {
            const float2 v = route_.front() - world.position;
            const float dist = length(v);
            if (remaining >= dist) {
                world.position = route_.front();
                route_.erase(route_.begin());
                remaining -= dist;
            } else {
                world.position += v * (remaining / dist);
                break;
            }
        }
        // Tested on every frame of the walk, so the object is used as soon as it is in reach, even
        // with route left.
        if (approachTarget_ && isInReach(*approachTarget_, world.player())) relabel |= interact(*approachTarget_);
    }

    if (world.nearbyInteraction() != before) relabel = true;
    // The distance really covered: pushing against a wall neither strides nor sprints.
    const float2 delta = world.position - start;
    sprinting_ = fast && delta != float2{};
    if (delta == float2{}) {
        stride_ = 0;
    } else {
        // Four units per cell length walked, wrapping at 4: 3.5 after a move of 0.25 becomes 0.5.
        stride_ = std::fmod(stride_ + 4 * length(delta), 4.0f);
        // Right on screen is +x and -y on the grid. Walking straight up or down leaves the
        // difference near zero and keeps the old facing.
        if (std::abs(delta.x - delta.y) > 0.001f) facing_ = delta.x > delta.y ? 1 : -1;
    }
    camera_.follow(Camera::project(world.position, World::elevation(world.position)), dt);
    exploration_.update(world.player());
    // Last, because the camera and the visible cells have just changed, so a still pointer may now
    // lie over another cell.
    if (guidingMouse_) setDestination(mousePoint_);
    return relabel;
}

// Without a line to show, the walk and the caption stay as they are and the labels need no
// refresh.
bool Valley::interact(WorldInteraction with) {
    const auto line = state_.world.interact(with);
    if (!line) return false;
    stopWalking();
    state_.message = *line;
    state_.captionStarted = state_.now();
    return true;
}

// Labels

void Valley::updateHUD(HudTexts& texts, const HudNames& names) const {
    texts.hud = statusLine(world().minute, names.language);
    texts.caption = text(state_.message, names.language);
    const auto nearby = world().nearbyInteraction();
    if (!nearby) {
        texts.actionPrompt.clear();
        return;
    }
    // A copy, so only the prompt's key name is swapped for the pad's button.
    ShortcutLabels shown = names.keys;
    if (names.pad) shown.interaction = padButtonName(*names.pad, *row(Command::use).pad);
    texts.actionPrompt = promptText(*nearby, shown, names.language, world().sluiceOpenedAt.has_value());
}

void Valley::layoutHUD(HudLayout& layout, float width, float height,
                       const std::function<float(HudLabel)>& measure, float textScale) const {
    layout.hud = hudFrame(width, height, textScale);
    const auto widthOf = [&measure](HudLabel label) { return measure ? measure(label) : 0.0f; };
    layout.caption = captionFrame(width, widthOf(HudLabel::caption), textScale);
    layout.captionAlpha = captionAlpha(state_.message, state_.captionStarted, frameAt_);
    const auto nearby = world().nearbyInteraction();
    if (!nearby) {
        layout.actionPrompt.reset();
        return;
    }
    // Placed with the camera as the update left it, so the prompt stays with its object in the
    // picture.
    const float2 s = camera_.screen(cellOf(*nearby));
    layout.actionPrompt =
        promptFrame(width, height, PellmoorViewport::pointAt(s), widthOf(HudLabel::actionPrompt), textScale);
}

}  // namespace pellmoor
