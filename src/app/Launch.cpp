/*
 * Turns the launch arguments into a mode and a view into its window title; both are plain lookups
 * that keep nothing between calls.
 */
#include "app/Launch.h"

#include <algorithm>

namespace pellmoor {

LaunchMode launchMode(std::span<const std::string_view> arguments) {
    auto given = [&](std::string_view flag) {
        return std::find(arguments.begin(), arguments.end(), flag) != arguments.end();
    };
    return {.view = askedView(given("--art-preview"), given("--scale-preview")), .smokeTest = given("--smoke-test"),
            .fullScreen = given("--fullscreen")};
}

std::string_view windowTitle(GameView view) {
    switch (view) {
        case GameView::scaleStudy: return "Pellmoor — Scale Study";
        case GameView::artPreview: return "Pellmoor — Art Preview";
        case GameView::valley: break;
    }
    // The valley breaks out of the switch to get here, so it shares the plain title with any value
    // outside the enum.
    return "Pellmoor";
}

}  // namespace pellmoor
