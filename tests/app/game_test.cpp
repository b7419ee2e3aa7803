/*
 * Drives the game, and the valley on its own, with key events, pointer events and frames, then
 * reads the outcome back through accessors. Time stands still until a test changes `seconds`, the
 * clock that the fixture hands to what it opens; draw or updateMovement then turns the difference
 * into minutes, steps and animation frames. A test therefore sends its input first, moves the
 * clock, runs a step and checks. Tables of cases cover the wait keys, the study keys and the
 * walking speeds, and the last tests cover window needs, view choices, key names and language.
 */
#include "app/Game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "support/GameOnClock.h"
#include "support/Speaking.h"
#include "support/TempDir.h"
#include "text/ControlsSheet.h"
#include "world/World.h"

namespace pellmoor {
namespace {

// The game on its test clock, and the valley on its own.
struct GameFixture : GameOnClock {
    // The valley on its own, begun at `start`, on the fixture's clock.
    Valley valleyAt(ValleyStart start = {}) { return Valley(start, [this] { return seconds; }); }
    // n movement steps of dt seconds each, with no pad in use.
    void walk(Valley& valley, int n, double dt = 1.0 / 60) {
        // The clock must move before the step, because the valley works out how far to go from the
        // time passed since its last one.
        for (int i = 0; i < n; ++i) {
            seconds += dt;
            valley.updateMovement(noPads);
        }
    }
    const PadTracker noPads;
    // The fields are key code, down, repeat and shift, in that order. `again` differs from a press
    // by the repeat flag alone, which is what lets the game tell a held key from a new press.
    static KeyEvent press(uint16_t code, bool shift = false) { return {code, true, false, shift}; }
    static KeyEvent again(uint16_t code) { return {code, true, true, false}; }
    static KeyEvent release(uint16_t code, bool shift = false) { return {code, false, false, shift}; }
};

// A walkable cell of the valley with open ground all around it (radius r).
Cell openGround(int r) {
    // The bounds keep the whole square inside cells 0 to 47: with r = 2, y runs from 2 to 45, so y
    // + dy stays within 0 and 47.
    for (int64_t y = r; y < 48 - r; ++y)
        for (int64_t x = r; x < 48 - r; ++x) {
            bool open = true;
            for (int64_t dy = -r; dy <= r && open; ++dy)
                for (int64_t dx = -r; dx <= r && open; ++dx)
                    open = World::walkable({x + dx, y + dy});
            if (open) return {x, y};
        }
    // ADD_FAILURE marks the test as failed but does not leave the function, so a default cell
    // still has to be returned and the caller runs on with it.
    ADD_FAILURE() << "no open ground";
    return {};
}

float2 at(Cell c) { return {static_cast<float>(c.x), static_cast<float>(c.y)}; }

TEST_F(GameFixture, NewGameStartsAtFourInTheAfternoonOfAutumnBesideTheHearth) {
    Game game = make();
    // 6720 is 4 * 1440 + 16 * 60: four full days and sixteen hours. Days count from 0 here, which
    // is why the HUD below says Autumn 5.
    EXPECT_EQ(game.valley()->world().minute, 6720);
    EXPECT_EQ(game.valley()->world().player(), (Cell{4, 9}));
    EXPECT_EQ(game.valley()->state().message, PellmoorLine::arrival);
    // A new game centres the camera on the player at once. Easing applies to the steps that
    // follow.
    EXPECT_EQ(game.valley()->camera().center, Camera::project({4, 9}, World::elevation({4, 9})));
    EXPECT_EQ(game.valley()->camera().viewport.size, PellmoorViewport::standardSize);
    EXPECT_FALSE(game.valley()->exploration().visible.empty());
    EXPECT_EQ(game.artistView(), nullptr);
    game.updateHUD();
    EXPECT_EQ(game.texts().hud, "Year 1  ·  Autumn 5  ·  16:00");
    EXPECT_EQ(game.texts().caption, text(PellmoorLine::arrival, PellmoorLanguage::english));
    EXPECT_EQ(game.texts().actionPrompt, "[E] Warm yourself");
}

TEST_F(GameFixture, PreviewModesStartWithTheirStudies) {
    Game art = make(GameView::artPreview);
    ASSERT_NE(art.artistView(), nullptr);
    const ArtPreview& growth = art.artistView()->preview();
    // Both studies share ArtPreview, and whether scaleStudy holds a value tells them apart.
    EXPECT_FALSE(growth.scaleStudy.has_value());
    EXPECT_EQ(growth.stage, GrowthStage::mature);
    EXPECT_EQ(growth.lighting, PreviewLighting::daylight);
    EXPECT_TRUE(growth.playing);
    Game scale = make(GameView::scaleStudy);
    ASSERT_TRUE(scale.artistView() && scale.artistView()->preview().scaleStudy);
    EXPECT_EQ(scale.artistView()->preview().scaleStudy->player, (float2{133, 133}));
    scale.updateHUD();
    EXPECT_EQ(scale.texts().hud,
              "Scale study  ·  27 px person  /  100 px pine  /  9 px hare\n"
              "WASD / Arrows  Walk    1  Daylight    2  Dusk    3  Snow");
    art.updateHUD();
    EXPECT_EQ(art.texts().hud, growth.status() + "\nSpace  Play/Pause    ← / →  Step    ↑ / ↓  Growth stage    "
                                                 "1  Daylight    2  Dusk    3  Snow");
}

// Keyboard, world mode

TEST_F(GameFixture, MovementKeysHoldAndCancelAnyMouseWalk) {
    Valley valley = valleyAt();
    const PellmoorViewport viewport = PellmoorViewport::standard();
    // A walk up to an object out of reach...
    valley.mouse(valley.camera().screen(cellOf(WorldInteraction::portal)), viewport, 1, MousePhase::leftDown);
    ASSERT_TRUE(valley.approachTarget());
    ASSERT_FALSE(valley.route().empty());
    valley.input(press(KEY_W));
    EXPECT_EQ(valley.held(), (std::set<uint16_t>{KEY_W}));
    EXPECT_TRUE(valley.route().empty());
    EXPECT_FALSE(valley.approachTarget());
    valley.input(release(KEY_W));
    // ...and a walk the pointer steers.
    valley.mouse(valley.camera().screen(Cell{4, 8}), viewport, 1, MousePhase::leftDown);
    ASSERT_TRUE(valley.guidingMouse());
    valley.input(press(KEY_W));
    EXPECT_FALSE(valley.guidingMouse());
    EXPECT_TRUE(valley.route().empty());
    // The route is set while W is already held, so that the repeat event after it has something to
    // cancel. The repeat clears the route, yet adds no second entry to the held keys.
    valley.walk({{5, 9}});
    valley.input(again(KEY_W));
    EXPECT_EQ(valley.held().size(), 1u);
    EXPECT_TRUE(valley.route().empty());
    valley.input(press(KEY_DOWN));
    valley.input(release(KEY_W));
    EXPECT_EQ(valley.held(), (std::set<uint16_t>{KEY_DOWN}));
    valley.input(release(KEY_A));  // never pressed
    EXPECT_EQ(valley.held(), (std::set<uint16_t>{KEY_DOWN}));
}

struct WaitCase {
    const char* name;
    std::vector<KeyEvent> events;
    int64_t minutes;
};

class GameWaits : public GameFixture, public testing::WithParamInterface<WaitCase> {};

TEST_P(GameWaits, WaitKeysJumpTheClockOncePerPress) {
    Game game = make();
    for (const KeyEvent& e : GetParam().events) game.input(e);
    EXPECT_EQ(game.valley()->world().minute - 6720, GetParam().minutes);
}

// Waits add up: T then N gives 60 + 1440 = 1500 minutes, and the shift flag on N changes nothing.
// Repeats and releases add no time.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameWaits,
    testing::Values(
        WaitCase{"hour", {{KEY_T, true, false, false}}, 60},
        WaitCase{"day", {{KEY_N, true, false, false}}, 1440},
        WaitCase{"heldHourDoesNotRepeat",
                 {{KEY_T, true, false, false}, {KEY_T, true, true, false}, {KEY_T, true, true, false},
                  {KEY_T, false, false, false}},
                 60},
        WaitCase{"twoPresses",
                 {{KEY_T, true, false, false}, {KEY_T, false, false, false}, {KEY_N, true, false, true}},
                 1500},
        WaitCase{"releaseAlone", {{KEY_N, false, false, false}}, 0},
        WaitCase{"sameKeysOfOtherLayoutsDoNothingElse", {{KEY_SPACE, true, false, false}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameFixture, HourWaitAtHalfPastElevenCrossesIntoTheNextDay) {
    Game game = makeAt({.minute = 13 * 1440 + 23 * 60 + 30});  // the last evening of winter
    // 20130 + 60 is 20190, which is 14 * 1440 + 30, so the single jump has to run the midnight
    // work on its way.
    game.input(press(KEY_T));
    EXPECT_EQ(hourOfDay(game.valley()->world().minute), 0);
    EXPECT_EQ(minuteOfHour(game.valley()->world().minute), 30);
    EXPECT_EQ(dayNumber(game.valley()->world().minute), 14);
    EXPECT_EQ(game.valley()->world().hares.animals.size(), 9u);  // the first spring day's births
    game.input(press(KEY_N));
    // A day's wait adds 1440 minutes and so keeps the time of day, here 00:30.
    EXPECT_EQ(game.valley()->world().minute, 15 * 1440 + 30);
}

TEST_F(GameFixture, EveryKeyEventCarriesShiftAndFreshPressesRefreshTheHud) {
    Game game = make();
    game.input(press(KEY_D, true));
    EXPECT_TRUE(game.valley()->usingShift());
    // The shift state is copied from whichever event came last, so the release of an ordinary key
    // without the flag is enough to end it.
    game.input(release(KEY_D));
    EXPECT_FALSE(game.valley()->usingShift());
    const uint64_t before = game.texts().revision;
    // Space does nothing in the valley, yet a fresh press still rewrites the labels once. The
    // repeat, the release and the movement key after it add no revision.
    game.input(press(KEY_SPACE));
    EXPECT_EQ(game.texts().revision, before + 1);
    game.input(again(KEY_SPACE));
    game.input(release(KEY_SPACE));
    game.input(press(KEY_W));
    EXPECT_EQ(game.texts().revision, before + 1);
}

TEST_F(GameFixture, InteractKeyUsesTheObjectInReachOncePerPress) {
    Game game = make();
    // Moves the clock away from the opening, so that captionStarted can be seen to restart with
    // the new line.
    seconds += 30;
    game.input(press(KEY_E));
    EXPECT_EQ(game.valley()->state().message, PellmoorLine::hearthWarmth);
    EXPECT_EQ(game.valley()->state().captionStarted, seconds);

    Game sluice = makeAt({.position = {7, 4}});
    sluice.input(press(KEY_E));
    EXPECT_EQ(sluice.valley()->state().message, PellmoorLine::sluiceOpened);
    EXPECT_EQ(sluice.valley()->world().sluiceOpenedAt, 6720);
    sluice.input(again(KEY_E));
    EXPECT_EQ(sluice.valley()->state().message, PellmoorLine::sluiceOpened);
    // No release was sent since the last press. It still counts as a new one, because the repeat
    // flag decides and not a record of keys already down.
    sluice.input(press(KEY_E));
    EXPECT_EQ(sluice.valley()->state().message, PellmoorLine::sluiceAlreadyOpen);
    sluice.updateHUD();
    EXPECT_EQ(sluice.texts().actionPrompt, "[E] Inspect the sluice");

    // Nowhere near anything: only the HUD is refreshed.
    Game away = makeAt({.position = at(openGround(2))});
    ASSERT_FALSE(away.valley()->world().nearbyInteraction());
    const PellmoorLine said = away.valley()->state().message;
    const double shown = away.valley()->state().captionStarted;
    const uint64_t revision = away.texts().revision;
    seconds += 5;
    away.input(press(KEY_E));
    EXPECT_EQ(away.valley()->state().message, said);
    EXPECT_EQ(away.valley()->state().captionStarted, shown);
    // The press is answered with fresh labels even though nothing was used, while the caption and
    // its starting time stay as they were.
    EXPECT_EQ(away.texts().revision, revision + 1);
    EXPECT_EQ(away.texts().actionPrompt, "");
}

// Keyboard, artist views

struct PreviewKeyCase {
    const char* name;
    // When set, the test puts a ScalePreview into the starting state, so the tables below need not
    // fill scaleStudy themselves.
    bool scale;
    ArtPreview start;
    std::vector<uint16_t> presses;
    ArtPreview expected;
    // Stands for two effects that go together: the texts get a new revision, and the view's tick
    // is set to the present time.
    bool hudRefreshed;
};

ArtPreview previewState(GrowthStage stage, PreviewLighting lighting, int64_t frame, bool playing,
                        double elapsed) {
    ArtPreview p;
    p.stage = stage;
    p.lighting = lighting;
    p.frame = frame;
    p.playing = playing;
    p.elapsed = elapsed;
    return p;
}

class GamePreviewKeys : public GameFixture, public testing::WithParamInterface<PreviewKeyCase> {};

TEST_P(GamePreviewKeys, KeysDriveTheStudy) {
    const PreviewKeyCase& c = GetParam();
    ArtPreview start = c.start;
    if (c.scale) start.scaleStudy = ScalePreview{};
    Game game(start, [this] { return seconds; }, speaking(PellmoorLanguage::english), ShortcutLabels::fallback());
    const uint64_t revision = game.texts().revision;
    // Separates the present from the tick taken at opening, so the tick check below can fail. No
    // frame is drawn, so these two seconds do not enter the animation.
    seconds += 2;
    for (uint16_t code : c.presses) {
        game.input(press(code));
        game.input(again(code));  // repeats never count
        game.input(release(code));
    }
    const ArtPreview& p = game.artistView()->preview();
    EXPECT_EQ(p.stage, c.expected.stage);
    EXPECT_EQ(p.lighting, c.expected.lighting);
    EXPECT_EQ(p.frame, c.expected.frame);
    EXPECT_EQ(p.playing, c.expected.playing);
    // Exact comparison is right here: a key either leaves elapsed untouched or sets it to 0.
    EXPECT_EQ(p.elapsed, c.expected.elapsed);
    EXPECT_EQ(game.texts().revision > revision, c.hudRefreshed);
    EXPECT_EQ(game.artistView()->tick() == seconds, c.hudRefreshed);
    EXPECT_TRUE(game.artistView()->held().empty());
    EXPECT_EQ(game.valley(), nullptr);
}

using GS = GrowthStage;
using PL = PreviewLighting;
// The animation has 48 frames, so a step right from 47 gives 0 and a step left from 0 gives 47.
// Stepping pauses and clears elapsed. Space clears it too, which is why two presses turn 0.07 into
// 0 although playing returns to true. Growth stage and lighting leave frame and elapsed alone. In
// the scale study the arrows are movement keys, so they neither step the frame nor refresh the
// labels.
INSTANTIATE_TEST_SUITE_P(
    Cases, GamePreviewKeys,
    testing::Values(
        PreviewKeyCase{"rightWrapsAndPauses", false, previewState(GS::mature, PL::daylight, 47, true, 0.05),
                       {KEY_RIGHT}, previewState(GS::mature, PL::daylight, 0, false, 0), true},
        PreviewKeyCase{"leftWraps", false, previewState(GS::mature, PL::daylight, 0, true, 0.05),
                       {KEY_LEFT}, previewState(GS::mature, PL::daylight, 47, false, 0), true},
        PreviewKeyCase{"downFromYoungIsMature", false, previewState(GS::young, PL::dusk, 5, true, 0.05),
                       {KEY_DOWN}, previewState(GS::mature, PL::dusk, 5, true, 0.05), true},
        PreviewKeyCase{"upFromMatureIsYoung", false, previewState(GS::mature, PL::dusk, 5, false, 0),
                       {KEY_UP}, previewState(GS::young, PL::dusk, 5, false, 0), true},
        PreviewKeyCase{"spaceTwiceReturns", false, previewState(GS::mature, PL::daylight, 9, true, 0.07),
                       {KEY_SPACE, KEY_SPACE}, previewState(GS::mature, PL::daylight, 9, true, 0), true},
        PreviewKeyCase{"lightings", false, previewState(GS::juvenile, PL::daylight, 3, true, 0.01),
                       {KEY_3, KEY_2}, previewState(GS::juvenile, PL::dusk, 3, true, 0.01), true},
        PreviewKeyCase{"lettersDoNothingInTheArtPreview", false,
                       previewState(GS::mature, PL::daylight, 3, true, 0.01), {KEY_W, KEY_T, KEY_E},
                       previewState(GS::mature, PL::daylight, 3, true, 0.01), false},
        PreviewKeyCase{"scaleStudyLightAndPlay", true, previewState(GS::mature, PL::daylight, 3, true, 0.01),
                       {KEY_1, KEY_3, KEY_SPACE}, previewState(GS::mature, PL::snow, 3, false, 0),
                       true},
        PreviewKeyCase{"scaleStudyArrowsWalkNotStep", true,
                       previewState(GS::mature, PL::daylight, 3, true, 0.01), {KEY_RIGHT, KEY_UP},
                       previewState(GS::mature, PL::daylight, 3, true, 0.01), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameFixture, ScaleStudyWalksByHeldKeysInScreenDirections) {
    Game game = make(GameView::scaleStudy);
    game.input(press(KEY_RIGHT));
    game.input(press(KEY_D));
    // Two keys for the same direction are held as separate entries, so each needs its own release
    // before the walk ends.
    EXPECT_EQ(game.artistView()->held(), (std::set<uint16_t>{KEY_D, KEY_RIGHT}));
    const float2 before = game.artistView()->preview().scaleStudy->player;
    seconds += 0.03;
    game.draw(1080, 612);
    const float2 after = game.artistView()->preview().scaleStudy->player;
    EXPECT_GT(after.x, before.x);  // to the right of the screen
    // The study's player moves in screen directions, so going right leaves y unchanged. In the
    // valley the same key changes both cell coordinates.
    EXPECT_EQ(after.y, before.y);
    game.input(release(KEY_RIGHT));
    game.input(release(KEY_D));
    EXPECT_TRUE(game.artistView()->held().empty());
}

// Frame tick

TEST_F(GameFixture, WorldFramesAdvanceTheClockMoveAndDraw) {
    // The callback writes to these by reference, so they are declared before the game and outlive
    // it.
    int followed = 0;
    int64_t followedMinute = -1;
    Game game = make(GameView::valley, PellmoorLanguage::english, {.followWorld = [&](const World& w) {
                         ++followed;
                         followedMinute = w.minute;
                     }});
    const double start = seconds;
    for (int k = 1; k <= 10; ++k) {
        seconds = start + 0.4 * k;
        game.draw(1080, 612);
        // The world is handed on after the clock has advanced in the same frame, so the follower
        // sees the new minute and not the previous one.
        EXPECT_EQ(followedMinute, game.valley()->world().minute);
    }
    EXPECT_EQ(game.valley()->world().minute, 6724);
    EXPECT_EQ(game.valley()->frame(), 10);
    EXPECT_EQ(followed, 10);
    // One view unit is three drawable pixels: 1080 / 3 = 360 and 612 / 3 = 204.
    EXPECT_EQ(game.valley()->camera().viewport.size, (float2{360, 204}));
    EXPECT_FALSE(game.scene().vertices.empty());
    EXPECT_EQ(game.texts().hud, "Year 1  ·  Autumn 5  ·  16:04");
    game.draw(1920, 1080);
    EXPECT_EQ(game.valley()->camera().viewport.size, (float2{640, 360}));
    game.draw(2, 0);
    // Neither side drops below 1, even when the drawable has no height, so there is no empty
    // viewport to divide by.
    EXPECT_EQ(game.valley()->camera().viewport.size, (float2{1, 1}));
}

TEST_F(GameFixture, PreviewFramesStepTheAnimationAndLeaveTheWorld) {
    int followed = 0;
    const auto open = [&](ArtPreview start) {
        return Game(start, [this] { return seconds; }, speaking(PellmoorLanguage::english), ShortcutLabels::fallback(),
                    {.followWorld = [&](const World&) { ++followed; }});
    };
    ArtPreview start;
    start.frame = 40;
    Game game = open(start);
    seconds += 1.0;
    game.draw(1080, 612);
    // The animation runs at 12 frames a second, so one second takes 40 to 52, which wraps at 48 to
    // 4. The full second counts, unlike in walking, where a long frame is cut short.
    EXPECT_EQ(game.artistView()->preview().frame, 4);
    EXPECT_NE(game.texts().hud.find("4"), std::string::npos);
    EXPECT_FALSE(game.scene().vertices.empty());
    // The study's one label, at the study's own place for the view's width.
    EXPECT_EQ(game.layout().hud, previewHudFrame(1080));
    EXPECT_FALSE(game.layout().actionPrompt);
    // Paused part way into frame 4.
    start.frame = 4;
    start.playing = false;
    start.elapsed = 0.03;
    Game paused = open(start);
    // A whole second would be twelve frames if the study were playing. Paused, it changes neither
    // the frame nor the 0.03 s already spent on it.
    seconds += 1.0;
    paused.draw(500, 500);
    EXPECT_EQ(paused.artistView()->preview().frame, 4);
    EXPECT_EQ(paused.artistView()->preview().elapsed, 0.03);
    EXPECT_EQ(paused.layout().hud, previewHudFrame(500));
    for (const Game* study : {&game, &paused}) EXPECT_EQ(study->valley(), nullptr);
    // Two studies were opened with the callback and drawn, and neither has a valley to report.
    EXPECT_EQ(followed, 0);
}

TEST_F(GameFixture, ClockGoingBackOrReadingGarbageLeavesTheWorldAndTheStudyStill) {
    Game game = make();
    game.input(press(KEY_D));
    // Thirty frames of 0.02 s leave 0.6 s short of a whole second, and D stays down throughout, so
    // a wrong time step would show in the position as well as in the minute.
    for (int i = 0; i < 30; ++i) {
        seconds += 0.02;
        game.draw(1080, 612);
    }
    const World before = game.valley()->world();
    const float2 view = game.valley()->camera().center;
    const double good = seconds;
    // The readings run on one after another in the same game, so each has to leave things still
    // after the ones before it. The last is finite, which gives the recovery below a base to count
    // from.
    for (double reading : {good - 3600, std::nan(""), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), good - 1e12}) {
        seconds = reading;
        game.draw(1080, 612);
        EXPECT_EQ(game.valley()->world().position, before.position) << reading;
        EXPECT_EQ(game.valley()->world().hares, before.hares) << reading;
        EXPECT_EQ(game.valley()->world().minute, before.minute) << reading;
        EXPECT_EQ(game.valley()->camera().center, view) << reading;
    }
    // Time runs on from the last reading, however far back it went: 0.6 s were pending.
    seconds += 2.5;
    game.draw(1080, 612);
    // The pending 0.6 s and the new 2.5 s make 3.1 s, so three minutes are paid.
    EXPECT_EQ(game.valley()->world().minute, before.minute + 3);
    EXPECT_NE(game.valley()->world().position, before.position);

    ArtPreview start;
    start.frame = 10;
    Game study(start, [this] { return seconds; }, speaking(PellmoorLanguage::english), ShortcutLabels::fallback());
    const double back = seconds - 5;
    for (double reading : {back, std::nan(""), std::numeric_limits<double>::infinity()}) {
        seconds = reading;
        study.draw(1080, 612);
        EXPECT_EQ(study.artistView()->preview().frame, 10) << reading;
    }
    // Counted from `back`, the last finite reading: half a second at 12 frames a second is 6
    // frames, from 10 to 16.
    seconds = back + 0.5;
    study.draw(1080, 612);
    EXPECT_EQ(study.artistView()->preview().frame, 16);
}

// Movement

struct SpeedCase {
    const char* name;
    bool shift;
    bool running;
    double frameSeconds;
    int frames;
    float cells;
};

class GameSpeeds : public GameFixture, public testing::WithParamInterface<SpeedCase> {};

TEST_P(GameSpeeds, RoutesAreWalkedAtTheirSpeedWithLongFramesClamped) {
    const SpeedCase& c = GetParam();
    Valley valley = valleyAt({.position = {4, 20}});
    if (c.shift) valley.input({.code = KEY_LEFTSHIFT, .down = true, .shift = true});
    if (c.running) {
        // A double click where no cell is: the next walk runs.
        const PellmoorViewport viewport = PellmoorViewport::standard();
        valley.mouse({-5000, -5000}, viewport, 2, MousePhase::leftDown);
        valley.mouse({-5000, -5000}, viewport, 2, MousePhase::leftUp);
    }
    valley.walk({{40, 20}});  // routes are trusted as given
    walk(valley, c.frames, c.frameSeconds);
    EXPECT_NEAR(valley.world().position.x - 4, c.cells, 1e-3);
    EXPECT_EQ(valley.world().position.y, 20);
    EXPECT_EQ(valley.sprinting(), c.shift || c.running);
}

// Walking covers 2.5 cells a second and running 8, and a single step counts at most 0.05 s. Ten
// frames of 0.1 s therefore give 10 * 0.05 * 2.5 = 1.25 cells, and a stall of 3 s while running
// gives 0.05 * 8 = 0.4, so a stall cannot throw the player across the map.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameSpeeds,
    testing::Values(SpeedCase{"walk", false, false, 1.0 / 60, 60, 2.5f},
                    SpeedCase{"runAfterDoubleClick", false, true, 1.0 / 60, 60, 8.0f},
                    SpeedCase{"runWithShift", true, false, 1.0 / 60, 60, 8.0f},
                    SpeedCase{"tenFramesASecond", false, false, 0.1, 10, 1.25f},
                    SpeedCase{"longStallRunning", false, true, 3.0, 1, 0.4f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameFixture, RoutePassesSeveralWayPointsInOneStepAndStops) {
    Valley valley = valleyAt({.position = {4, 20}});
    valley.walk({{4.05f, 20}, {4.1f, 20}, {4.1f, 20.05f}, {4.1f, 20.3f}});
    walk(valley, 1, 0.05);  // 0.125 cells: two points passed, 0.025 towards the third
    EXPECT_EQ(valley.route().size(), 2u);
    EXPECT_NEAR(valley.world().position.x, 4.1f, 1e-6);
    EXPECT_NEAR(valley.world().position.y, 20.025f, 1e-5);
    // 0.275 cells remain and a step covers 0.125, so the third step arrives. The steps after that
    // are spent standing, which clears the stride.
    walk(valley, 10, 0.05);
    EXPECT_TRUE(valley.route().empty());
    // Exact equality needs the arrival to place the player on the way point itself, not to add a
    // last rounded step.
    EXPECT_EQ(valley.world().position, (float2{4.1f, 20.3f}));
    EXPECT_EQ(valley.stride(), 0);  // standing again
}

TEST_F(GameFixture, KeyWalkGoesTheKeysWayAtWalkingSpeed) {
    // Three open cells on each side leave room for this walk, so no wall can bend the measured
    // direction.
    const Cell open = openGround(3);
    Valley valley = valleyAt({.position = at(open)});
    valley.input(press(KEY_D));
    walk(valley, 20);
    const float2 delta = valley.world().position - at(open);
    // D points along cell (+1, -1): to the right of the screen.
    EXPECT_NEAR(delta.x, 2.5f / 3 / std::sqrt(2.0f), 1e-3);
    EXPECT_NEAR(delta.y, -2.5f / 3 / std::sqrt(2.0f), 1e-3);
    EXPECT_EQ(valley.facing(), 1);
    EXPECT_FALSE(valley.sprinting());
    valley.input(press(KEY_A, true));
    // A was pressed before D is released, but no step runs in between, so the two never cancel.
    // The release carries the shift flag because the last event decides it; without it the next
    // step would be a walk.
    valley.input(release(KEY_D, true));
    walk(valley, 1);
    EXPECT_EQ(valley.facing(), -1);
    EXPECT_TRUE(valley.sprinting());
    // Straight up the screen keeps the facing.
    valley.input(release(KEY_A));
    valley.input(press(KEY_W));
    walk(valley, 5);
    // W moves the player by equal amounts along -x and -y, which has no sideways part on the
    // screen, so the last facing is kept.
    EXPECT_EQ(valley.facing(), -1);
}

TEST_F(GameFixture, OppositeKeysCancelUntilOneIsReleased) {
    const Cell open = openGround(3);
    Valley valley = valleyAt({.position = at(open)});
    // This route must be dropped at the key press. If it survived, the player would follow it
    // while the two keys cancel each other.
    valley.walk({{40, 40}});
    valley.input(press(KEY_W));
    valley.input(press(KEY_S));
    walk(valley, 30);
    EXPECT_EQ(valley.world().position, at(open));
    EXPECT_EQ(valley.stride(), 0);
    valley.input(release(KEY_S));
    walk(valley, 6);
    EXPECT_LT(valley.world().position.x, at(open).x);
    EXPECT_LT(valley.world().position.y, at(open).y);
}

TEST_F(GameFixture, KeyWalkSlidesAlongAWallAndNeverEntersIt) {
    // A cell whose neighbour in -x is blocked while -y stays open for a while.
    std::optional<Cell> found;
    // The ranges keep the cells looked at, x - 1 and y - 2, on the map. The cell at (x - 1, y - 1)
    // must be blocked as well, or the player could slip into that column after sliding one row up.
    for (int64_t y = 3; y < 45 && !found; ++y)
        for (int64_t x = 1; x < 47 && !found; ++x)
            if (World::walkable({x, y}) && !World::walkable({x - 1, y}) &&
                World::walkable({x, y - 1}) && World::walkable({x, y - 2}) &&
                !World::walkable({x - 1, y - 1}))
                found = Cell{x, y};
    ASSERT_TRUE(found);
    Valley valley = valleyAt({.position = at(*found)});
    valley.input(press(KEY_W));  // cell direction (-1, -1)
    walk(valley, 20);
    // The slide keeps the y part of the diagonal: 20 steps give about 0.589 cells, enough to pass
    // half a cell, while the x part stops at the wall.
    EXPECT_LT(valley.world().position.y, at(*found).y - 0.5f);
    EXPECT_GT(valley.world().position.x, at(*found).x - 0.5f);
    EXPECT_TRUE(World::walkable(Cell(valley.world().position)));
}

TEST_F(GameFixture, StrideCountsFourPerCellAndResetsWhenStanding) {
    Valley valley = valleyAt({.position = {4, 20}});
    valley.walk({{40, 20}});
    walk(valley, 1, 0.05);
    // A step of 0.05 s covers 0.125 cells, and four strides to a cell make that 0.5.
    EXPECT_FLOAT_EQ(valley.stride(), 0.5f);
    walk(valley, 1, 0.05);
    EXPECT_FLOAT_EQ(valley.stride(), 1.0f);
    walk(valley, 7, 0.05);  // 1.125 cells on: wraps past 4
    // Nine steps make 1.125 cells, or 4.5 strides, and taking off 4 leaves 0.5.
    EXPECT_NEAR(valley.stride(), 0.5f, 1e-4);
    // An empty route means stop. The stride returns to 0 in the step that finds the player
    // standing, so one more step is run.
    valley.walk({});
    walk(valley, 1);
    EXPECT_EQ(valley.stride(), 0);
}

TEST_F(GameFixture, CameraEasesASixthOfTheGapPerFrame) {
    Valley valley = valleyAt({.position = at(openGround(3))});
    valley.input(press(KEY_D));
    // A 60 Hz frame closes a sixth of the gap; a long frame counts 0.05 s: half the gap.
    for (const auto& [dt, share] : {std::pair{1.0 / 60, 1.0f / 6}, std::pair{0.5, 0.5f}}) {
        const float2 before = valley.camera().center;
        walk(valley, 1, dt);
        // Read after the step: the player moves first and the camera then eases towards the new
        // place. The gap therefore runs from the old centre to the new position.
        const float2 p = valley.world().position;
        const float2 gap = Camera::project(p, World::elevation(p)) - before;
        // With no gap the two checks below would hold whatever share the camera took.
        ASSERT_NE(gap, float2{});
        EXPECT_NEAR(valley.camera().center.x - before.x, gap.x * share, 1e-3) << dt;
        EXPECT_NEAR(valley.camera().center.y - before.y, gap.y * share, 1e-3) << dt;
    }
}

TEST_F(GameFixture, RevealFollowsThePlayerAndHaresLiveEveryStep) {
    Valley valley = valleyAt();
    // A copy, so the living population can be compared with how it began.
    const HarePopulation hares = valley.world().hares;
    const Cell far{30, 30};
    ASSERT_TRUE(World::walkable(far));
    ASSERT_FALSE(valley.exploration().seen.contains(far));
    valley.walk({at(far)});  // straight there, as a route is trusted
    // The straight line from {4, 9} is about 33.4 cells, and 300 steps of 0.125 cover 37.5, enough
    // to arrive.
    walk(valley, 300, 0.05);
    ASSERT_EQ(valley.world().player(), far);
    EXPECT_TRUE(valley.exploration().seen.contains(far));
    EXPECT_EQ(valley.exploration().lastCenter, far);
    EXPECT_NE(valley.world().hares, hares);
}

TEST_F(GameFixture, WalkingAwayHidesThePrompt) {
    Game game = make();
    const LabelWidth width = [](HudLabel) { return 100.0f; };
    game.updateHUD();
    seconds += 1.0 / 60;
    game.draw(1080, 612, width);
    ASSERT_TRUE(game.layout().actionPrompt);
    const uint64_t revision = game.texts().revision;
    // A click up the valley, away from the hearth.
    const float2 up = game.valley()->camera().screen(Cell{4, 6});
    game.mouse(up, PellmoorViewport::standard(), 1, MousePhase::leftDown);
    game.mouse(up, PellmoorViewport::standard(), 1, MousePhase::leftUp);
    // At 2.5 cells a second, 60 frames allow 2.5 cells, and the loop ends as soon as row 7 is
    // reached, short of the clicked cell. The limit keeps a stuck walk from looping for ever.
    for (int i = 0; i < 60 && game.valley()->world().player().y > 7; ++i) {
        seconds += 1.0 / 60;
        game.draw(1080, 612, width);
    }
    ASSERT_EQ(game.valley()->world().player(), (Cell{4, 7}));
    // No key is pressed in this walk, so the new revision comes from the frames themselves
    // noticing that the hearth went out of reach.
    EXPECT_GT(game.texts().revision, revision);
    EXPECT_EQ(game.texts().actionPrompt, "");
    EXPECT_FALSE(game.layout().actionPrompt);
}

TEST_F(GameFixture, LayoutPlacesLabelsByTheirMeasuredWidths) {
    Game game = make();
    const LabelWidth width = [](HudLabel label) { return label == HudLabel::caption ? 700.0f : 100.0f; };
    game.updateHUD();
    seconds += 12.5;
    game.update(1080, 612, width);
    EXPECT_EQ(game.layout().hud, hudFrame(1080, 612));
    EXPECT_EQ(game.layout().caption, captionFrame(1080, 700));
    // At 12.5 s the caption is half faded. No valley time was drawn before this, so its age is the
    // full 12.5 s since the opening.
    EXPECT_FLOAT_EQ(game.layout().captionAlpha, 0.5f);
    const float2 s = game.valley()->camera().screen(cellOf(WorldInteraction::hearth));
    ASSERT_TRUE(game.layout().actionPrompt);
    // Camera points are in view units and label frames in drawable pixels, three to a unit, hence
    // the factor on both coordinates.
    EXPECT_EQ(*game.layout().actionPrompt, promptFrame(1080, 612, {3 * s.x, 3 * s.y}, 100));
}

// Pointer

TEST_F(GameFixture, ClickOnOpenGroundWalksThereAndDoubleClickRuns) {
    Valley valley = valleyAt();
    const PellmoorViewport viewport = PellmoorViewport::standard();
    // A visible walkable cell a few steps from the player, with no object on it.
    std::optional<Cell> goal;
    for (Cell c : valley.exploration().visible) {
        const int64_t d = std::abs(c.x - 4) + std::abs(c.y - 9);
        const float2 p = valley.camera().screen(c);
        // The click has to mean this cell and nothing else: an object under the point would be
        // used instead, another cell might be picked there, and without a route the player would
        // stay.
        if (d >= 3 && d <= 5 && World::walkable(c) && !valley.camera().interaction(p, valley.exploration().seen) &&
            valley.camera().pick(p, valley.exploration().visible) == c &&
            !valley.exploration().route(valley.world().player(), c).empty()) {
            goal = c;
            break;
        }
    }
    ASSERT_TRUE(goal);
    const float2 point = valley.camera().screen(*goal);
    valley.mouse(point, viewport, 1, MousePhase::leftDown);
    EXPECT_TRUE(valley.guidingMouse());
    EXPECT_FALSE(valley.running());
    EXPECT_EQ(valley.lastTarget(), goal);
    EXPECT_FALSE(valley.route().empty());
    valley.mouse(point, viewport, 1, MousePhase::leftUp);
    EXPECT_FALSE(valley.guidingMouse());
    // 240 steps are 4 s, or 10 cells of walking, which leaves room for a way round to a goal
    // counted at most 5 cells off.
    walk(valley, 240);
    EXPECT_EQ(valley.world().player(), *goal);
    EXPECT_TRUE(valley.route().empty());

    // Back by double click: a run.
    const float2 home = valley.camera().screen(Cell{4, 9});
    valley.mouse(home, viewport, 1, MousePhase::leftDown);
    // The second press of a double click comes as its own event with a count of 2. The first has
    // already started a walk, and this one turns it into a run.
    valley.mouse(home, viewport, 2, MousePhase::leftDown);
    EXPECT_TRUE(valley.running());
    valley.mouse(home, viewport, 2, MousePhase::leftUp);
    // Three steps are few enough that the player is still under way, and sprinting is true during
    // the movement itself.
    walk(valley, 3);
    EXPECT_TRUE(valley.sprinting());
}

TEST_F(GameFixture, SteeringReAimsOnlyWhenThePointersCellChanges) {
    Valley valley = valleyAt();
    const PellmoorViewport viewport = PellmoorViewport::standard();
    const float2 here = valley.camera().screen(Cell{4, 8});
    valley.mouse(here, viewport, 1, MousePhase::leftDown);
    ASSERT_EQ(valley.lastTarget(), (Cell{4, 8}));
    valley.walk({{9, 9}});  // a marker: no re-route must replace it
    // One unit to the side is still over the same cell, so the drag must not replace the marker
    // route.
    valley.mouse(here + float2{1, 0}, viewport, 1, MousePhase::leftDragged);
    EXPECT_EQ(valley.route(), (std::vector<float2>{{9, 9}}));
    // A new press re-routes even to the same cell.
    valley.mouse(here, viewport, 1, MousePhase::leftDown);
    EXPECT_NE(valley.route(), (std::vector<float2>{{9, 9}}));
    // A pointer over no visible cell keeps the current walk.
    valley.walk({{9, 9}});
    valley.mouse({-5000, -5000}, viewport, 1, MousePhase::leftDragged);
    EXPECT_EQ(valley.route(), (std::vector<float2>{{9, 9}}));
    // The pointer's place is stored even when it is over no cell and the route stays as it was.
    EXPECT_EQ(valley.mousePoint(), (float2{-5000, -5000}));
    valley.mouse({-5000, -5000}, viewport, 3, MousePhase::leftDown);
    EXPECT_EQ(valley.route(), (std::vector<float2>{{9, 9}}));
    EXPECT_TRUE(valley.running());
    // A press over no cell clears the target, unlike the route, which keeps running. A count of 3
    // sets running just as 2 does.
    EXPECT_FALSE(valley.lastTarget());
    // Dragging without a press steers nothing.
    valley.mouse(here, viewport, 1, MousePhase::leftUp);
    valley.mouse(valley.camera().screen(Cell{5, 9}), viewport, 1, MousePhase::leftDragged);
    EXPECT_EQ(valley.route(), (std::vector<float2>{{9, 9}}));
}

TEST_F(GameFixture, ClickOnAnObjectUsesItInReachOrWalksUpToIt) {
    Valley valley = valleyAt();
    const PellmoorViewport viewport = PellmoorViewport::standard();
    // The hearth is beside the start: used at once, without moving.
    valley.mouse(valley.camera().screen(cellOf(WorldInteraction::hearth)), viewport, 1, MousePhase::leftDown);
    EXPECT_EQ(valley.state().message, PellmoorLine::hearthWarmth);
    EXPECT_EQ(valley.world().position, World::startPosition);
    EXPECT_FALSE(valley.guidingMouse());

    // The portal is out of reach: an approach, used once on arrival.
    ASSERT_TRUE(valley.exploration().seen.contains(cellOf(WorldInteraction::portal)));
    valley.mouse(valley.camera().screen(cellOf(WorldInteraction::portal)), viewport, 1, MousePhase::leftDown);
    EXPECT_EQ(valley.approachTarget(), WorldInteraction::portal);
    EXPECT_FALSE(valley.route().empty());
    // Walking up to an object is not steering, so moving the pointer with the button down does not
    // turn the approach aside.
    EXPECT_FALSE(valley.guidingMouse());
    EXPECT_EQ(valley.state().message, PellmoorLine::hearthWarmth);
    int uses = 0;
    for (int i = 0; i < 600 && uses == 0; ++i) {
        walk(valley, 1);
        if (valley.state().message == PellmoorLine::silentPortal) ++uses;
    }
    ASSERT_EQ(uses, 1);
    EXPECT_TRUE(isInReach(WorldInteraction::portal, valley.world().player()));
    EXPECT_FALSE(valley.approachTarget());
    EXPECT_TRUE(valley.route().empty());
    // The loop stops at the first use, so a second one has to be looked for afterwards. It would
    // restart the caption, and the unchanged time over 30 more steps shows that none came.
    const double used = valley.state().captionStarted;
    walk(valley, 30);
    EXPECT_EQ(valley.state().captionStarted, used);
}

TEST_F(GameFixture, FocusLossAndPreviewsLeaveNothingSteering) {
    Game game = make();
    // Pressed with shift and followed by a mouse press, so that a held key, the shift state and
    // steering are all set before focus is lost and each has to be cleared.
    game.input(press(KEY_W, true));
    game.mouse(game.valley()->camera().screen(Cell{4, 8}), PellmoorViewport::standard(), 1, MousePhase::leftDown);
    game.focusLost();
    EXPECT_TRUE(game.valley()->held().empty());
    EXPECT_FALSE(game.valley()->usingShift());
    EXPECT_FALSE(game.valley()->guidingMouse());

    // A study has nothing to click: a double click where the valley's ground would be starts
    // nothing and changes no label.
    const float2 ground = game.valley()->camera().screen(Cell{4, 8});
    Game art = make(GameView::artPreview);
    const uint64_t revision = art.texts().revision;
    art.mouse(ground, {{100, 100}}, 2, MousePhase::leftDown);
    EXPECT_EQ(art.pointsAtObject(ground, {{100, 100}}), false);
    EXPECT_EQ(art.texts().revision, revision);
}

// Language

// The window's shape follows the mode the game opened in: the valley's window is resizable
// with every menu and sound, the studies' are fixed with their own labels.
TEST_F(GameFixture, EachModeSaysWhatItsWindowOffers) {
    // The two studies differ in specimenLabels alone: the art preview has them and the scale study
    // does not.
    const struct {
        GameView view;
        WindowNeeds needs;
    } cases[] = {
        {GameView::valley, {.resizable = true, .menus = true, .sound = true, .worldLabels = true, .specimenLabels = false}},
        {GameView::artPreview, {.resizable = false, .menus = false, .sound = false, .worldLabels = false, .specimenLabels = true}},
        {GameView::scaleStudy, {.resizable = false, .menus = false, .sound = false, .worldLabels = false, .specimenLabels = false}},
    };
    for (const auto& c : cases) {
        const Game game = make(c.view);
        EXPECT_EQ(game.window(), c.needs) << static_cast<int>(c.view);
        EXPECT_EQ(game.view(), c.view);
    }
}

// The View menu's choices draw the valley; the artist views, which have no such menu, are
// drawn as by default whatever the player chose.
TEST_F(GameFixture, OnlyTheValleyIsDrawnWithTheViewMenusChoices) {
    for (GameView view : {GameView::valley, GameView::artPreview, GameView::scaleStudy}) {
        Preferences chosen;
        chosen.setPixelPerfect(true);
        chosen.setFigureSilhouette(false);
        const Game game(view, [this] { return seconds; }, std::move(chosen), ShortcutLabels::fallback());
        // `chosen` has been moved from by now, so the valley is compared with the choices the game
        // itself holds and the studies with default ones.
        const Choices expected = view == GameView::valley ? game.choices() : Choices{};
        EXPECT_EQ(game.viewChoices().pixelPerfect, expected.pixelPerfect) << static_cast<int>(view);
        EXPECT_EQ(game.viewChoices().figureSilhouette, expected.figureSilhouette) << static_cast<int>(view);
    }
}

// A new keyboard layout renames the keys on the labels and the controls sheet at once.
TEST_F(GameFixture, NewKeyNamesRewriteThePromptAndTheSheet) {
    Game game = make();
    game.updateHUD();
    ASSERT_EQ(game.texts().actionPrompt, "[E] Warm yourself");
    const ShortcutLabels ukrainian{.movement = "ЦФІВ", .interaction = "У", .waitHour = "Е",
                                   .waitDay = "Т", .mute = "Ь"};
    const uint64_t revision = game.texts().revision;
    game.setShortcutLabels(ukrainian);
    // One call rewrites the prompt and raises the revision by one, without a separate updateHUD.
    EXPECT_EQ(game.texts().revision, revision + 1);
    EXPECT_EQ(game.texts().actionPrompt, "[У] Warm yourself");
    EXPECT_EQ(game.controlsText(), controls(PellmoorLanguage::english, ukrainian));
    EXPECT_EQ(game.shortcutLabels().mute, "Ь");
}

TEST_F(GameFixture, ChoosingALanguageStoresItAndRewritesTheLabels) {
    const TempDir temp;
    const Settings file(temp / "settings.ini");
    // Reads the settings file itself, so the checks below see what was stored and not just what
    // the game remembers.
    const auto stored = [&file] { return file.value(keyOf(Choice::language).key); };
    Game game(GameView::valley, [this] { return seconds; }, Preferences(file, std::cerr), ShortcutLabels::fallback());
    game.updateHUD();
    const double shown = game.valley()->state().captionStarted;
    // Codes must match exactly: another case, a trailing space, an unknown language and an empty
    // code are refused, and nothing is written to the file.
    for (const char* ignored : {"UK", "uk ", "de", ""}) EXPECT_FALSE(game.selectLanguage(ignored));
    EXPECT_EQ(stored(), std::nullopt);
    EXPECT_EQ(game.language(), PellmoorLanguage::english);
    // Makes a restarted caption visible in captionStarted, which must keep its old value: a
    // translated line goes on with its age. No frame is drawn, so the HUD still says 16:00.
    seconds += 3;
    EXPECT_TRUE(game.selectLanguage("uk"));
    EXPECT_EQ(stored(), "uk");
    EXPECT_EQ(game.texts().hud, "Рік 1  ·  Осінь 5  ·  16:00");
    EXPECT_EQ(game.texts().caption, text(PellmoorLine::arrival, PellmoorLanguage::ukrainian));
    EXPECT_EQ(game.texts().actionPrompt, "[E] Зігрітися біля вогню");
    EXPECT_EQ(game.valley()->state().captionStarted, shown);
    EXPECT_EQ(game.controlsText(), controls(PellmoorLanguage::ukrainian, ShortcutLabels::fallback()));
    EXPECT_TRUE(game.selectLanguage("en"));
    // Going back to the starting language stores its code as well and does not remove the entry.
    EXPECT_EQ(stored(), "en");
}

}  // namespace
}  // namespace pellmoor
