#pragma once
// Key names of a keyboard layout, read through xkbcommon.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <xkbcommon/xkbcommon.h>

#include "text/ShortcutLabels.h"

namespace pellmoor {

// The X server, xkbcommon and the toolkit number keys as evdev code + 8.
inline constexpr uint32_t evdevOffset = 8;
constexpr uint16_t evdevCode(uint32_t hardwareKeycode) {
    return static_cast<uint16_t>(hardwareKeycode - evdevOffset);
}

// A keymap compiled on its own, without a display: what the self-check needs to read a
// named layout such as "us", "ua(winkeys)" or "ua(macOS)".
class Keymap {
public:
    // Compiles the layout "name" or "name(variant)"; none when it does not compile.
    static std::optional<Keymap> fromLayoutName(std::string_view name);

    xkb_keymap* get() const { return keymap_.get(); }

private:
    struct Release {
        void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
    };
    explicit Keymap(xkb_keymap* keymap) : keymap_(keymap) {}
    std::unique_ptr<xkb_keymap, Release> keymap_;
};

// A key name as shown to the player: the text upper-cased with full Unicode rules;
// ill-formed UTF-8 becomes the replacement character.
std::string upperCased(std::string_view text);

// The label of a keysym (also a GDK keyval): the upper-cased text it types, or nothing when
// it types no text.
std::optional<std::string> keysymLabel(uint32_t keysym);

// The label of a physical key (evdev code) on one layout of a keymap: the text it types with
// no modifiers (level 0), upper-cased; nothing when the key types no text there.
std::optional<std::string> keyLabel(xkb_keymap* keymap, xkb_layout_index_t layout,
                                    uint32_t evdevCode);

// The key names of one layout of a keymap, with the Latin fallback per key.
ShortcutLabels forInputSource(xkb_keymap* keymap, xkb_layout_index_t layout);
// The key names of a named layout; the fallback record when it does not compile.
ShortcutLabels forLayoutName(std::string_view name);

}  // namespace pellmoor
