/*
 * Builds the texts of the labels over the picture and works out their frames and the caption's
 * fade. The functions keep no state: texts come from the minute and language, frames from the
 * view's size and the measured text width. Frames start at the bottom left, and fromTop converts
 * them for the window.
 */
#include "app/Hud.h"

#include <algorithm>
#include <cstdio>

#include "world/World.h"

namespace pellmoor {

namespace {
constexpr std::string_view separator = "  ·  ";
}  // namespace

// Its own inverse: in a view 600 high, a frame at y 24 and 42 high goes to 600 - 24 - 42 = 534,
// and back.
Frame fromTop(Frame frame, float viewHeight) {
    return {frame.x, viewHeight - frame.y - frame.height, frame.width, frame.height};
}

std::string clockText(int64_t minute) {
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(hourOfDay(minute)),
                  static_cast<long long>(minuteOfHour(minute)));
    return text;
}

std::string statusLine(int64_t minute, PellmoorLanguage language) {
    std::string line(word(InterfaceWord::year, language));
    line += ' ';
    line += std::to_string(yearAt(minute));
    line += separator;
    line += seasonName(language, seasonAt(minute));
    line += ' ';
    line += std::to_string(dayOfSeason(minute));
    line += separator;
    line += clockText(minute);
    return line;
}

std::string promptText(WorldInteraction object, const ShortcutLabels& labels,
                       PellmoorLanguage language, bool gateOpen) {
    return "[" + labels.interaction + "] " + std::string(title(object, language, gateOpen));
}

double captionDuration(PellmoorLine line) { return line == PellmoorLine::arrival ? 13 : 9; }

float captionAlpha(PellmoorLine line, double started, double now) {
    // The seconds left, capped at 1: an arrival line started at 100 ends at 113, so at 112.5 it is
    // half faded.
    return static_cast<float>(std::clamp(started + captionDuration(line) - now, 0.0, 1.0));
}

Frame hudFrame(float width, float height) {
    return {20, height - 38, std::max(width - 40, 0.0f), 20};
}

Frame captionFrame(float width, float contentWidth) {
    // The view's width has the last word, so in a narrow view the caption drops below its usual
    // least width of 280.
    const float cw = std::min(std::max(contentWidth + 30, 280.0f), std::max(width - 40, 0.0f));
    return {(width - cw) / 2, 24, cw, 42};
}

Frame promptFrame(float width, float height, float2 anchor, float contentWidth) {
    const float pw = std::min(contentWidth + 24, width - 16);
    const float half = pw / 2;
    const float centerX = std::max(std::min(anchor.x, width - half - 8), 8 + half);
    // The floor of 72 is applied last and wins in a low view; it clears the caption, which ends at
    // 24 + 42 = 66.
    const float y = std::max(std::min(height - anchor.y - 36, height - 65), 72.0f);
    return {centerX - half, y, pw, 22};
}

Frame previewHudFrame(float width) { return {22, 12, width - 44, 61}; }

MenuTitles menuTitles(PellmoorLanguage language) {
    auto w = [language](InterfaceWord which) { return std::string(word(which, language)); };
    return {
        .quit = w(InterfaceWord::quit),
        .language = w(InterfaceWord::language),
        .view = w(InterfaceWord::view),
        .fullScreen = w(InterfaceWord::fullScreen),
        .pixelPerfect = w(InterfaceWord::pixelPerfect),
        .help = w(InterfaceWord::help),
        .controls = w(InterfaceWord::controlsEntry),
    };
}

}  // namespace pellmoor
