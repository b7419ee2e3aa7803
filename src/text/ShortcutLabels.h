#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "text/InputTable.h"

namespace pellmoor {

// The names of the keys the game reads by position, as the current keyboard layout prints
// them: "ЦФІВ" rather than "WASD" on a Ukrainian layout. A default record holds the Latin
// fallback names used whenever no layout can be read.
struct ShortcutLabels {
    // The four walking keys in the order up, left, down, right.
    std::string movement = std::string(namedKey(KeyAction::walkUp).fallbackLabel) +
                           std::string(namedKey(KeyAction::walkLeft).fallbackLabel) +
                           std::string(namedKey(KeyAction::walkDown).fallbackLabel) +
                           std::string(namedKey(KeyAction::walkRight).fallbackLabel);
    std::string interaction{namedKey(KeyAction::use).fallbackLabel};
    std::string waitHour{namedKey(KeyAction::waitHour).fallbackLabel};
    std::string waitDay{namedKey(KeyAction::waitDay).fallbackLabel};
    // The mute key, read by place like the others ("Ь" on a Ukrainian layout).
    std::string mute{namedKey(KeyAction::mute).fallbackLabel};

    static ShortcutLabels fallback() { return {}; }

    // The text a physical key (Linux evdev code) types with no modifiers, already
    // upper-cased, or nothing when the layout cannot say.
    using KeyText = std::function<std::optional<std::string>(uint32_t evdevCode)>;
    // Builds the record key by key; a key without text keeps its own Latin letter, so the
    // walking keys may mix translated and fallback letters.
    static ShortcutLabels fromKeyTexts(const KeyText& keyText);

    friend bool operator==(const ShortcutLabels&, const ShortcutLabels&) = default;
};

}  // namespace pellmoor
