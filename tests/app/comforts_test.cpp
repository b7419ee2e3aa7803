// The window's own keys and the pointer's hand over what a click would use.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/WindowComforts.h"
#include "support/Labels.h"
#include "support/Speaking.h"
#include "text/ComfortTexts.h"
#include "text/ControlsSheet.h"
#include "world/World.h"

namespace pellmoor {
namespace {

// Each row is one key press judged by view, Ctrl and full screen. Esc yields a command only in
// full screen, F12 works in all three views, and M and F11 answer in the valley but not in the
// artist views tried here. Q needs Ctrl, while Ctrl held with M still mutes. E and N give no
// command because they belong to the game, as the next test shows.
TEST(WindowKeys, EscOnlyLeavesFullScreenAndMuteNeedsTheValley) {
    constexpr GameView valley = GameView::valley, art = GameView::artPreview, scale = GameView::scaleStudy;
    const struct {
        uint16_t code;
        bool control, fullScreen;
        GameView view;
        WindowCommand command;
    } cases[] = {
        {KEY_ESC, false, true, valley, WindowCommand::leaveFullScreen},
        {KEY_ESC, false, false, valley, WindowCommand::none},
        {KEY_ESC, false, false, art, WindowCommand::none},
        {KEY_F12, false, false, valley, WindowCommand::screenshot},
        {KEY_F12, false, true, valley, WindowCommand::screenshot},
        {KEY_F12, false, false, art, WindowCommand::screenshot},
        {KEY_F12, false, false, scale, WindowCommand::screenshot},
        {KEY_M, false, false, valley, WindowCommand::toggleMute},
        {KEY_M, false, true, valley, WindowCommand::toggleMute},
        {KEY_M, false, false, art, WindowCommand::none},
        {KEY_F11, false, false, valley, WindowCommand::toggleFullScreen},
        {KEY_F11, false, true, valley, WindowCommand::toggleFullScreen},
        {KEY_F11, false, false, scale, WindowCommand::none},
        {KEY_Q, true, false, valley, WindowCommand::quit},
        {KEY_Q, true, false, art, WindowCommand::quit},
        {KEY_Q, true, false, scale, WindowCommand::quit},
        {KEY_Q, false, false, valley, WindowCommand::none},
        {KEY_M, true, false, valley, WindowCommand::toggleMute},
        {KEY_E, false, true, valley, WindowCommand::none},
        {KEY_N, false, false, valley, WindowCommand::none},
    };
    // The rows have no names, so a failure prints the whole input to tell, say, the three Esc rows
    // apart.
    for (const auto& c : cases) {
        EXPECT_EQ(windowCommand(c.view, c.code, c.control, c.fullScreen), c.command)
            << c.code << " ctrl " << c.control << " full screen " << c.fullScreen << " view "
            << static_cast<int>(c.view);
    }
}

// gameKey sees the key code alone, without view or modifiers. Esc, M and F12 must be false here
// because windowCommand answers them; a key claimed by both would have two owners.
TEST(WindowKeys, TheGameKeepsItsOwnKeysAndPassesTheRestOn) {
    const struct {
        uint16_t code;
        bool game;
    } cases[] = {
        {KEY_W, true},      {KEY_A, true},     {KEY_S, true},      {KEY_D, true},
        {KEY_UP, true},     {KEY_DOWN, true},  {KEY_LEFT, true},   {KEY_RIGHT, true},
        {KEY_E, true},      {KEY_T, true},     {KEY_N, true},      {KEY_1, true},
        {KEY_2, true},    {KEY_3, true}, {KEY_SPACE, true},  {KEY_ESC, false},
        {KEY_M, false},     {KEY_F12, false},  {KEY_LEFTSHIFT, false}, {KEY_RIGHTSHIFT, false},
        {15, false},  // Tab moves the focus as usual
    };
    for (const auto& c : cases) EXPECT_EQ(gameKey(c.code), c.game) << c.code;
}

// The sheet is checked in two ways: first that it is the controls text, a newline and the extra
// lines joined in that order, then that the extra lines have exactly the literal wording below.
TEST(ControlsSheet, KeepsItsFourLinesWordForWordAndAddsTheNewKeysAfter) {
    const ShortcutLabels ukrainian = ukrainianLabels();
    for (PellmoorLanguage language : allLanguages) {
        for (const ShortcutLabels& labels : {ShortcutLabels::fallback(), ukrainian}) {
            Game game(GameView::valley, [] { return 0.0; }, speaking(language), labels);
            const std::string own = controls(language, labels);
            const std::string sheet = game.controlsSheet();
            // This has to stop the test on a mismatch: with a sheet shorter than its own part, the
            // substr on the next line would start past the end and throw.
            ASSERT_EQ(sheet.substr(0, own.size()), own);
            EXPECT_EQ(sheet.substr(own.size()), "\n" + extraControls(language, labels));
        }
    }
    // The loop above compares the sheet with extraControls itself and would not notice a wrong
    // text, so these literals pin it. Between the two English rows only the mute key changes, from
    // M to Ь; Ctrl+Q and the function keys read the same under both label sets.
    const struct {
        PellmoorLanguage language;
        ShortcutLabels labels;
        std::string_view lines;
    } cases[] = {
        {PellmoorLanguage::english, ShortcutLabels::fallback(),
         "↑←↓→  Move\nF11  Full screen\nCtrl+Q  Quit\nM  Mute\nF12  Screenshot\nEsc  Leave full screen\nF10  Menu"},
        {PellmoorLanguage::english, ukrainian,
         "↑←↓→  Move\nF11  Full screen\nCtrl+Q  Quit\nЬ  Mute\nF12  Screenshot\nEsc  Leave full screen\nF10  Menu"},
        {PellmoorLanguage::ukrainian, ukrainian,
         "↑←↓→  Рух\nF11  Повноекранний режим\nCtrl+Q  Вийти\nЬ  Вимкнути звук\nF12  Знімок екрана\n"
         "Esc  Вийти з повноекранного режиму\nF10  Меню"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(extraControls(c.language, c.labels), c.lines) << c.labels.mute;
    }
}

// A game that starts muted says so, naming the mute key as the layout prints it; the artist
// views have no sound to speak of.
TEST(StartNotice, OnlyAMutedValleySaysTheSoundIsOff) {
    const ShortcutLabels ukrainian = ukrainianLabels();
    // A notice needs both the valley and the mute: the fourth row drops the mute, the last one
    // keeps it but opens the art preview, and both expect none. The second row mixes English text
    // with a Ukrainian key name, so language and labels must be taken independently.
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
        Game game(c.preview ? GameView::artPreview : GameView::valley, [] { return 0.0; }, speaking(c.language),
                  c.labels);
        // Muting comes after construction, so the notice has to follow the current choice and
        // cannot be fixed when the game is made.
        game.setMuted(c.muted);
        EXPECT_EQ(game.startNotice(), c.notice) << c.preview << c.muted << c.labels.mute;
    }
}

// The mute key's notice says what the sound is now, in the start notice's own words.
TEST(SoundNotice, SaysWhetherTheSoundIsOffOrOnAgain) {
    const ShortcutLabels ukrainian = ukrainianLabels();
    const struct {
        PellmoorLanguage language;
        ShortcutLabels labels;
        std::string_view off, on;
    } cases[] = {
        {PellmoorLanguage::english, ShortcutLabels::fallback(), "Sound is off (M)", "Sound is on (M)"},
        {PellmoorLanguage::ukrainian, ukrainian, "Звук вимкнено (Ь)", "Звук увімкнено (Ь)"},
    };
    for (const auto& c : cases) {
        Game game(GameView::valley, [] { return 0.0; }, speaking(c.language), c.labels);
        game.setMuted(true);
        EXPECT_EQ(game.soundNotice(), c.off);
        // The two notices are compared only while muted; once the sound is on, the start notice is
        // empty and soundNotice still has a text.
        EXPECT_EQ(game.soundNotice(), game.startNotice());
        game.setMuted(false);
        EXPECT_EQ(game.soundNotice(), c.on);
    }
}

// Every sound choice made through the game reaches the sound at once, muting included, and is
// remembered.
TEST(SoundChoices, EveryChoiceReachesTheSoundAndIsRemembered) {
    // Declared before the game because the callback holds it by reference and appends one mix for
    // each call.
    std::vector<SoundMix> applied;
    Game game(GameView::valley, [] { return 0.0; }, speaking(PellmoorLanguage::english), ShortcutLabels::fallback(),
              {.applySound = [&](SoundMix mix) { applied.push_back(mix); }});
    EXPECT_TRUE(game.setMusicVolume(50));
    // 60 is refused: the call returns false, no mix is sent and the effects stay at 100, which the
    // two checks at the end rely on.
    EXPECT_FALSE(game.setEffectsVolume(60));
    game.setMuted(true);
    EXPECT_TRUE(game.choices().sound.muted);
    game.setMuted(false);
    // Three mixes for four calls: music 50 of 100 gives 0.5 with effects at 1, muting sends zero
    // for both, and unmuting brings back 0.5 and 1. The volumes therefore survive a mute instead
    // of being overwritten by it.
    EXPECT_EQ(applied, (std::vector<SoundMix>{{0.5f, 1}, {0, 0}, {0.5f, 1}}));
    EXPECT_EQ(game.choices().sound, (SoundChoices{false, 50, 100}));
}

// Every F11 press counts, however far behind the window system's confirmations are, and the
// window is never asked for a second change before it has shown the first.
TEST(FullScreenRequests, AQuickRunOfPressesCountsEveryPressWithOneChangeAtATime) {
    // The lag runs from 0, where each press is confirmed at once, to 3, where several presses pile
    // up behind one pending change.
    for (int lag = 0; lag < 4; ++lag) {
        SCOPED_TRACE(lag);
        FullScreenRequests requests;
        std::deque<bool> underWay;  // asked of the window and not yet shown
        bool window = false;
        // Stands in for the window: a request joins the queue, and a second one there means the
        // window was asked again too early.
        const auto ask = [&](std::optional<bool> request) {
            if (request) underWay.push_back(*request);
            EXPECT_LE(underWay.size(), 1u);
        };
        const auto showNext = [&](double now) {
            if (underWay.empty()) return;
            window = underWay.front();
            underWay.pop_front();
            // A confirmation can itself return the next request, when presses made meanwhile left
            // the wanted state different from the one shown. The shown change is popped first, so
            // that this follow-up is the only one in the queue.
            ask(requests.shown(window, now));
        };
        // Fifteen presses a tenth of a second apart; the window shows a change `lag` presses
        // after it was asked for.
        for (int press = 0; press < 15; ++press) {
            const double now = press * 0.1;
            ask(requests.toggle(now));
            // With a lag of 2 the window confirms after presses 2, 5, 8, 11 and 14, counted from
            // 0. Whatever is still pending after the last press is drained by the loop below.
            if (press % (lag + 1) == lag) showNext(now);
        }
        while (!underWay.empty()) showNext(2);
        // Fifteen is odd and the window started out of full screen, so a single lost or doubled
        // press would end in the wrong state.
        EXPECT_TRUE(window);
        EXPECT_TRUE(requests.asked());
        ask(requests.toggle(3));
        showNext(3);
        EXPECT_FALSE(window) << "the sixteenth press must leave full screen";
    }
}

TEST(FullScreenRequests, EscChangesFromOutsideAndLostChanges) {
    // The first two are the player's actions, the last two are the window's reports of the state
    // it is in.
    enum Event { press, esc, shownOn, shownOff };
    struct Step {
        Event event;
        double at;
        std::optional<bool> ask;  // what the window is asked for
        bool asked;               // what the player asked for after it
    };
    // A report that differs from the wish is adopted only when no change is pending: shownOff at 5
    // is taken over, shownOff at 0.2 is ignored. In the lost case the wait counts from the request
    // at 0, not from the latest press: at 4.5 it still holds, at 5.5 it is over and a new request
    // goes out. The late shownOn at 6 is then passed over because leaving is pending.
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"Esc leaves",
         {{press, 0, true, true}, {shownOn, 0.5, std::nullopt, true}, {esc, 1, false, false},
          {shownOff, 1.5, std::nullopt, false}}},
        {"Esc while entering waits for full screen, then leaves it",
         {{press, 0, true, true}, {esc, 0.1, std::nullopt, false}, {shownOn, 0.5, false, false},
          {shownOff, 0.9, std::nullopt, false}}},
        {"a change from outside is taken over",
         {{press, 0, true, true}, {shownOn, 0.5, std::nullopt, true}, {shownOff, 5, std::nullopt, false},
          {press, 6, true, true}}},
        {"a state the window passes through while changing is not taken over",
         {{press, 0, true, true}, {shownOff, 0.2, std::nullopt, true}, {press, 0.3, std::nullopt, false},
          {shownOn, 0.5, false, false}}},
        {"a change never shown is taken as lost, and the next press asks again",
         {{press, 0, true, true}, {press, 1, std::nullopt, false}, {press, 4.5, std::nullopt, true},
          {press, 5.5, false, false}, {shownOn, 6, std::nullopt, false}, {shownOff, 6.5, std::nullopt, false},
          {press, 7, true, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, but shared by its steps, since each step depends on the wishes and
        // pending changes left by those before it.
        FullScreenRequests requests;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            // This is the request handed to the window and is compared with step.ask; the player's
            // wish, step.asked, is compared with requests.asked(). The two differ whenever a wish
            // has to wait for a pending change.
            std::optional<bool> asked;
            switch (step.event) {
                case press: asked = requests.toggle(step.at); break;
                case esc: asked = requests.leave(step.at); break;
                case shownOn: asked = requests.shown(true, step.at); break;
                case shownOff: asked = requests.shown(false, step.at); break;
            }
            EXPECT_EQ(asked, step.ask) << "step " << i;
            EXPECT_EQ(requests.asked(), step.asked) << "step " << i;
        }
    }
}

// The titles are pinned literally, so a new wording has to be changed here as well.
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
    // The clock stands still for the whole test, so any change seen after a press comes from the
    // press and not from time passing.
    double seconds = 1000;
    auto make = [&seconds](GameView view = GameView::valley) {
        return Game(view, [&seconds] { return seconds; }, speaking(PellmoorLanguage::english),
                    ShortcutLabels::fallback());
    };
    const PellmoorViewport viewport = PellmoorViewport::standard();
    int hands = 0;
    // A new game for each object, because a press may change the message or set a walking target
    // that would spoil the next comparison.
    for (WorldInteraction object : allInteractions) {
        Game game = make();
        const float2 point = game.valley()->camera().screen(cellOf(object));
        // Asked before the press, since a press may begin a steering drag, during which the answer
        // is none.
        const auto hand = game.pointsAtObject(point, viewport);
        ASSERT_TRUE(hand.has_value());
        hands += *hand;
        const PellmoorLine before = game.valley()->state().message;
        game.mouse(point, viewport, 1, MousePhase::leftDown);
        // A press can answer in two ways: the object is used and the message changes, or it
        // becomes the target to walk up to.
        const bool clickAnswered = game.valley()->state().message != before || game.valley()->approachTarget() == object;
        EXPECT_EQ(*hand, clickAnswered) << static_cast<int>(object);
    }
    // The hearth beside the start and the stone gate in sight at least.
    EXPECT_GE(hands, 2);

