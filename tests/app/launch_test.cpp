/*
 * Checks how command-line arguments choose the view, the smoke test and full screen, and which
 * window title goes with the view. Each row is run through launchMode, and the resulting view
 * through windowTitle. The rows show that a flag counts only when spelled exactly, that unknown
 * arguments are passed over, and that the scale study wins over the art preview in either order.
 */
#include "app/Launch.h"

#include <gtest/gtest.h>

#include <vector>

namespace pellmoor {
namespace {

constexpr GameView valley = GameView::valley, art = GameView::artPreview, scale = GameView::scaleStudy;

// fullScreen comes last with a default, so rows that leave it out expect a window.
struct LaunchCase {
    std::vector<std::string_view> arguments;
    GameView view;
    bool smoke;
    std::string_view title;
    bool fullScreen = false;
};

TEST(Launch, FlagsAreWholeArgumentsInAnyPosition) {
    const LaunchCase cases[] = {
        {{}, valley, false, "Pellmoor"},
        {{"--art-preview"}, art, false, "Pellmoor — Art Preview"},
        {{"--scale-preview"}, scale, false, "Pellmoor — Scale Study"},
        {{"--art-preview", "--scale-preview"}, scale, false, "Pellmoor — Scale Study"},
        {{"--scale-preview", "x", "--art-preview"}, scale, false, "Pellmoor — Scale Study"},
        {{"foo", "--smoke-test"}, valley, true, "Pellmoor"},
        {{"--smoke-test", "--art-preview"}, art, true, "Pellmoor — Art Preview"},
        {{"--art-preview=1", "--Art-Preview", "-art-preview", "--art-previews"}, valley, false, "Pellmoor"},
        {{"--scale-preview ", "--SMOKE-TEST", " --smoke-test"}, valley, false, "Pellmoor"},
        {{"--fullscreen"}, valley, false, "Pellmoor", true},
        {{"--scale-preview", "--fullscreen"}, scale, false, "Pellmoor — Scale Study", true},
        {{"--full-screen", "--fullscreen=1", "-fullscreen"}, valley, false, "Pellmoor", false},
    };
    for (const LaunchCase& c : cases) {
        const LaunchMode mode = launchMode(c.arguments);
        // The failure label is the first argument alone. front() on an empty vector is undefined,
        // hence the check.
        const std::string joined = c.arguments.empty() ? "" : std::string(c.arguments.front());
        EXPECT_EQ(mode.view, c.view) << joined;
        EXPECT_EQ(mode.smokeTest, c.smoke) << joined;
        EXPECT_EQ(mode.fullScreen, c.fullScreen) << joined;
        EXPECT_EQ(windowTitle(mode.view), c.title) << joined;
    }
}

}  // namespace
}  // namespace pellmoor
