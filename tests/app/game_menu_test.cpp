// The menu over the picture, driven without a display: its entries, the cursor, the values
// and what each choice does to the game and its settings file, and the names in its hints.
#include "app/GameMenu.h"

#include <gtest/gtest.h>

#include <iostream>
#include <vector>

#include "app/Game.h"
#include "support/GameOnClock.h"
#include "support/PadEvents.h"
#include "text/KeepingTexts.h"
#include "support/SettingsFile.h"
#include "text/ComfortTexts.h"

namespace pellmoor {
namespace {

using enum MenuEntry;
// `language` by itself is the menu entry, brought in by the using enum above, so the two language
// values get short names of their own that cannot be mistaken for it.
constexpr PellmoorLanguage english = PellmoorLanguage::english, ukrainian = PellmoorLanguage::ukrainian;

using namespace padevents;

// The game's menu opened, with the cursor moved down onto `entry`.
GameMenu openOn(MenuEntry entry, Game& game) {
    // The entry must be one that the game's view offers. The cursor wraps from the last entry to
    // the first, so for a missing one the loop below would never end. This menu is separate from
    // the one the game holds: its choices change the game passed to input, while game.menu() stays
    // closed.
    GameMenu menu(game.view());
    // Opening puts the cursor on the first entry, so the walk down meets each entry at most once.
    menu.toggle();
    while (menu.selected() != entry) menu.input(MenuInput::down, game);
    return menu;
}

// Adds nothing to GameOnClock; it gives these tests a suite name of their own while make() still
// comes from the base.
struct MenuFixture : GameOnClock {};

TEST_F(MenuFixture, HoldsItsEntriesInOrderWithQuitLastAndTheArtistViewsFew) {
    // The order is behaviour, not decoration: opening selects the front entry and moving up from
    // there wraps to the back one, so quit must stay last.
    const std::vector<MenuEntry> valley{resume,           language,   mute,       musicVolume,  effectsVolume, pixelPerfect,
                                        figureSilhouette, fullScreen, screenshot, controls, continueWalk,  quit};
    // Without resume, the artist views start on fullScreen; tests that need the first entry ask
    // for entries().front() instead of naming it.
    const std::vector<MenuEntry> artist{fullScreen, screenshot, controls, quit};
    const struct {
        GameView view;
        // Only a reference, so the two vectors above must outlive the table.
        const std::vector<MenuEntry>& entries;
    } cases[] = {{GameView::valley, valley}, {GameView::artPreview, artist}, {GameView::scaleStudy, artist}};
    for (const auto& c : cases) {
        // The entries depend on the view alone and can be read before the menu is opened; a new
        // menu starts closed.
        const GameMenu menu(c.view);
        EXPECT_EQ(std::vector<MenuEntry>(menu.entries().begin(), menu.entries().end()), c.entries);
        EXPECT_FALSE(menu.open());
    }
}

// The titles are the menu bar's own words where it has them, in both languages.
TEST_F(MenuFixture, NamesEachEntryInTheMenuBarsWordsWithItsValue) {
    // This variable hides the entry of the same name inside the loop, so `language` here means the
    // language being tested.
    for (PellmoorLanguage language : allLanguages) {
        Game game = make(GameView::valley, language);
        // Music and mute are moved off their defaults to show that the lines read the game's
        // present values. Effects stay at 100 %, which also shows that the two volumes are not
        // mixed up.
        game.setMusicVolume(50);
        game.setMuted(true);
        const MenuTitles bar = menuTitles(language);
        const SoundMenuTitles sound = soundMenuTitles(language);
        // One line for each valley entry, in the same order. The true on the first marks where the
        // cursor stands after opening; the others leave that field at its default.
        const std::vector<MenuLine> expected{
            {menuEntryTitle(resume, language), "", true},
            {bar.language, std::string(menuName(language))},
            {sound.mute, std::string(onOff(true, language))},
            {sound.music, "50 %"},
            {sound.effects, "100 %"},
            {bar.pixelPerfect, std::string(onOff(false, language))},
            {std::string(figureSilhouetteTitle(language)), std::string(onOff(true, language))},
            {menuEntryTitle(fullScreen, language), ""},
            {menuEntryTitle(screenshot, language), ""},
            {menuEntryTitle(controls, language), ""},
            {std::string(keepingTexts(language).continueWalk), std::string(onOff(false, language))},
            {bar.quit, ""},
        };
        GameMenu menu(GameView::valley);
        menu.toggle();
        EXPECT_EQ(menu.lines(game), expected);
    }
    // The words of its own, spelled out once.
    EXPECT_EQ(menuEntryTitle(resume, english), "Resume");
    // The table above gets its titles by calling these same functions, so a wrong word could pass
    // there; literals pin it down.
    EXPECT_EQ(menuEntryTitle(resume, ukrainian), "Продовжити");
    EXPECT_EQ(menuEntryTitle(fullScreen, ukrainian), "Повноекранний режим");
    EXPECT_EQ(onOff(false, ukrainian), "Вимк.");
}

TEST_F(MenuFixture, TheCursorWrapsBothWaysAndEachOpeningStartsAtTheTop) {
    // One view starts with resume and the other with fullScreen, so a fixed first entry would fail
    // in one of them.
    for (GameView view : {GameView::valley, GameView::artPreview}) {
        Game game = make(view);
        GameMenu menu(view);
        menu.toggle();
        const MenuEntry first = menu.entries().front();
        menu.input(MenuInput::up, game);
        EXPECT_EQ(menu.selected(), quit);
        menu.input(MenuInput::down, game);
        EXPECT_EQ(menu.selected(), first);
        // As many steps as there are entries, 12 in the valley and 4 in the artist view, make one
        // full round back to the start.
        for (size_t i = 0; i < menu.entries().size(); ++i) menu.input(MenuInput::down, game);
        EXPECT_EQ(menu.selected(), first);
        // Moves off the top first; otherwise closing and opening again would have nothing to
        // reset.
        menu.input(MenuInput::down, game);
        menu.toggle();
        menu.toggle();
        EXPECT_EQ(menu.selected(), first);
    }
}

// Start pressed any number of times, however fast: an odd count leaves the menu open.
TEST_F(MenuFixture, StartPressedManyTimesLeavesItOpenByParity) {
    for (int presses : {1, 2, 10, 11}) {
        Game game = make();
        for (int i = 0; i < presses; ++i) {
            // The game opens and closes its menu itself on Start, so the window is given no
            // command to carry out.
            EXPECT_EQ(game.pad(press(PadButton::start)), WindowCommand::none);
            game.pad({.kind = PadEvent::Kind::released, .pad = 1, .button = PadButton::start});
        }
        EXPECT_EQ(game.menu().open(), presses % 2 == 1) << presses;
    }
}

// Every choice goes through the game's own operations: stored in the settings file the moment
// it changes, as the menu bar stores it.
struct MenuChoices : MenuFixture, SettingsFile {};

// Each row begins with its own game and compares the whole set of choices, so a change that also
// touched another setting would fail.
TEST_F(MenuChoices, EachValueChangesThroughTheGameAndIsStoredAtOnce) {
    using Edit = void (*)(Choices&);
    const struct {
        MenuEntry entry;
        MenuInput input;
        Edit expected;
    } cases[] = {
        {language, MenuInput::right, [](Choices& c) { c.language = ukrainian; }},
        {language, MenuInput::left, [](Choices& c) { c.language = ukrainian; }},
        {language, MenuInput::choose, [](Choices& c) { c.language = ukrainian; }},
        {mute, MenuInput::choose, [](Choices& c) { c.sound.muted = true; }},
        {mute, MenuInput::left, [](Choices& c) { c.sound.muted = true; }},
        {musicVolume, MenuInput::left, [](Choices& c) { c.sound.music = 75; }},
        // Already the loudest: right stays, choosing starts again from silence.
        {musicVolume, MenuInput::right, [](Choices&) {}},
        {musicVolume, MenuInput::choose, [](Choices& c) { c.sound.music = 0; }},
        {effectsVolume, MenuInput::left, [](Choices& c) { c.sound.effects = 75; }},
        {effectsVolume, MenuInput::choose, [](Choices& c) { c.sound.effects = 0; }},
        {pixelPerfect, MenuInput::right, [](Choices& c) { c.pixelPerfect = true; }},
        {figureSilhouette, MenuInput::choose, [](Choices& c) { c.figureSilhouette = false; }},
        {continueWalk, MenuInput::right, [](Choices& c) { c.continueWalk = true; }},
        // Entries without a value change nothing from the side.
        {fullScreen, MenuInput::left, [](Choices&) {}},
        {quit, MenuInput::right, [](Choices&) {}},
    };
    for (const auto& c : cases) {
        // Rewritten for each row, so that a value stored by an earlier row is not loaded into the
        // next game.
        write("");
        // Built by hand instead of with make(), to tie the preferences to this test's file. The
        // clock stands still at 0.
        Game game(GameView::valley, [] { return 0.0; }, Preferences(Settings(file), std::cerr),
                  ShortcutLabels::fallback());
        GameMenu menu = openOn(c.entry, game);
        EXPECT_EQ(menu.input(c.input, game), WindowCommand::none);
        // The expectation is the default choices with the row's single edit applied; rows with an
        // empty edit expect the defaults untouched.
        Choices expected;
        c.expected(expected);
        EXPECT_EQ(game.choices(), expected) << static_cast<int>(c.entry) << " " << static_cast<int>(c.input);
        // A second reader opens the file while the game is still alive, so the value must have
        // been written by the input itself and not when the game ends.
        EXPECT_EQ(Preferences(Settings(file), std::cerr).choices(), expected) << static_cast<int>(c.entry);
        EXPECT_TRUE(menu.open());
    }
}

TEST_F(MenuFixture, VolumesStepWithinTheirStepsAndChoosingGoesRound) {
    Game game = make();
    GameMenu menu = openOn(effectsVolume, game);
    std::vector<int> heard;
    for (int i = 0; i < 6; ++i) {
        menu.input(MenuInput::left, game);
        heard.push_back(game.choices().sound.effects);
    }
    // From 100 each left takes off 25, and at 0 further lefts change nothing.
    EXPECT_EQ(heard, (std::vector<int>{75, 50, 25, 0, 0, 0}));
    heard.clear();
    for (int i = 0; i < 6; ++i) {
        menu.input(MenuInput::choose, game);
        heard.push_back(game.choices().sound.effects);
    }
    // Choosing starts from the 0 reached above, climbs by 25 to 100 and then goes round to 0,
    // which left and right never do.
    EXPECT_EQ(heard, (std::vector<int>{25, 50, 75, 100, 0, 25}));
}

TEST_F(MenuFixture, ChoosingAnEntryThatActsAsksTheWindowAndClosesWhereItShould) {
    // The command is what the window must carry out; none means the menu or the game has already
    // done the work.
    const struct {
        MenuEntry entry;
        WindowCommand command;
        bool staysOpen;
    } cases[] = {
        {resume, WindowCommand::none, false},
        {fullScreen, WindowCommand::toggleFullScreen, true},
        // The picture is saved from the next frame, which the closed menu leaves out.
        {screenshot, WindowCommand::screenshot, false},
        // The sheet takes the entries' place within the menu.
        {controls, WindowCommand::none, true},
        {quit, WindowCommand::quit, true},
    };
    for (GameView view : {GameView::valley, GameView::scaleStudy}) {
        for (const auto& c : cases) {
            Game game = make(view);
            const GameMenu all(view);
            // resume is absent from the scale study, and openOn would search for it without end,
            // so such rows are skipped before it is called.
            if (std::find(all.entries().begin(), all.entries().end(), c.entry) == all.entries().end()) continue;
            GameMenu menu = openOn(c.entry, game);
            EXPECT_EQ(menu.input(MenuInput::choose, game), c.command) << static_cast<int>(c.entry);
            EXPECT_EQ(menu.open(), c.staysOpen) << static_cast<int>(c.entry);
            EXPECT_EQ(menu.showsControls(), c.entry == controls) << static_cast<int>(c.entry);
        }
    }
    Game game = make();
    GameMenu menu = openOn(pixelPerfect, game);
    // Back closes the menu and leaves the value under the cursor as it was, unlike choose, which
    // would have switched it on.
    menu.input(MenuInput::back, game);
    EXPECT_FALSE(menu.open());
    EXPECT_FALSE(game.choices().pixelPerfect);
}

TEST(MenuInputs, PadButtonsAndKeysReadAsTheMenusMoves) {
    // Buttons go by position: south chooses and east goes back, whatever letters the pad prints on
    // them. Start gives no move because it opens and closes the whole menu.
    const struct {
        PadButton button;
        std::optional<MenuInput> input;
    } buttons[] = {
        {PadButton::up, MenuInput::up},       {PadButton::down, MenuInput::down},
        {PadButton::left, MenuInput::left},   {PadButton::right, MenuInput::right},
        {PadButton::south, MenuInput::choose}, {PadButton::east, MenuInput::back},
        {PadButton::start, std::nullopt},     {PadButton::west, std::nullopt},
        {PadButton::north, std::nullopt},     {PadButton::back, std::nullopt},
    };
    for (const auto& c : buttons) EXPECT_EQ(GameMenu::padInput(c.button), c.input) << static_cast<int>(c.button);
    // Both Enter keys choose. Letter keys give no move, so W does not stand in for the up arrow
    // here.
    const struct {
        uint16_t code;
        std::optional<MenuInput> input;
    } keys[] = {
        {KEY_UP, MenuInput::up},       {KEY_DOWN, MenuInput::down},      {KEY_LEFT, MenuInput::left},
        {KEY_RIGHT, MenuInput::right}, {KEY_ENTER, MenuInput::choose},   {KEY_KPENTER, MenuInput::choose},
        {KEY_ESC, MenuInput::back},    {KEY_W, std::nullopt},            {KEY_E, std::nullopt},
    };
    for (const auto& c : keys) EXPECT_EQ(GameMenu::keyInput(c.code), c.input) << c.code;
}

// A leaning stick moves the cursor once, and again only after it came back; each pad on its own.
TEST(MenuInputs, AStickMovesOncePerLean) {
    GameMenu menu(GameView::valley);
    // The rows share one menu and build on each other, so their order matters. Negative y is up.
    // Pad 1 moves at -0.6, stays silent at -1, is ready again after -0.2 and moves at -0.7.
    // Turning from up straight to right counts as a new lean, without a return to the middle. Pad
    // 2's down comes through while pad 1 still leans.
    const struct {
        int32_t pad;
        float2 at;
        std::optional<MenuInput> input;
    } steps[] = {
        {1, {0, -0.3f}, std::nullopt},  {1, {0.1f, -0.6f}, MenuInput::up}, {1, {0, -1}, std::nullopt},
        {2, {0, 0.9f}, MenuInput::down}, {1, {0, -0.2f}, std::nullopt},    {1, {0, -0.7f}, MenuInput::up},
        {1, {0.8f, -0.3f}, MenuInput::right}, {2, {0, 0.95f}, std::nullopt}, {2, {-0.9f, 0}, MenuInput::left},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        EXPECT_EQ(menu.stickInput(steps[i].pad, steps[i].at), steps[i].input) << i;
    }
}

// The hints name the buttons of the pad in use, and the keys again after a key press.
TEST_F(MenuFixture, TheHintsNameThePadInUseOrTheKeys) {
    // The nintendo row swaps the letters because the south button, which chooses, is marked B on
    // those pads.
    const struct {
        PellmoorLanguage language;
        std::optional<PadFamily> pad;
        std::string_view hints;
    } cases[] = {
        {english, std::nullopt, "[Enter] Choose  [Esc] Back"},
        {english, PadFamily::lettered, "[A] Choose  [B] Back"},
        {english, PadFamily::playStation, "[✕] Choose  [○] Back"},
        {english, PadFamily::nintendo, "[B] Choose  [A] Back"},
        {ukrainian, PadFamily::lettered, "[A] Вибрати  [B] Назад"},
        {ukrainian, std::nullopt, "[Enter] Вибрати  [Esc] Назад"},
    };
    for (const auto& c : cases) {
        Game game = make(GameView::valley, c.language);
        const GameMenu menu(GameView::valley);
        // The shoulder button is no menu move; pressing it only tells the game which family of pad
        // is in use.
        if (c.pad) game.pad(press(PadButton::leftShoulder, *c.pad));
        EXPECT_EQ(menu.hints(game), c.hints);
        // One key press is enough to drop the pad's names, even right after a pad was used.
        game.input({.code = KEY_UP, .down = true});
        EXPECT_EQ(menu.hints(game), menuHints(c.language, std::nullopt));
    }
}

}  // namespace
}  // namespace pellmoor
