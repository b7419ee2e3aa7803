// The window's own keys and the pointer's hand over what a click would use.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "app/WindowComforts.h"
#include "text/ComfortTexts.h"
#include "world/World.h"

namespace pellmoor {
namespace {

TEST(WindowKeys, EscOnlyLeavesFullScreenAndMuteNeedsTheValley) {
    const struct {
        uint16_t code;
        bool fullScreen, artPreview;
        WindowCommand command;
    } cases[] = {
        {key::escape, true, false, WindowCommand::leaveFullScreen},
        {key::escape, false, false, WindowCommand::none},
        {key::escape, false, true, WindowCommand::none},
        {key::f12, false, false, WindowCommand::screenshot},
        {key::f12, true, false, WindowCommand::screenshot},
        {key::f12, false, true, WindowCommand::screenshot},
        {key::m, false, false, WindowCommand::toggleMute},
        {key::m, true, false, WindowCommand::toggleMute},
        {key::m, false, true, WindowCommand::none},
        {key::e, true, false, WindowCommand::none},
        {key::n, false, false, WindowCommand::none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(windowCommand(c.code, c.fullScreen, c.artPreview), c.command)
            << c.code << " full screen " << c.fullScreen << " preview " << c.artPreview;
    }
}

TEST(ControlsSheet, KeepsItsFourLinesWordForWordAndAddsTheNewKeysAfter) {
    for (PellmoorLanguage language : allLanguages) {
        Game game(false, false, [] { return 0.0; }, language, ShortcutLabels::fallback());
        const std::string own = controls(language, ShortcutLabels::fallback());
        const std::string sheet = game.controlsSheet();
        ASSERT_EQ(sheet.substr(0, own.size()), own);
        EXPECT_EQ(sheet.substr(own.size()), "\n" + std::string(extraControls(language)));
    }
    EXPECT_EQ(extraControls(PellmoorLanguage::english), "M  Mute\nF12  Screenshot\nEsc  Leave full screen");
}

TEST(ViewMenu, NamesTheFigureBehindTreesEntryInEachLanguage) {
    const struct {
        PellmoorLanguage language;
        std::string_view title;
    } cases[] = {
        {PellmoorLanguage::english, "Show Figure Behind Trees"},
        {PellmoorLanguage::ukrainian, "Показувати постать за деревами"},
    };
    for (const auto& c : cases) EXPECT_EQ(figureSilhouetteTitle(c.language), c.title);
}

// The hand shows exactly where a press would use an object or start walking up to it.
TEST(PointerFeedback, HandOverWhatAClickWouldUseOrWalkUpTo) {
    double seconds = 1000;
    auto make = [&seconds](bool preview = false) {
        return Game(preview, false, [&seconds] { return seconds; }, PellmoorLanguage::english,
                    ShortcutLabels::fallback());
    };
    const PellmoorViewport viewport = PellmoorViewport::standard();
    int hands = 0;
    for (WorldInteraction object : allInteractions) {
        Game game = make();
        const float2 point = game.camera.screen(cellOf(object));
        const auto hand = game.pointsAtObject(point, viewport);
        ASSERT_TRUE(hand.has_value());
        hands += *hand;
        const PellmoorLine before = game.state.message;
        game.mouse(point, viewport, 1, MousePhase::leftDown);
        const bool clickAnswered = game.state.message != before || game.approachTarget == object;
        EXPECT_EQ(*hand, clickAnswered) << static_cast<int>(object);
    }
    // The hearth beside the start and the stone gate in sight at least.
    EXPECT_GE(hands, 2);

    Game game = make();
    const float2 ground = game.camera.screen(Cell{4, 8});
    EXPECT_EQ(game.pointsAtObject(ground, viewport), false);
    EXPECT_EQ(game.pointsAtObject({-5000, -5000}, viewport), false);
    // While a drag steers, the cursor is left as it is.
    game.mouse(ground, viewport, 1, MousePhase::leftDown);
    EXPECT_EQ(game.pointsAtObject(game.camera.screen(cellOf(WorldInteraction::hearth)), viewport),
              std::nullopt);
    game.mouse(ground, viewport, 1, MousePhase::leftUp);
    EXPECT_EQ(game.pointsAtObject(game.camera.screen(cellOf(WorldInteraction::hearth)), viewport), true);

    Game preview = make(true);
    EXPECT_EQ(preview.pointsAtObject(preview.camera.screen(cellOf(WorldInteraction::hearth)), viewport),
              false);
}

}  // namespace
}  // namespace pellmoor