    Game game = make();
    const float2 ground = game.valley()->camera().screen(Cell{4, 8});
    // Open ground beside the start, and a point far outside the picture, give a definite false,
    // not the none that leaves the cursor alone.
    EXPECT_EQ(game.pointsAtObject(ground, viewport), false);
    EXPECT_EQ(game.pointsAtObject({-5000, -5000}, viewport), false);
    // While a drag steers, the cursor is left as it is.
    game.mouse(ground, viewport, 1, MousePhase::leftDown);
    // The pointer is over the hearth, which earns a hand once the button is up again, so the none
    // here is due to the held button alone.
    EXPECT_EQ(game.pointsAtObject(game.valley()->camera().screen(cellOf(WorldInteraction::hearth)), viewport),
              std::nullopt);
    game.mouse(ground, viewport, 1, MousePhase::leftUp);
    EXPECT_EQ(game.pointsAtObject(game.valley()->camera().screen(cellOf(WorldInteraction::hearth)), viewport), true);

    Game preview = make(GameView::artPreview);
    // The point is borrowed from the valley game, where it has just shown a hand; the art preview
    // must answer false for the same spot.
    EXPECT_EQ(preview.pointsAtObject(game.valley()->camera().screen(cellOf(WorldInteraction::hearth)), viewport),
              false);
}

}  // namespace
}  // namespace pellmoor
