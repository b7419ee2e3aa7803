/*
 * Composes the text of the labels over the picture and works out their frames and fading. The
 * functions keep no state; each result follows from the arguments. Most frames are laid out by
 * dividing the view's size by textScale, placing the label at standard size and magnifying the
 * result, so textScale must not be zero. Frames have y running upwards from the bottom, and
 * fromTop() flips them for the toolkit.
 */
#include "app/Hud.h"

#include <algorithm>
#include <cstdio>

#include "world/World.h"

namespace pellmoor {

namespace {
constexpr std::string_view separator = "  ·  ";

Frame magnified(Frame frame, float scale) {
    return {frame.x * scale, frame.y * scale, frame.width * scale, frame.height * scale};
}
}  // namespace

// The height is subtracted too because y changes from the bottom edge to the top one: in a view
// 612 high, y 574 and height 20 give 18.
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

// The alpha is the seconds left, clamped to 0 and 1: 12.4 seconds into the arrival line's 13 it is
// 0.6.
float captionAlpha(PellmoorLine line, double started, double now) {
    return static_cast<float>(std::clamp(started + captionDuration(line) - now, 0.0, 1.0));
}

// Both limits are inclusive and not interchangeable: 1280 by 800 counts as a handheld, 800 by 1280
// does not.
float hudTextScale(float screenWidth, float screenHeight, bool fullScreen) {
    const bool handheld = screenWidth <= handheldWidth && screenHeight <= handheldHeight;
    return fullScreen && handheld ? handheldTextScale : 1.0f;
}

Frame hudFrame(float width, float height, float textScale) {
    const float w = width / textScale, h = height / textScale;
    return magnified({20, h - 38, std::max(w - 40, 0.0f), 20}, textScale);
}

Frame captionFrame(float width, float contentWidth, float textScale) {
    const float w = width / textScale;
    // The view's width has the last word over the 280 minimum: content of 200 asks for 280, but
    // gets 260 in a view 300 wide.
    const float cw = std::min(std::max(contentWidth + 30, 280.0f), std::max(w - 40, 0.0f));
    return magnified({(w - cw) / 2, 24, cw, 42}, textScale);
}

Frame promptFrame(float width, float height, float2 anchor, float contentWidth, float textScale) {
    const float w = width / textScale, h = height / textScale;
    const float2 a = anchor * (1 / textScale);
    // Leaves 8 free on each side, so the two limits on centerX below cannot cross.
    const float pw = std::min(contentWidth + 24, w - 16);
    const float half = pw / 2;
    const float centerX = std::max(std::min(a.x, w - half - 8), 8 + half);
    // The anchor is measured from the top, hence h - a.y. The upper limit keeps the prompt 5 below
    // the status line, and 72 keeps it 6 above the caption, which ends at 66; in a very low view
    // the 72 wins.
    const float y = std::max(std::min(h - a.y - 36, h - 65), 72.0f);
    return magnified({centerX - half, y, pw, 22}, textScale);
}

// The status line ends 38 below the top edge, which leaves 10 between them.
float noticeTop(float textScale) { return 48 * textScale; }

Frame previewHudFrame(float width, float textScale) {
    return magnified({22, 12, width / textScale - 44, 61}, textScale);
}

// Growth is split evenly between opposite sides instead of using magnified(), which would shift
// the centre: x 127 and width 190 become 93.75 and 256.5 at 1.35, both centred on 222.
Frame specimenFrame(Frame frame, float textScale) {
    const float width = frame.width * textScale, height = frame.height * textScale;
    return {frame.x - (width - frame.width) / 2, frame.y - (height - frame.height) / 2, width, height};
}

// The initialisers must follow the order in which MenuTitles declares its fields, or this does not
// compile.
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
