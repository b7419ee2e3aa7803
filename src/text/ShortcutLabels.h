#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "text/Commands.h"

namespace pellmoor {

// The names of the letter and digit keys the game reads by place, as the current keyboard
// layout prints them: "ЦФІВ" rather than "WASD" on a Ukrainian layout. A default record holds
// the table's Latin names, used whenever no layout can be read.
struct ShortcutLabels {
    // The four walking keys in the order up, left, down, right.
    std::string movement = std::string(row(Command::walkUp).keys[0].name) +
                           std::string(row(Command::walkLeft).keys[0].name) +
                           std::string(row(Command::walkDown).keys[0].name) +
                           std::string(row(Command::walkRight).keys[0].name);
    std::string interaction{row(Command::use).keys[0].name};
    std::string waitHour{row(Command::waitHour).keys[0].name};
    std::string waitDay{row(Command::waitDay).keys[0].name};
    // The mute key, read by place like the others ("Ь" on a Ukrainian layout).
    std::string mute{row(Command::mute).keys[0].name};
    // The artist views' lights.
    std::string daylight{row(Command::daylight).keys[0].name};
    std::string dusk{row(Command::dusk).keys[0].name};
    std::string snow{row(Command::snow).keys[0].name};

    static ShortcutLabels fallback() { return {}; }

    // The name the sheets show for the command's first key, Ctrl aside: as the layout prints
    // it when the table says so, else the table's own name. The walking keys are named
    // together, as `movement`.
    std::string_view key(Command command) const;

    // The text a physical key (Linux evdev code) types with no modifiers, already
    // upper-cased, or nothing when the layout cannot say.
    using KeyText = std::function<std::optional<std::string>(uint32_t evdevCode)>;
    // Builds the record key by key; a key without text keeps its own Latin name, so the
    // walking keys may mix translated and fallback letters.
    static ShortcutLabels fromKeyTexts(const KeyText& keyText);

    friend bool operator==(const ShortcutLabels&, const ShortcutLabels&) = default;
};

}  // namespace pellmoor
