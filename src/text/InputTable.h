#pragma once
// Every key the program reads, what it does, the Latin name the game shows when the layout
// cannot name it, and the pad button that does the same. The controller, the window and the
// key names all read this one table.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "text/PadLabels.h"

namespace pellmoor {

// Keys are read by physical position: Linux evdev codes, the same on every keyboard layout.
// The names are the keys of a US keyboard at that place.
namespace key {
inline constexpr uint16_t escape = 1, one = 2, two = 3, three = 4;
inline constexpr uint16_t w = 17, e = 18, t = 20;
inline constexpr uint16_t a = 30, s = 31, d = 32;
inline constexpr uint16_t leftShift = 42, n = 49, m = 50, rightShift = 54, space = 57, f12 = 88;
inline constexpr uint16_t up = 103, left = 105, right = 106, down = 108;
}  // namespace key

// What a key does in the valley. The walking ways are the screen's: up is W's way. The
// artist views read the arrows, digits and Space their own way; the window's own keys come
// last. Shift is no row: running reads it as a modifier, held with any walking key.
enum class KeyAction {
    walkUp, walkLeft, walkDown, walkRight, use, waitHour, waitDay,
    daylight, dusk, snow, playPause,
    mute, screenshot, leaveFullScreen,
};

struct InputBinding {
    uint16_t code;
    KeyAction action;
    // The name shown when the layout cannot say what the key types; empty for keys the game
    // never names.
    std::string_view fallbackLabel;
    // The pad button that does the same in the valley.
    std::optional<PadButton> pad;
};

inline constexpr auto inputTable = std::to_array<InputBinding>({
    {key::w, KeyAction::walkUp, "W", std::nullopt},
    {key::a, KeyAction::walkLeft, "A", std::nullopt},
    {key::s, KeyAction::walkDown, "S", std::nullopt},
    {key::d, KeyAction::walkRight, "D", std::nullopt},
    {key::up, KeyAction::walkUp, "", PadButton::up},
    {key::left, KeyAction::walkLeft, "", PadButton::left},
    {key::down, KeyAction::walkDown, "", PadButton::down},
    {key::right, KeyAction::walkRight, "", PadButton::right},
    {key::e, KeyAction::use, "E", PadButton::south},
    {key::t, KeyAction::waitHour, "T", PadButton::west},
    {key::n, KeyAction::waitDay, "N", PadButton::north},
    {key::one, KeyAction::daylight, "", std::nullopt},
    {key::two, KeyAction::dusk, "", std::nullopt},
    {key::three, KeyAction::snow, "", std::nullopt},
    {key::space, KeyAction::playPause, "", std::nullopt},
    {key::m, KeyAction::mute, "M", std::nullopt},
    {key::f12, KeyAction::screenshot, "", std::nullopt},
    {key::escape, KeyAction::leaveFullScreen, "", std::nullopt},
});

// A second row for a key or a pad button would never be read.
consteval bool eachKeyAndButtonOnce() {
    for (size_t i = 0; i < inputTable.size(); ++i) {
        for (size_t j = i + 1; j < inputTable.size(); ++j) {
            if (inputTable[i].code == inputTable[j].code) return false;
            if (inputTable[i].pad && inputTable[i].pad == inputTable[j].pad) return false;
        }
    }
    return true;
}
static_assert(eachKeyAndButtonOnce());

// The action of a key; none for keys the program does not read.
constexpr std::optional<KeyAction> keyAction(uint16_t code) {
    for (const InputBinding& binding : inputTable) {
        if (binding.code == code) return binding.action;
    }
    return std::nullopt;
}

// The key a pad button stands for; none for buttons that do no key's work.
constexpr std::optional<uint16_t> padKey(PadButton button) {
    for (const InputBinding& binding : inputTable) {
        if (binding.pad == button) return binding.code;
    }
    return std::nullopt;
}

// The action of a pad button in the valley.
constexpr std::optional<KeyAction> padAction(PadButton button) {
    const std::optional<uint16_t> code = padKey(button);
    return code ? keyAction(*code) : std::nullopt;
}

// The key the game names for an action; an action without one does not compile.
consteval const InputBinding& namedKey(KeyAction action) {
    for (const InputBinding& binding : inputTable) {
        if (binding.action == action && !binding.fallbackLabel.empty()) return binding;
    }
    throw "the action has no named key";
}

// The window acts on these keys itself; the others are the game's.
constexpr bool windowAction(KeyAction action) { return action >= KeyAction::mute; }

constexpr bool walking(KeyAction action) { return action <= KeyAction::walkRight; }

}  // namespace pellmoor
