// What a pad does in the valley and in the artist views, driven without a device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "app/Game.h"
#include "support/GameOnClock.h"
#include "support/Ground.h"
#include "support/PadEvents.h"
#include "support/Speaking.h"
#include "text/ComfortTexts.h"
#include "text/ControlsSheet.h"
#include "world/World.h"

namespace pellmoor {
namespace {

using namespace padevents;

// Feeds hand-made pad events to a game and checks where the player ends up, what the call returns
// and which texts show. Tests build a game, often a new one for each case, pass it events through
// pad(), and then let frames run, since a held stick or button moves the player during frames and
// not when its event arrives. keyWalk supplies the yardstick for the valley walks: the same number
// of frames in another game with keys held instead. That comparison needs both games to start from
// the same spot, which onOpenGround provides. The artist views run on the fixture's seconds, moved
// forward by hand.
struct PadFixture : GameOnClock {
    // Where n frames take the player from open ground with the given keys held.
    float2 keyWalk(std::vector<uint16_t> codes, bool shift, int frames) {
        Game game = onOpenGround();
        // The keys go down before the first frame and stay down for the whole walk. With no codes
        // the loop does nothing and the frames pass with the player standing, so the result is the
        // starting point, which is what the cases that expect no walk compare against.
        for (uint16_t code : codes) game.input({.code = code, .down = true, .shift = shift});
        walk(game, frames);
        return game.valley()->world().position;
    }
};

// Full tilt along the screen's axes and the D-pad walk exactly where the walking keys of the
// same screen direction walk.
TEST_F(PadFixture, StickAndDPadWalkTheKeysWayOnScreen) {
    // The events are sent in order with no frame between them, so a case tests the state they
    // leave behind: stick(1, 0) followed by stick(0.05f, 0) must count as let go. An empty key
    // list means that the player must not move.
    const struct {
        const char* what;
        std::vector<PadEvent> events;
        std::vector<uint16_t> keys;
    } cases[] = {
        {"stick right", {stick(1, 0)}, {KEY_D}},
        {"stick up", {stick(0, -1)}, {KEY_W}},
        {"stick left", {stick(-1, 0)}, {KEY_A}},
        {"D-pad left", {press(PadButton::left)}, {KEY_A}},
        {"D-pad down", {press(PadButton::down)}, {KEY_S}},
        {"D-pad up and right", {press(PadButton::up), press(PadButton::right)}, {KEY_W, KEY_D}},
        {"D-pad up and down cancel", {press(PadButton::up), press(PadButton::down)}, {}},
        {"noise in the dead zone", {stick(0.1f, -0.1f)}, {}},
        {"stick let go", {stick(1, 0), stick(0.05f, 0)}, {}},
        {"D-pad let go", {press(PadButton::left), release(PadButton::left)}, {}},
    };
    for (const auto& c : cases) {
        Game game = onOpenGround();
        const float2 start = game.valley()->world().position;
        for (const PadEvent& event : c.events) game.pad(event);
        walk(game, 20);
        const float2 expected = keyWalk(c.keys, false, 20);
        EXPECT_NEAR(game.valley()->world().position.x, expected.x, 1e-4) << c.what;
        EXPECT_NEAR(game.valley()->world().position.y, expected.y, 1e-4) << c.what;
        // The 1e-4 tolerance above would let a slow drift pass, so a player who should stand still
        // must be at exactly the starting position.
        if (c.keys.empty()) {
            EXPECT_EQ(game.valley()->world().position, start) << c.what;
        }
    }
}

// The angle in degrees of a way on screen, x to the right and y up, in [0, 360).
double screenAngle(float2 screen) {
    // Screen y grows downwards, so it is negated to make up a positive angle: (0, -1) gives 90
    // degrees. atan2 gives negative angles for the lower half, so (0, 1) comes out as -90 and is
    // moved to 270 by the next line.
    const double degrees = std::atan2(-screen.y, screen.x) * 180 / std::numbers::pi;
    return degrees < 0 ? degrees + 360 : degrees;
}

// Takes the shorter way round the circle. For 359 and 1 the plain gap is 358, and 360 - 358 = 2 is
// returned. Without this, a walk to the right that strays just below 0 degrees would look almost a
// full turn wrong.
double angleBetween(double a, double b) {
    const double gap = std::fmod(std::abs(a - b), 360.0);
    return std::min(gap, 360 - gap);
}

// Pushed any way, the figure goes that way on screen, the ground drawn twice as wide as it is
// high taken into account, and as fast as the stick leans: from a slow walk just out of the
// dead zone to the keys' pace at full tilt.
TEST_F(PadFixture, TheStickWalksWhereItPointsOnScreenAsFastAsItLeans) {
    const int frames = 30;
    // The keys' distance over the same 30 frames sets the scale for both pace checks below.
    // Subtracting the centre of openGround(3) is right only while that is where onOpenGround puts
    // the player.
    const float keyDistance = length(keyWalk({KEY_D}, false, frames) - centre(openGround(3)));
    // Every 15 degrees, the tiles' own diagonals and a few ways in between.
    std::vector<double> angles{26.57, 153.43, 206.57, 333.43, 7, 52, 98, 191, 284};
    for (int a = 0; a < 360; a += 15) angles.push_back(a);
    // The tilts must stay in rising order, because each distance is required to exceed the one
    // before it. The first lies just past the dead zone, to catch the slowest pace, and the last
    // is full tilt.
    const float tilts[] = {PadTracker::deadZone + 0.001f, 0.3f, 0.6f, 0.9f, 1.0f};
    for (double angle : angles) {
        float lastDistance = 0;
        for (float tilt : tilts) {
            const double radians = angle * std::numbers::pi / 180;
            Game game = onOpenGround();
            const float2 start = game.valley()->world().position;
            // The stick's y also grows downwards, hence the minus: 90 degrees at tilt 0.6 becomes
            // about (0, -0.6), which is up.
            game.pad(stick(static_cast<float>(std::cos(radians)) * tilt, static_cast<float>(-std::sin(radians)) * tilt));
            walk(game, frames);
            const float2 moved = game.valley()->world().position - start;
            // The stick's angle is one on screen while the position is in cells, so the step is
            // projected before the angles are compared. The distance below is still measured on
            // the ground, where the pace has to be the same in every direction.
            const float2 drawn = Camera::project(moved, 0);
            EXPECT_LE(angleBetween(screenAngle(drawn), angle), 2.0) << angle << " degrees at tilt " << tilt;
            const float distance = length(moved);
            EXPECT_GT(distance, lastDistance) << angle << " degrees at tilt " << tilt;
            lastDistance = distance;
            // Exact comparison of floats works here because tilt is a copy of an element of the
            // same array. This tilt is 0.001 beyond the dead zone's edge, so its pace is held to
            // slowestPace within 2 per cent and not exactly.
            if (tilt == tilts[0]) {
                EXPECT_NEAR(distance, keyDistance * PadTracker::slowestPace, keyDistance * 0.02) << angle;
            }
            if (tilt == 1.0f) {
                EXPECT_NEAR(distance, keyDistance, keyDistance * 0.01) << angle;
            }
        }
    }
}

TEST_F(PadFixture, InsideTheRoundDeadZoneTheStickRestsAndPastFullTiltItWalksNoFaster) {
    // The cases tell a round dead zone from a square one. At (0.12, -0.12) each axis is below the
    // 0.14 that rests when alone, yet the stick is 0.17 from the middle and must walk. A check of
    // each axis by itself would fail that case.
    const struct {
        float2 at;
        bool walks;
    } cases[] = {
        {{0.14f, 0}, false},
        {{0.1f, 0.1f}, false},  // 0.141 from the middle, though each axis is near the edge
        {{0, 0.16f}, true},
        {{0.12f, -0.12f}, true},  // 0.17 from the middle
    };
    for (const auto& c : cases) {
        Game game = onOpenGround();
        const float2 start = game.valley()->world().position;
        game.pad(stick(c.at.x, c.at.y));
        walk(game, 10);
        EXPECT_EQ(game.valley()->world().position != start, c.walks) << c.at.x << ", " << c.at.y;
    }
    // A square gate's corner leans further than 1: the pace stays the full one.
    const float2 corner = [&] {
        // stick(1, 1) is about 1.41 from the middle, so a pace taken straight from the lean would
        // be some 41 per cent too fast.
        Game game = onOpenGround();
        game.pad(stick(1, 1));
        walk(game, 20);
        return game.valley()->world().position - centre(openGround(3));
    }();
    const float2 keys = keyWalk({KEY_D}, false, 20) - centre(openGround(3));
    // Lengths are compared instead of positions, because the corner points down and to the right
    // while D walks straight right.
    EXPECT_NEAR(length(corner), length(keys), 1e-4);
}

// However little the stick leans, B runs at the full pace.
TEST_F(PadFixture, BHeldRunsAsShiftDoes) {
    // The same expected position serves both tilts: at 0.4 the stick alone would walk slower than
    // the keys, but with B held it must cover what D with Shift covers.
    for (float tilt : {1.0f, 0.4f}) {
        Game game = onOpenGround();
        game.pad(stick(tilt, 0));
        game.pad(press(PadButton::east));
        walk(game, 20);
        const float2 ran = keyWalk({KEY_D}, true, 20);
        EXPECT_NEAR(game.valley()->world().position.x, ran.x, 1e-4) << tilt;
        EXPECT_NEAR(game.valley()->world().position.y, ran.y, 1e-4) << tilt;
        EXPECT_TRUE(game.valley()->sprinting());
        // The stick stays tilted here, so it is the release of B, and not the end of the walk,
        // that must end the sprint.
        game.pad(release(PadButton::east));
        walk(game, 1);
        EXPECT_FALSE(game.valley()->sprinting());
    }
}

TEST_F(PadFixture, PadWalkSlidesAlongAWallAndNeverEntersIt) {
    const std::optional<Cell> found = wallCell();
    ASSERT_TRUE(found);
    const float2 start = centre(*found);
    Game game = makeAt({.position = start});
    game.pad(stick(0, -1));  // up the screen: cell direction (-1, -1)
    walk(game, 20);
    // Sliding shows as movement along one axis alone. The push is equal in x and y, so y must fall
    // by more than half a cell while x, blocked by the wall, may fall by less than half a cell
    // from the cell's centre.
    EXPECT_LT(game.valley()->world().position.y, start.y - 0.5f);
    EXPECT_GT(game.valley()->world().position.x, start.x - 0.5f);
    EXPECT_TRUE(World::walkable(Cell(game.valley()->world().position)));
}

TEST_F(PadFixture, PointingCancelsAMouseWalkAndTheRouteWaitsWhileItPoints) {
    Game game = onOpenGround();
    // The pointer held down over open ground two cells off steers the walk there.
    const float2 there = game.valley()->world().position + float2{2, 0};
    game.mouse(game.valley()->camera().screen(Cell(there)), PellmoorViewport::standard(), 1, MousePhase::leftDown);
    ASSERT_TRUE(game.valley()->guidingMouse());
    // (0.1, 0.1) is 0.141 from the middle, inside the dead zone, so it must leave the route alone.
    // The D-pad press that follows empties the route and ends the mouse's guidance at once, before
    // any frame has run.
    game.pad(stick(0.1f, 0.1f));
    EXPECT_FALSE(game.valley()->route().empty()) << "noise must not cancel the walk";
    game.pad(press(PadButton::up));
    EXPECT_TRUE(game.valley()->route().empty());
    EXPECT_FALSE(game.valley()->guidingMouse());
}

// The game starts beside the hearth, so A has something to use.
TEST_F(PadFixture, FaceButtonsStartAndBackDoWhatTheirKeysDo) {
    // minutes is how far one press moves the world's clock, and command is what pad() hands back
    // to its caller. Back changes nothing in the game itself and shows up only as a command, while
    // Start opens the menu and returns none.
    const struct {
        PadButton button;
        int64_t minutes;
        WindowCommand command;
        bool warms;
    } cases[] = {
        {PadButton::south, 0, WindowCommand::none, true},
        {PadButton::west, 60, WindowCommand::none, false},
        {PadButton::north, 1440, WindowCommand::none, false},
        {PadButton::start, 0, WindowCommand::none, false},
        {PadButton::back, 0, WindowCommand::toggleFullScreen, false},
        {PadButton::east, 0, WindowCommand::none, false},
        {PadButton::leftShoulder, 0, WindowCommand::none, false},
    };
    for (const auto& c : cases) {
        Game game = make();
        // Makes sure the hearth is in reach first; otherwise the south case would fail for want of
        // anything to use, and the other buttons would pass the warmth check without proving
        // anything.
        ASSERT_EQ(game.valley()->world().nearbyInteraction(), WorldInteraction::hearth);
        const int64_t minute = game.valley()->world().minute;
        EXPECT_EQ(game.pad(press(c.button)), c.command) << static_cast<int>(c.button);
        // Start opens the menu over the picture, which the game holds itself.
        EXPECT_EQ(game.menu().open(), c.button == PadButton::start) << static_cast<int>(c.button);
        EXPECT_EQ(game.valley()->world().minute - minute, c.minutes) << static_cast<int>(c.button);
        EXPECT_EQ(game.valley()->state().message == PellmoorLine::hearthWarmth, c.warms) << static_cast<int>(c.button);
        // A release does nothing more.
        game.pad(release(c.button));
        // Measured from before the press, so a release that acted again would show: west would
        // give 120 instead of 60.
        EXPECT_EQ(game.valley()->world().minute - minute, c.minutes);
    }
}

TEST_F(PadFixture, ThePromptNamesThePadsButtonUntilAKeyIsPressed) {
    // The action belongs to the bottom button, whatever is printed on it, so the same button reads
    // A, ✕ or B depending on the family carried by the event.
    const struct {
        PadFamily family;
        const char* prompt;
    } cases[] = {
        {PadFamily::lettered, "[A] Warm yourself"},
        {PadFamily::playStation, "[✕] Warm yourself"},
        {PadFamily::nintendo, "[B] Warm yourself"},
    };
    for (const auto& c : cases) {
        Game game = make();
        // This is the one call to updateHUD in the loop. The later prompt changes must therefore
        // come from the events themselves, with no frame or refresh in between.
        game.updateHUD();
        EXPECT_EQ(game.texts().actionPrompt, "[E] Warm yourself");
        // Stick noise is no use of the pad.
        game.pad({.kind = PadEvent::Kind::stick, .pad = firstPad, .family = c.family, .stick = {0.1f, 0}});
        EXPECT_EQ(game.texts().actionPrompt, "[E] Warm yourself");
        game.pad({.kind = PadEvent::Kind::stick, .pad = firstPad, .family = c.family, .stick = {0, 0.9f}});
        EXPECT_EQ(game.texts().actionPrompt, c.prompt);
        game.pad(stick(0, 0));
        // Any key press, even a walking key that refreshes nothing else, gives the keys back.
        game.input({.code = KEY_W, .down = true});
        EXPECT_EQ(game.texts().actionPrompt, "[E] Warm yourself");
        // The left shoulder does nothing in the valley, yet pressing it counts as using the pad
        // and brings the pad's prompt back.
        game.pad(press(PadButton::leftShoulder, c.family));
        EXPECT_EQ(game.texts().actionPrompt, c.prompt);
        // The window's own keys (mute, screenshot) say so without reaching the game's keys.
        game.keysInUse();
        EXPECT_EQ(game.texts().actionPrompt, "[E] Warm yourself");
    }
}

TEST_F(PadFixture, TheControlsSheetListsThePadLastOnceItIsUsed) {
    for (PellmoorLanguage language : allLanguages) {
        Game game = make(GameView::valley, language);
        // Taken before the pad is touched, so that the sheet can be checked as exactly this text
        // plus the pad's part, and as this text again after a key press.
        const std::string keysOnly = game.controlsSheet();
        game.pad(press(PadButton::start, PadFamily::playStation));
        EXPECT_EQ(game.controlsSheet(), keysOnly + "\n\n" + padControls(language, PadFamily::playStation));
        game.input({.code = KEY_E, .down = true});
        EXPECT_EQ(game.controlsSheet(), keysOnly);
    }
    // The loop above compares the sheet with padControls itself and would miss a wrong label, so
    // three texts are spelled out here. Wait lists west before north, which gives X / Y on a
    // lettered pad and Y / X on a Nintendo one.
    EXPECT_EQ(padControls(PellmoorLanguage::english, PadFamily::lettered),
              "Gamepad\nLeft stick / D-pad  Move\nB  Run\nA  Interact\nX / Y  Wait\nBack  Full screen\n"
              "Start  Menu");
    EXPECT_EQ(padControls(PellmoorLanguage::ukrainian, PadFamily::nintendo),
              "Геймпад\nЛівий стік / хрестовина  Рух\nA  Біг\nB  Взаємодія\nY / X  Чекати\n−  Повноекранний режим\n"
              "+  Меню");
    EXPECT_EQ(padControls(PellmoorLanguage::english, PadFamily::playStation),
              "Gamepad\nLeft stick / D-pad  Move\n○  Run\n✕  Interact\n□ / △  Wait\nShare  Full screen\n"
              "Options  Menu");
}

TEST_F(PadFixture, WhileTheSheetIsUpOnlyAOrBOrStartReachItAndCloseIt) {
    Game game = onOpenGround();
    game.setSheetShown(true);
    const int64_t minute = game.valley()->world().minute;
    EXPECT_EQ(game.pad(press(PadButton::west)), WindowCommand::none);
    EXPECT_EQ(game.pad(stick(1, 0)), WindowCommand::none);
    // The game only asks its caller to close the sheet. Nothing here calls setSheetShown(false),
    // so the sheet stays up and each of the three presses gets the same answer.
    EXPECT_EQ(game.pad(press(PadButton::start)), WindowCommand::closeControls);
    EXPECT_FALSE(game.menu().open()) << "Start closes the sheet before it opens the menu";
    EXPECT_EQ(game.pad(press(PadButton::south)), WindowCommand::closeControls);
    EXPECT_EQ(game.pad(press(PadButton::east)), WindowCommand::closeControls);
    EXPECT_EQ(game.pad(release(PadButton::east)), WindowCommand::none);
    EXPECT_EQ(game.valley()->world().minute, minute);
    const float2 start = game.valley()->world().position;
    // The stick was pushed right while the sheet was up and not moved since. Standing still over
    // these frames shows that the push was dropped, not stored for later.
    walk(game, 10);
    EXPECT_EQ(game.valley()->world().position, start);
}

TEST_F(PadFixture, FocusLossStopsTheWalkAndAnUnfocusedPadIsIgnored) {
    Game game = onOpenGround();
    game.pad(stick(1, 0));
    game.pad(press(PadButton::east));
    // Two separate steps: focusLost lets go of the stick and B that are already held, and
    // setPadFocus(false) keeps later events out until focus returns.
    game.focusLost();
    game.setPadFocus(false);
    float2 start = game.valley()->world().position;
    walk(game, 10);
    EXPECT_EQ(game.valley()->world().position, start);

    const int64_t minute = game.valley()->world().minute;
    EXPECT_EQ(game.pad(press(PadButton::start)), WindowCommand::none);
    game.pad(press(PadButton::west));
    game.pad(stick(0, 1));
    walk(game, 10);
    EXPECT_EQ(game.valley()->world().position, start);
    EXPECT_EQ(game.valley()->world().minute, minute);

    // Back in focus, the pad is heard again from its next move.
    game.setPadFocus(true);
    walk(game, 10);
    EXPECT_EQ(game.valley()->world().position, start);
    game.pad(stick(0, 1));
    walk(game, 10);
    EXPECT_NE(game.valley()->world().position, start);
    EXPECT_FALSE(game.valley()->sprinting()) << "B was let go with the focus";
}

TEST_F(PadFixture, EitherOfTwoPadsWalksAndUnpluggingOneStopsOnlyItsWalk) {
    Game game = onOpenGround();
    game.pad(stick(1, 0, secondPad));
    float2 start = game.valley()->world().position;
    walk(game, 10);
    EXPECT_GT(game.valley()->world().position.x, start.x);

    // Up on screen is (-1, -1) in cells, so x and y must fall by the same amount. If the second
    // pad's push to the right outlived its unplugging, the two would differ.
    game.pad(press(PadButton::up, PadFamily::lettered, firstPad));
    game.pad(unplugged(secondPad));
    start = game.valley()->world().position;
    walk(game, 10);
    const float2 up = game.valley()->world().position - start;
    EXPECT_LT(up.x, 0);
    EXPECT_NEAR(up.x, up.y, 1e-5) << "only the first pad's up is left";

    game.pad(unplugged(firstPad));
    start = game.valley()->world().position;
    walk(game, 10);
    EXPECT_EQ(game.valley()->world().position, start);
    EXPECT_EQ(game.valley()->stride(), 0);
}

TEST_F(PadFixture, TheArtPreviewStepsFramesStagesAndLightsByPad) {
    ArtPreview start;
    // 47 is the last frame, so one step right must wrap to 0 and one step left must wrap back to
    // 47. Stepping also stops playback.
    start.frame = 47;
    Game game(start, [this] { return seconds; }, speaking(PellmoorLanguage::english), ShortcutLabels::fallback());
    // A reference to the view's own preview, so each check reads the state after the latest press.
    // It is valid only as long as game is.
    const ArtPreview& preview = game.artistView()->preview();
    game.pad(press(PadButton::right));
    EXPECT_EQ(preview.frame, 0);
    EXPECT_FALSE(preview.playing);
    game.pad(press(PadButton::left));
    EXPECT_EQ(preview.frame, 47);
    const GrowthStage stage = preview.stage;
    game.pad(press(PadButton::up));
    EXPECT_EQ(preview.stage, next(stage, 1));
    // The first down undoes the up, and the second goes one stage below the start, which
    // next(stage, -1) gives.
    game.pad(press(PadButton::down));
    game.pad(press(PadButton::down));
    EXPECT_EQ(preview.stage, next(stage, -1));
    game.pad(press(PadButton::south));
    EXPECT_TRUE(preview.playing);
    game.pad(press(PadButton::south));
    EXPECT_FALSE(preview.playing);

    // The right shoulder goes round from daylight through dusk and snow to daylight again, so one
    // press of the left shoulder afterwards must wrap backwards to snow.
    const std::vector<PreviewLighting> forward{PreviewLighting::dusk, PreviewLighting::snow,
                                               PreviewLighting::daylight};
    ASSERT_EQ(preview.lighting, PreviewLighting::daylight);
    for (PreviewLighting lighting : forward) {
        game.pad(press(PadButton::rightShoulder));
        EXPECT_EQ(preview.lighting, lighting);
    }
    game.pad(press(PadButton::leftShoulder));
    EXPECT_EQ(preview.lighting, PreviewLighting::snow);
    // Nothing of the valley's: no sheet, no full screen, no waiting.
    EXPECT_EQ(game.pad(press(PadButton::start)), WindowCommand::none);
    EXPECT_EQ(game.pad(press(PadButton::back)), WindowCommand::none);
    EXPECT_EQ(game.pad(press(PadButton::west)), WindowCommand::none);
}

TEST_F(PadFixture, TheScaleStudyWalksTheFigureByStickAndDPad) {
    const struct {
        PadEvent event;
        float2 way;  // the sign of the step on screen
    } cases[] = {
        {stick(1, 0), {1, 0}},
        {stick(0, -1), {0, -1}},
        {press(PadButton::left), {-1, 0}},
        {press(PadButton::down), {0, 1}},
        {stick(0.1f, 0.1f), {0, 0}},
    };
    for (const auto& c : cases) {
        ArtPreview start;
        start.scaleStudy = ScalePreview{};
        // With playback off, the clock cannot advance the frame, so the frame check at the end of
        // the loop catches a D-pad press that steps frames.
        start.playing = false;
        Game game(start, [this] { return seconds; }, speaking(PellmoorLanguage::english), ShortcutLabels::fallback());
        const ArtPreview& preview = game.artistView()->preview();
        const int64_t frame = preview.frame;
        game.pad(c.event);
        const float2 before = preview.scaleStudy->player;
        // The figure moves when the view is drawn, by the time that has passed on this clock.
        // Without the 0.03 seconds there would be no step to measure.
        seconds += 0.03;
        game.draw(1080, 612);
        const float2 step = preview.scaleStudy->player - before;
        // Reduces a step to -1, 0 or 1, since only its direction is checked: 0.2 gives 1 - 0 = 1
        // and -0.2 gives 0 - 1 = -1. Anything within 1e-6 of zero counts as 0, so rounding left
        // over on the other axis does not fail a case.
        const auto sign = [](float v) { return static_cast<float>((v > 1e-6f) - (v < -1e-6f)); };
        EXPECT_EQ((float2{sign(step.x), sign(step.y)}), c.way) << c.way.x << "," << c.way.y;
        // Here the D-pad walks instead of stepping frames.
        EXPECT_EQ(preview.frame, frame);
    }
    Game game = make(GameView::scaleStudy);
    game.pad(press(PadButton::rightShoulder));
    EXPECT_EQ(game.artistView()->preview().lighting, PreviewLighting::dusk);
}

}  // namespace
}  // namespace pellmoor
