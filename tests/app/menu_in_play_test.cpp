// The menu over the picture as the game holds it: opened by Start or, in full screen, F10;
// while it is open the valley hears nothing and its clock runs on; pads and keys drive it
// together, and a click chooses an entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <linux/input-event-codes.h>

#include "app/Game.h"
#include "support/GameOnClock.h"
#include "support/PadEvents.h"
#include "support/Ground.h"

namespace pellmoor {
namespace {

using enum MenuEntry;
using namespace padevents;

KeyEvent down(uint16_t code, bool repeat = false) { return {.code = code, .down = true, .repeat = repeat}; }

size_t indexOf(const Game& game, MenuEntry entry) {
    const auto entries = game.menu().entries();
    return static_cast<size_t>(std::find(entries.begin(), entries.end(), entry) - entries.begin());
}

struct MenuInPlay : GameOnClock {
    // Presses and lets go of a pad's button.
    WindowCommand tap(Game& game, PadButton button, int32_t pad = firstPad) {
        const WindowCommand command = game.pad(press(button, PadFamily::lettered, pad));
        game.pad(release(button, pad));
        return command;
    }
};

TEST_F(MenuInPlay, WhileItIsOpenNothingReachesTheValleyAndItsClockRunsOn) {
    Game game = onOpenGround();
    // Walking by key and stick at once, then the menu opens.
    game.press(down(KEY_D), false, false);
    game.pad(stick(0, 1));
    walk(game, 20);
    const float2 walked = game.valley()->world().position;
    ASSERT_NE(walked, centre(openGround(3)));
    tap(game, PadButton::start);
    ASSERT_TRUE(game.menu().open());

    const int64_t minute = game.valley()->world().minute;
    walk(game, 60 * 3);
    EXPECT_EQ(game.valley()->world().position, walked) << "the held key or the stick walked under the menu";
    EXPECT_EQ(game.valley()->world().minute, minute + 3) << "the clock stopped under the menu";

    // The game's keys, pads and pointer do nothing in the valley.
    EXPECT_EQ(game.press(down(KEY_T), false, false), WindowCommand::none);
    EXPECT_EQ(game.press(down(KEY_W), false, false), WindowCommand::none);
    EXPECT_EQ(tap(game, PadButton::west), WindowCommand::none);
    EXPECT_EQ(tap(game, PadButton::north), WindowCommand::none);
    game.pad(stick(1, 0));
    const PellmoorViewport viewport = PellmoorViewport::standard();
    const float2 there = game.valley()->camera().screen(Cell(walked + float2{2, 0}));
    game.mouse(there, viewport, 1, MousePhase::leftDown);
    game.mouse(there, viewport, 1, MousePhase::leftUp);
    EXPECT_EQ(game.pointsAtObject(there, viewport), std::nullopt);
    walk(game, 60);
    EXPECT_EQ(game.valley()->world().position, walked);
    EXPECT_EQ(game.valley()->world().minute, minute + 4);
    EXPECT_TRUE(game.valley()->route().empty());

    // Closed again, nothing held before it walks on by itself; a new press walks.
    tap(game, PadButton::start);
    ASSERT_FALSE(game.menu().open());
    walk(game, 20);
    EXPECT_EQ(game.valley()->world().position, walked);
    game.input({.code = KEY_D, .down = false});
    game.press(down(KEY_D), false, false);
    walk(game, 20);
    EXPECT_NE(game.valley()->world().position, walked);
}

// Keys while it is open: the arrows, Enter and Esc drive it; F10 in full screen closes it as
// it opened it, and Ctrl+Q still quits. The window's other keys wait until it is closed.
TEST_F(MenuInPlay, TheKeysDriveItAndOnlyF10AndCtrlQReachTheWindow) {
    const struct {
        const char* what;
        KeyEvent key;
        bool control, fullScreen;
        WindowCommand command;
        bool open;
        size_t cursor;
    } cases[] = {
        {"down", down(KEY_DOWN), false, false, WindowCommand::none, true, 1},
        {"held down moves on", down(KEY_DOWN, true), false, false, WindowCommand::none, true, 1},
        {"up wraps to quit", down(KEY_UP), false, false, WindowCommand::none, true, indexOf(make(), quit)},
        {"enter on resume", down(KEY_ENTER), false, false, WindowCommand::none, false, 0},
        {"a held enter counts once", down(KEY_ENTER, true), false, false, WindowCommand::none, true, 0},
        {"esc closes", down(KEY_ESC), false, true, WindowCommand::none, false, 0},
        {"f10 in full screen", down(KEY_F10), false, true, WindowCommand::toggleMenu, true, 0},
        {"f10 in a window is the menu bar's", down(KEY_F10), false, false, WindowCommand::none, true, 0},
        {"ctrl+q", down(KEY_Q), true, false, WindowCommand::quit, true, 0},
        {"f11 waits", down(KEY_F11), false, false, WindowCommand::none, true, 0},
        {"m waits", down(KEY_M), false, false, WindowCommand::none, true, 0},
        {"f12 waits", down(KEY_F12), false, false, WindowCommand::none, true, 0},
    };
    for (const auto& c : cases) {
        Game game = make();
        game.toggleMenu();
        EXPECT_EQ(game.press(c.key, c.control, c.fullScreen), c.command) << c.what;
        EXPECT_EQ(game.menu().open(), c.open) << c.what;
        if (c.open) {
            EXPECT_EQ(game.menu().cursor(), c.cursor) << c.what;
        }
        EXPECT_FALSE(game.choices().sound.muted) << c.what;
    }
    // Closed, F10 opens it only in full screen, where the menu bar hides.
    Game game = make();
    EXPECT_EQ(game.press(down(KEY_F10), false, false), WindowCommand::none);
    EXPECT_EQ(game.press(down(KEY_F10), false, true), WindowCommand::toggleMenu);
    EXPECT_FALSE(game.menu().open()) << "the window opens it when it carries the command out";
}

TEST_F(MenuInPlay, TwoPadsDriveItTogetherAndAPadUnpluggedLeavesItToTheKeys) {
    Game game = make();
    tap(game, PadButton::start, firstPad);
    tap(game, PadButton::down, secondPad);
    EXPECT_EQ(game.menu().cursor(), 1u);
    game.pad(stick(0, 0.9f, firstPad));
    EXPECT_EQ(game.menu().cursor(), 2u);
    // The second pad's stick leans on its own.
    game.pad(stick(0, 0.8f, secondPad));
    EXPECT_EQ(game.menu().cursor(), 3u);
    game.pad(unplugged(firstPad));
    EXPECT_TRUE(game.menu().open());
    game.press(down(KEY_DOWN), false, false);
    EXPECT_EQ(game.menu().cursor(), 4u);
    // The language beside the cursor's entry changes with the second pad's right.
    while (game.menu().selected() != language) game.press(down(KEY_UP), false, false);
    tap(game, PadButton::right, secondPad);
    EXPECT_EQ(game.language(), PellmoorLanguage::ukrainian);
    tap(game, PadButton::start, secondPad);
    EXPECT_FALSE(game.menu().open());
}

// Controls shows the sheet in the menu's place; back or choose return to the entries, and
// Start closes the whole menu.
TEST_F(MenuInPlay, ControlsShowTheSheetInsideTheMenu) {
    for (GameView view : {GameView::valley, GameView::artPreview}) {
        Game game = make(view);
        tap(game, PadButton::start);
        while (game.menu().selected() != controls) tap(game, PadButton::down);
        tap(game, PadButton::south);
        ASSERT_TRUE(game.menu().showsControls());
        EXPECT_FALSE(game.controlsSheet().empty());
        tap(game, PadButton::down);
        tap(game, PadButton::east);
        EXPECT_FALSE(game.menu().showsControls());
        EXPECT_EQ(game.menu().selected(), controls) << "back from the sheet returns to its entry";
        EXPECT_TRUE(game.menu().open());
        tap(game, PadButton::south);
        ASSERT_TRUE(game.menu().showsControls());
        tap(game, PadButton::start);
        EXPECT_FALSE(game.menu().open());
        tap(game, PadButton::start);
        EXPECT_FALSE(game.menu().showsControls()) << "a new opening shows the entries";
    }
    // An artist view's sheet is its own line of keys, not the valley's.
    EXPECT_EQ(make(GameView::artPreview).controlsSheet().find("Ctrl+Q"), std::string::npos);
}

// A click, on an entry or in the valley, gives the labels and hints the keys' names back.
TEST_F(MenuInPlay, AClickChoosesAnEntryAndNamesTheKeysAgain) {
    Game game = onOpenGround();
    tap(game, PadButton::start);
    ASSERT_EQ(game.menu().hints(game), "[A] Choose  [B] Back");
    EXPECT_EQ(game.menuClick(indexOf(game, mute)), WindowCommand::none);
    EXPECT_TRUE(game.choices().sound.muted);
    EXPECT_EQ(game.menu().selected(), mute);
    EXPECT_EQ(game.menu().hints(game), "[Enter] Choose  [Esc] Back");
    EXPECT_EQ(game.menuClick(indexOf(game, quit)), WindowCommand::quit);
    EXPECT_EQ(game.menuClick(game.menu().entries().size()), WindowCommand::none) << "no entry there";
    EXPECT_EQ(game.menuClick(indexOf(game, resume)), WindowCommand::none);
    EXPECT_FALSE(game.menu().open());
    EXPECT_EQ(game.menuClick(indexOf(game, mute)), WindowCommand::none) << "a closed menu takes no click";
    EXPECT_TRUE(game.choices().sound.muted);

    // In the valley: the prompt named the pad's button until the click.
    game.pad(press(PadButton::leftShoulder));
    ASSERT_TRUE(game.padNames());
    const float2 there = game.valley()->camera().screen(Cell(game.valley()->world().position + float2{1, 0}));
    game.mouse(there, PellmoorViewport::standard(), 1, MousePhase::leftDown);
    EXPECT_FALSE(game.padNames());
}

}  // namespace
}  // namespace pellmoor
