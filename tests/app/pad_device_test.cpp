// A virtual pad plugged into SDL, read by the game's adapter and played with, in-process.
#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include "app/Game.h"
#include "platform/GamePads.h"
#include "support/PadDrain.h"
#include "support/VirtualPad.h"

namespace pellmoor {
namespace {

struct PlayedPad : testing::Test {
    double seconds = 1000.0;
    std::ostringstream log;
    GamePads pads{log};
    Game game{GameView::valley, [this] { return seconds; }, Preferences(),
              ShortcutLabels::fallback()};

    // One frame as the window runs it: the pads' events, then the game's frame.
    void frame() {
        drainPads(pads, [this](const PadEvent& event) { game.pad(event); });
        seconds += 1.0 / 60;
        game.update(1080, 612);
    }
};

TEST_F(PlayedPad, APlayStationPadWalksUsesTheHearthAndStopsWhenUnplugged) {
    ASSERT_TRUE(pads.started()) << log.str();
    VirtualPad pad(0x054c, 0x09cc);
    frame();
    game.updateHUD();
    EXPECT_EQ(game.texts().actionPrompt, "[E] Warm yourself") << "plugging in is no use yet";

    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    frame();
    EXPECT_EQ(game.valley()->state().message, PellmoorLine::hearthWarmth);
    EXPECT_EQ(game.texts().actionPrompt, "[✕] Warm yourself");
    pad.button(SDL_CONTROLLER_BUTTON_A, false);

    // Down the screen, running.
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    pad.button(SDL_CONTROLLER_BUTTON_B, true);
    const float2 start = game.valley()->world().position;
    for (int i = 0; i < 10; ++i) frame();
    const float2 moved = game.valley()->world().position - start;
    EXPECT_GT(moved.x + moved.y, 0);
    EXPECT_TRUE(game.valley()->sprinting());

    pad.unplug();
    frame();
    const float2 stopped = game.valley()->world().position;
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(game.valley()->world().position, stopped);
    EXPECT_FALSE(game.valley()->sprinting());
    EXPECT_EQ(log.str(), "");
}

}  // namespace
}  // namespace pellmoor
