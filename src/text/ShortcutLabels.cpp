#include "text/ShortcutLabels.h"

namespace pellmoor {
namespace {

// Physical positions of the US keys W, A, S, D, E, T, N and M as evdev codes.
constexpr uint32_t keyW = 17, keyA = 30, keyS = 31, keyD = 32, keyE = 18, keyT = 20, keyN = 49,
                   keyM = 50;

std::string label(const ShortcutLabels::KeyText& keyText, uint32_t code, const char* fallback) {
    std::optional<std::string> text = keyText(code);
    if (!text || text->empty()) return fallback;
    return std::move(*text);
}

}  // namespace

ShortcutLabels ShortcutLabels::fromKeyTexts(const KeyText& keyText) {
    return {
        .movement = label(keyText, keyW, "W") + label(keyText, keyA, "A") +
                    label(keyText, keyS, "S") + label(keyText, keyD, "D"),
        .interaction = label(keyText, keyE, "E"),
        .waitHour = label(keyText, keyT, "T"),
        .waitDay = label(keyText, keyN, "N"),
        .mute = label(keyText, keyM, "M"),
    };
}

}  // namespace pellmoor
