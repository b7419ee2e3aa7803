// The window's own keys and the pointer's hand over what a click would use.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/WindowComforts.h"
#include "support/Speaking.h"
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

TEST(WindowKeys, TheGameKeepsItsOwnKeysAndPassesTheRestOn) {
    const struct {
        uint16_t code;
        bool game;
    } cases[] = {
        {key::w, true},      {key::a, true},     {key::s, true},      {key::d, true},
        {key::up, true},     {key::down, true},  {key::left, true},   {key::right, true},
        {key::e, true},      {key::t, true},     {key::n, true},      {key::one, true},
        {key::two, true},    {key::three, true}, {key::space, true},  {key::escape, false},
        {key::m, false},     {key::f12, false},  {key::leftShift, false}, {key::rightShift, false},
        {15, false},  // Tab moves the focus as usual
    };
    for (const auto& c : cases) EXPECT_EQ(gameKey(c.code), c.game) << c.code;
}

TEST(ControlsSheet, KeepsItsFourLinesWordForWordAndAddsTheNewKeysAfter) {
    const ShortcutLabels ukrainian{.movement = "ЦФІВ", .interaction = "У", .waitHour = "Е",
                                   .waitDay = "Т", .mute = "Ь"};
    for (PellmoorLanguage language : allLanguages) {
        for (const ShortcutLabels& labels : {ShortcutLabels::fallback(), ukrainian}) {
            Game game(false, false, [] { return 0.0; }, speaking(language), labels);
            const std::string own = controls(language, labels);
            const std::string sheet = game.controlsSheet();
            ASSERT_EQ(sheet.substr(0, own.size()), own);
            EXPECT_EQ(sheet.substr(own.size()), "\n" + extraControls(language, labels));
        }
    }
    const struct {
        PellmoorLanguage language;
        ShortcutLabels labels;
        std::string_view lines;
    } cases[] = {
        {PellmoorLanguage::english, ShortcutLabels::fallback(),
         "F11  Full screen\nCtrl+Q  Quit\nM  Mute\nF12  Screenshot\nEsc  Leave full screen"},
        {PellmoorLanguage::english, ukrainian,
         "F11  Full screen\nCtrl+Q  Quit\nЬ  Mute\nF12  Screenshot\nEsc  Leave full screen"},
        {PellmoorLanguage::ukrainian, ukrainian,
         "F11  Повноекранний режим\nCtrl+Q  Вийти\nЬ  Вимкнути звук\nF12  Знімок екрана\n"
         "Esc  Вийти з повноекранного режиму"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(extraControls(c.language, c.labels), c.lines) << c.labels.mute;
    }
}

// A game that starts muted says so, naming the mute key as the layout prints it; the artist
// views have no sound to speak of.
TEST(StartNotice, OnlyAMutedValleySaysTheSoundIsOff) {
    const ShortcutLabels ukrainian{.movement = "ЦФІВ", .interaction = "У", .waitHour = "Е",
                                   .waitDay = "Т", .mute = "Ь"};
    const struct {
        bool preview, muted;
        PellmoorLanguage language;
        ShortcutLabels labels;
        std::optional<std::string> notice;
    } cases[] = {
        {false, true, PellmoorLanguage::english, ShortcutLabels::fallback(), "Sound is off (M)"},
        {false, true, PellmoorLanguage::english, ukrainian, "Sound is off (Ь)"},
        {false, true, PellmoorLanguage::ukrainian, ukrainian, "Звук вимкнено (Ь)"},
        {false, false, PellmoorLanguage::english, ShortcutLabels::fallback(), std::nullopt},
        {true, true, PellmoorLanguage::english, ShortcutLabels::fallback(), std::nullopt},
    };
    for (const auto& c : cases) {
        Game game(c.preview, false, [] { return 0.0; }, speaking(c.language), c.labels);
        game.preferences.setMuted(c.muted);
        EXPECT_EQ(game.startNotice(), c.notice) << c.preview << c.muted << c.labels.mute;
    }
}

// Every F11 press counts, however far behind the window system's confirmations are.
TEST(FullScreenRequests, TogglesFromTheStateAskedForLast) {
    FullScreenRequests requests;
    // Fifteen presses, confirmations trailing two presses behind.
    std::vector<bool> asked;
    for (int press = 0; press < 15; ++press) {
        asked.push_back(requests.toggle());
        if (press >= 2) requests.shown(asked[asked.size() - 3]);
    }
    for (size_t i = 0; i < asked.size(); ++i) EXPECT_EQ(asked[i], i % 2 == 0) << i;
    // The late confirmations of the last two presses, however late, change nothing.
    requests.shown(asked[13]);
    requests.shown(asked[14]);
    EXPECT_TRUE(requests.asked());
    EXPECT_FALSE(requests.toggle());
}

TEST(FullScreenRequests, EscLeavesAndAChangeFromOutsideIsTakenOverOnceShown) {
    FullScreenRequests requests;
    EXPECT_TRUE(requests.toggle());
    requests.leave();
    EXPECT_FALSE(requests.asked());
    requests.shown(true);  // the first request's late confirmation
    EXPECT_FALSE(requests.asked());
    requests.shown(false);
    EXPECT_TRUE(requests.toggle());
    requests.shown(true);
    // The window manager takes the window out of full screen on its own.
    requests.shown(false);
    EXPECT_FALSE(requests.asked());
    EXPECT_TRUE(requests.toggle()) << "the next F11 must go back to full screen";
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
        return Game(preview, false, [&seconds] { return seconds; }, speaking(PellmoorLanguage::english),
                    ShortcutLabels::fallback());
    };
    const PellmoorViewport viewport = PellmoorViewport::standard();
    int hands = 0;
    for (WorldInteraction object : allInteractions) {
        Game game = make();
        const float2 point = game.valley()->camera().screen(cellOf(object));
        const auto hand = game.pointsAtObject(point, viewport);
        ASSERT_TRUE(hand.has_value());
        hands += *hand;
        const PellmoorLine before = game.valley()->state().message;
        game.mouse(point, viewport, 1, MousePhase::leftDown);
        const bool clickAnswered = game.valley()->state().message != before || game.valley()->approachTarget() == object;
        EXPECT_EQ(*hand, clickAnswered) << static_cast<int>(object);
    }
    // The hearth beside the start and the stone gate in sight at least.
    EXPECT_GE(hands, 2);

    Game game = make();
    const float2 ground = game.valley()->camera().screen(Cell{4, 8});
    EXPECT_EQ(game.pointsAtObject(ground, viewport), false);
    EXPECT_EQ(game.pointsAtObject({-5000, -5000}, viewport), false);
    // While a drag steers, the cursor is left as it is.
    game.mouse(ground, viewport, 1, MousePhase::leftDown);
    EXPECT_EQ(game.pointsAtObject(game.valley()->camera().screen(cellOf(WorldInteraction::hearth)), viewport),
              std::nullopt);
    game.mouse(ground, viewport, 1, MousePhase::leftUp);
    EXPECT_EQ(game.pointsAtObject(game.valley()->camera().screen(cellOf(WorldInteraction::hearth)), viewport), true);

    Game preview = make(true);
    EXPECT_EQ(preview.pointsAtObject(game.valley()->camera().screen(cellOf(WorldInteraction::hearth)), viewport),
              false);
}

}  // namespace
}  // namespace pellmoor
