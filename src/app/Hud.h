#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "text/Language.h"
#include "view/Camera.h"
#include "world/Interaction.h"

namespace pellmoor {

// A label's frame in view points, origin at the bottom left of the game view.
struct Frame {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Frame&, const Frame&) = default;
};

// The same frame measured from the top left, as the window toolkit places children.
Frame fromTop(Frame frame, float viewHeight);

// What the three labels say. `revision` grows with every rewrite so the window only touches
// its labels when something changed.
struct HudTexts {
    std::string hud;
    std::string caption;
    std::string actionPrompt;
    uint64_t revision = 0;
};

// Where the labels go this frame.
struct HudLayout {
    Frame hud;
    Frame caption;
    float captionAlpha = 1;
    // None while no object is in reach: the prompt is hidden.
    std::optional<Frame> actionPrompt;
    // How much larger than standard the labels' text is drawn, `hudTextScale`.
    float textScale = 1;
};

// The labels whose width follows their text.
enum class HudLabel { caption, actionPrompt };

// The status line's clock: "16:00".
std::string clockText(int64_t minute);
// "Year 1  ·  Autumn 5  ·  16:00".
std::string statusLine(int64_t minute, PellmoorLanguage language);
// "[E] Warm yourself".
std::string promptText(WorldInteraction object, const ShortcutLabels& labels,
                       PellmoorLanguage language, bool gateOpen);

// How long a caption stays: the arrival line 13 seconds, every later line 9.
double captionDuration(PellmoorLine line);
// Opaque until its last second, then fading out linearly.
float captionAlpha(PellmoorLine line, double started, double now);

// A handheld's screen is small and its pixels fine, so text of the standard size reads tiny
// there: full screen on one, the labels' text is drawn this much larger, so that its capital
// letters stand at least 12 pixels tall (13 in the status line's monospace).
inline constexpr float handheldTextScale = 1.35f;
// The largest screen, in points, that counts as a handheld's.
inline constexpr float handheldWidth = 1280, handheldHeight = 800;
// How much larger than standard the labels' text is in a window on a screen of that size:
// full screen on a handheld's, `handheldTextScale`; else (or on a larger screen) 1.
float hudTextScale(float screenWidth, float screenHeight, bool fullScreen);

// The frames below are laid out for text `textScale` times the standard size: margins, offsets
// and heights grow with it, as if the view were that much smaller and then magnified. Content
// widths are measured at the standard size.
Frame hudFrame(float width, float height, float textScale = 1);
Frame captionFrame(float width, float contentWidth, float textScale = 1);
// Under the object's ground point `anchor` (points from the top left), kept off the side
// edges, below the status line and above the caption band.
Frame promptFrame(float width, float height, float2 anchor, float contentWidth, float textScale = 1);
// How far below the view's top edge the short notice hangs, clear of the status line.
float noticeTop(float textScale);

// The block of text at the bottom of the two artist views.
Frame previewHudFrame(float width, float textScale = 1);
// A growth-study specimen's name `frame`, grown about its centre for text `textScale` times
// the standard size, so the name stays under its figure.
Frame specimenFrame(Frame frame, float textScale);
// The scale study's line above its keys.
inline constexpr std::string_view scaleStudyTitle = "Scale study  ·  27 px person  /  100 px pine  /  9 px hare";

// The menu entries that follow the language.
struct MenuTitles {
    std::string quit;
    std::string language;
    std::string view;
    std::string fullScreen;
    std::string pixelPerfect;
    std::string help;
    std::string controls;
};
MenuTitles menuTitles(PellmoorLanguage language);

}  // namespace pellmoor
