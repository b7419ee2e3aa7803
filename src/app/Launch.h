#pragma once
#include <array>
#include <span>
#include <string_view>

#include "app/Hud.h"
#include "text/Commands.h"

namespace pellmoor {

// How the program was asked to run. Flags are whole arguments, in any position; anything
// else on the command line is ignored.
struct LaunchMode {
    GameView view = GameView::valley;
    bool smokeTest = false;
    // The window opens full screen, as handheld launchers ask.
    bool fullScreen = false;
};
LaunchMode launchMode(std::span<const std::string_view> arguments);

std::string_view windowTitle(GameView view);

// The game view's size in logical pixels, and the smallest it may become in the world.
inline constexpr float viewWidth = 1080, viewHeight = 612;
inline constexpr float minimumViewWidth = 720, minimumViewHeight = 420;

// The names under the three specimens of the growth study (frames from the bottom left).
struct SpecimenLabel {
    std::string_view text;
    Frame frame;
};
inline constexpr std::array<SpecimenLabel, 3> specimenLabels{{
    {"Scots pine", {127, 222, 190, 20}},
    {"Norway spruce", {445, 222, 190, 20}},
    {"Hare", {763, 222, 190, 20}},
}};

}  // namespace pellmoor
