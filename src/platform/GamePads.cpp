/*
 * Turns SDL's queued joystick and controller events into the game's own PadEvents. poll pumps SDL,
 * takes events one at a time and hands each to translate, which opens or closes a pad, updates a
 * stick or maps a button. The list of open pads is the state they share: button and stick input is
 * passed on only while the pad's instance id is in that list. Added events carry a device index,
 * the other handled ones an instance id, and the two must not be mixed.
 */
#include "platform/GamePads.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace pellmoor {
namespace {

// A type not listed here, an unknown one included, counts as lettered, so an opened pad has a
// family in any case.
PadFamily familyOf(SDL_GameController* controller) {
    switch (SDL_GameControllerGetType(controller)) {
        case SDL_CONTROLLER_TYPE_PS3:
        case SDL_CONTROLLER_TYPE_PS4:
        case SDL_CONTROLLER_TYPE_PS5: return PadFamily::playStation;
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR: return PadFamily::nintendo;
        default: return PadFamily::lettered;
    }
}

// SDL names the face buttons after the Xbox layout; with the label hint off, A is the bottom one
// whatever is printed on it. Buttons without a case here, such as the guide button and the stick
// clicks, give nothing, and translate drops their events.
std::optional<PadButton> buttonOf(uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::south;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::east;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::west;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::north;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::back;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::leftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::rightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::right;
        default: return std::nullopt;
    }
}

// The raw range is lopsided, -32768 to 32767. Dividing by 32767 makes the top exactly 1, but
// -32768 comes out near -1.00003, which the max brings back to -1.
float axisValue(int16_t raw) { return std::max(static_cast<float>(raw) / 32767.0f, -1.0f); }

}  // namespace

GamePads::GamePads(std::ostream& log) : log_(log) {
    // The game keeps the terminal's Ctrl+C and the desktop's end signal for itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The buttons are read by place: "use" is the bottom face button on every pad, which is
    // the one printed B on a Nintendo pad.
    SDL_SetHintWithPriority(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0", SDL_HINT_OVERRIDE);
    // The hints above have to be set first: SDL decides about signal handlers while its event
    // layer starts, which this call brings about.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        log_ << "Pellmoor gamepads unavailable: " << SDL_GetError() << std::endl;
        return;
    }
    // Set only after a successful start: poll and the destructor do nothing without it, so a
    // failed start is never paired with a quit.
    started_ = true;
    checkPlayersMappings();
}

