#include "text/ShortcutLabels.h"

namespace pellmoor {
namespace {

std::string label(const ShortcutLabels::KeyText& keyText, const InputBinding& key) {
    std::optional<std::string> text = keyText(key.code);
    if (!text || text->empty()) return std::string(key.fallbackLabel);
    return std::move(*text);
}

}  // namespace

ShortcutLabels ShortcutLabels::fromKeyTexts(const KeyText& keyText) {
    return {
        .movement = label(keyText, namedKey(KeyAction::walkUp)) +
                    label(keyText, namedKey(KeyAction::walkLeft)) +
                    label(keyText, namedKey(KeyAction::walkDown)) +
                    label(keyText, namedKey(KeyAction::walkRight)),
        .interaction = label(keyText, namedKey(KeyAction::use)),
        .waitHour = label(keyText, namedKey(KeyAction::waitHour)),
        .waitDay = label(keyText, namedKey(KeyAction::waitDay)),
        .mute = label(keyText, namedKey(KeyAction::mute)),
    };
}

}  // namespace pellmoor