void GamePads::checkPlayersMappings() {
    // SDL reads the player's mappings quietly and drops what it cannot parse; reading them once
    // more line by line tells the player why their pad stays a plain joystick.
    const char* config = SDL_getenv("SDL_GAMECONTROLLERCONFIG");
    if (!config) return;
    std::string_view rest = config;
    while (!rest.empty()) {
        // The last line may have no newline; find then gives npos, which min cuts to the length of
        // the rest. For "a\nb", end is 1 and two characters go, leaving "b"; end is 1 again,
        // min(2, 1) removes that one, and the loop ends.
        const size_t end = std::min(rest.find('\n'), rest.size());
        std::string line(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        // A mapping SDL has already taken from the variable is merely updated and gives 0, so only
        // a negative result means it was refused.
        if (SDL_GameControllerAddMapping(line.c_str()) < 0) {
            log_ << "Pellmoor cannot use a gamepad mapping in SDL_GAMECONTROLLERCONFIG: " << SDL_GetError()
                 << std::endl;
            // The first refused line ends the check, which keeps the log to one message; the lines
            // after it are not tried.
            return;
        }
    }
}

GamePads::~GamePads() {
    if (!started_) return;
    // The controllers are closed while their subsystem is still running, since quitting it takes
    // away what the handles refer to.
    for (const Open& pad : open_) SDL_GameControllerClose(pad.controller);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

size_t GamePads::poll(std::span<PadEvent> out) {
    if (!started_) return 0;
    // No window loop runs SDL's events here, so without this call the queue would get no new pad
    // input.
    SDL_PumpEvents();
    size_t count = 0;
    SDL_Event event;
    // Joystick and controller events only: every other kind stays for whoever reads it.
    while (count < out.size() &&
           SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_FINGERDOWN - 1) == 1) {
        // An event that translates to nothing uses no slot, and the loop goes on to the next. When
        // the span is full, the remaining events stay in SDL's queue for the next call.
        if (auto pad = translate(event)) out[count++] = *pad;
    }
    return count;
}

std::optional<PadEvent> GamePads::translate(const SDL_Event& event) {
    switch (event.type) {
        // A pad that has a mapping raises this event too; nameIfUnmapped passes over it, and the
        // controller event opens it.
        case SDL_JOYDEVICEADDED: nameIfUnmapped(event.jdevice.which); return std::nullopt;
        case SDL_CONTROLLERDEVICEADDED: return opened(event.cdevice.which);
        case SDL_CONTROLLERDEVICEREMOVED: return closed(event.cdevice.which);
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const Open* pad = find(event.cbutton.which);
            const auto button = buttonOf(event.cbutton.button);
            // Input still queued for a pad that is already closed finds no entry and is dropped
            // here.
            if (!pad || !button) return std::nullopt;
            return PadEvent{.kind = event.type == SDL_CONTROLLERBUTTONDOWN ? PadEvent::Kind::pressed
                                                                           : PadEvent::Kind::released,
                            .pad = pad->id,
                            .family = pad->family,
                            .button = *button};
        }
        // SDL reports one axis at a time, so the pad remembers both: with x at 0.5, an event
        // taking y to -1 sends (0.5, -1). The right stick and the triggers are dropped, and no
        // dead zone is applied.
        case SDL_CONTROLLERAXISMOTION: {
            Open* pad = find(event.caxis.which);
            if (!pad) return std::nullopt;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                pad->stick.x = axisValue(event.caxis.value);
            } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                pad->stick.y = axisValue(event.caxis.value);
            } else {
                return std::nullopt;
            }
            return PadEvent{.kind = PadEvent::Kind::stick, .pad = pad->id, .family = pad->family,
                            .stick = pad->stick};
        }
        default: return std::nullopt;
    }
}

void GamePads::nameIfUnmapped(int deviceIndex) {
    // In a burst of plugging the index may already be gone or lead to another device: only
    // what is there now is judged, and each kind of joystick is named once a run.
    if (deviceIndex >= SDL_NumJoysticks() || SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(deviceIndex);
    // The bytes are copied into a std::array because SDL's GUID is a plain struct without an
    // equality operator, which the search needs.
    const std::array<uint8_t, 16> kind = std::to_array(guid.data);
    if (std::find(named_.begin(), named_.end(), kind) != named_.end()) return;
    named_.push_back(kind);
    const char* name = SDL_JoystickNameForIndex(deviceIndex);
    log_ << "Pellmoor ignores the joystick \"" << (name ? name : "unnamed")
         << "\": there is no gamepad mapping for it" << std::endl;
}

std::optional<PadEvent> GamePads::opened(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        log_ << "Pellmoor cannot open a gamepad: " << SDL_GetError() << std::endl;
        return std::nullopt;
    }
    // A device index shifts as other devices come and go; the instance id stays the same while the
    // pad is connected, and later events carry it.
    const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (find(id)) {
        // Already open: the second open only counted one more user.
        SDL_GameControllerClose(controller);
        return std::nullopt;
    }
    open_.push_back({controller, id, familyOf(controller), {}});
    return PadEvent{.kind = PadEvent::Kind::added, .pad = id, .family = open_.back().family};
}

std::optional<PadEvent> GamePads::closed(int32_t id) {
    auto pad = std::find_if(open_.begin(), open_.end(), [id](const Open& p) { return p.id == id; });
    if (pad == open_.end()) return std::nullopt;
    // Built before the erase, which destroys the entry the family is read from.
    const PadEvent removed{.kind = PadEvent::Kind::removed, .pad = id, .family = pad->family};
    SDL_GameControllerClose(pad->controller);
    open_.erase(pad);
    return removed;
}

// The pointer leads into the vector's own storage, so it holds only until a pad is added or
// removed; use it at once and don't keep it.
GamePads::Open* GamePads::find(int32_t id) {
    for (Open& pad : open_) {
        if (pad.id == id) return &pad;
    }
    return nullptr;
}

}  // namespace pellmoor
