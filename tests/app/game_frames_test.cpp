// The game frame by frame: the clock, the artist views' animation, and walking by keys and routes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "GameFixture.h"
#include "support/Speaking.h"

namespace pellmoor {
namespace {

// Frame tick

TEST_F(GameFixture, WorldFramesAdvanceTheClockMoveAndDraw) {
    int followed = 0;
    int64_t followedMinute = -1;
    Game game = make(GameView::valley, PellmoorLanguage::english, {.followWorld = [&](const World& w) {
                         ++followed;
                         followedMinute = w.minute;
                     }});
    const double start = seconds;
    for (int k = 1; k <= 10; ++k) {
        // Each time is worked out from the start, not added to the last one, so rounding doesn't
        // build up towards the tenth frame.
        seconds = start + 0.4 * k;
        game.draw(1080, 612);
        // The callback must see the minute this frame has just reached, not the one before it.
        EXPECT_EQ(followedMinute, game.valley()->world().minute);
    }
    // One second is one game minute: ten frames of 0.4 s make 4 s, and 6720 + 4 = 6724.
    EXPECT_EQ(game.valley()->world().minute, 6724);
    EXPECT_EQ(game.valley()->frame(), 10);
    EXPECT_EQ(followed, 10);
    // The viewport is a third of the drawn size: 1080 / 3 = 360 and 612 / 3 = 204.
    EXPECT_EQ(game.valley()->camera().viewport.size, (float2{360, 204}));
    EXPECT_FALSE(game.scene().vertices.empty());
    // 6724 is four whole days of 1440 minutes and 964 more, which is the fifth day at 16:04.
    EXPECT_EQ(game.texts().hud, "Year 1  ·  Autumn 5  ·  16:04");
    game.draw(1920, 1080);
    EXPECT_EQ(game.valley()->camera().viewport.size, (float2{640, 360}));
    // A view with almost no size still gets a viewport of one by one, never zero.
    game.draw(2, 0);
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
    // A second adds twelve frames, the same rate as six in half a second in the next test, so 40
    // goes to 52 and wraps round to 4.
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
    seconds += 1.0;
    paused.draw(500, 500);
    EXPECT_EQ(paused.artistView()->preview().frame, 4);
    // Exact equality is right here, as a paused study must leave the time already spent in its
    // frame untouched.
    EXPECT_EQ(paused.artistView()->preview().elapsed, 0.03);
    EXPECT_EQ(paused.layout().hud, previewHudFrame(500));
    for (const Game* study : {&game, &paused}) EXPECT_EQ(study->valley(), nullptr);
    EXPECT_EQ(followed, 0);
}

TEST_F(GameFixture, ClockGoingBackOrReadingGarbageLeavesTheWorldAndTheStudyStill) {
    Game game = make();
    // D stays down for the whole test, so any time wrongly let through would show as movement.
    game.input(press(KEY_D));
    // Thirty steps of 0.02 s leave 0.6 s on the clock, short of a full game minute.
    for (int i = 0; i < 30; ++i) {
        seconds += 0.02;
        game.draw(1080, 612);
    }
    const World before = game.valley()->world();
    const float2 view = game.valley()->camera().center;
    const double good = seconds;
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
    // 0.6 s pending and 2.5 s new make 3.1 s, hence three minutes. A NaN or infinite reading kept
    // as the last one would spoil this difference.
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
    seconds = back + 0.5;
    study.draw(1080, 612);
    // Counted from `back`, the last finite reading, half a second adds six frames to 10.
    EXPECT_EQ(study.artistView()->preview().frame, 16);
}

// Movement

struct SpeedCase {
    const char* name;
    bool shift;
    bool running;
    double frameSeconds;
    int frames;
    // The distance expected along x. A frame counts for at most 0.05 s, so ten frames of 0.1 s
    // walk 10 × 0.05 × 2.5 = 1.25 cells, and a stall of 3 s while running covers 0.05 × 8 = 0.4.
    float cells;
};

class GameSpeeds : public GameFixture, public testing::WithParamInterface<SpeedCase> {};

TEST_P(GameSpeeds, RoutesAreWalkedAtTheirSpeedWithLongFramesClamped) {
    const SpeedCase& c = GetParam();
    // The route is 36 cells long and the longest case covers 8, so no case arrives early and cuts
    // its distance short.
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

// The case names become part of the test names, where GoogleTest allows no spaces or punctuation.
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
    walk(valley, 10, 0.05);
    EXPECT_TRUE(valley.route().empty());
    // About 0.275 cells were left and ten steps could cover 1.25, so the walk must stop exactly on
    // the last point without overshooting.
    EXPECT_EQ(valley.world().position, (float2{4.1f, 20.3f}));
    EXPECT_EQ(valley.stride(), 0);  // standing again
}

TEST_F(GameFixture, KeyWalkGoesTheKeysWayAtWalkingSpeed) {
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
    // No shift key event is sent here: the shift flag carried by the letter keys is enough to
    // start the sprint.
    valley.input(press(KEY_A, true));
    valley.input(release(KEY_D, true));
    walk(valley, 1);
    EXPECT_EQ(valley.facing(), -1);
    EXPECT_TRUE(valley.sprinting());
    // Straight up the screen keeps the facing.
    valley.input(release(KEY_A));
    valley.input(press(KEY_W));
    walk(valley, 5);
    EXPECT_EQ(valley.facing(), -1);
}

TEST_F(GameFixture, OppositeKeysCancelUntilOneIsReleased) {
    const Cell open = openGround(3);
    Valley valley = valleyAt({.position = at(open)});
    // The route leads towards larger x and y, so if it were still followed while the keys cancel
    // each other, the position would change.
    valley.walk({{40, 40}});
    valley.input(press(KEY_W));
    valley.input(press(KEY_S));
    walk(valley, 30);
    EXPECT_EQ(valley.world().position, at(open));
    EXPECT_EQ(valley.stride(), 0);
    valley.input(release(KEY_S));
    walk(valley, 6);
    // Both coordinates fall, away from the route's end, so it is W that moves the player now.
    EXPECT_LT(valley.world().position.x, at(open).x);
    EXPECT_LT(valley.world().position.y, at(open).y);
}

TEST_F(GameFixture, KeyWalkSlidesAlongAWallAndNeverEntersIt) {
    const std::optional<Cell> found = wallCell();
    ASSERT_TRUE(found);
    Valley valley = valleyAt({.position = at(*found)});
    valley.input(press(KEY_W));  // cell direction (-1, -1)
    walk(valley, 20);
    // Past half a cell in y the player has left the starting cell, while x stays short of that
    // border because the wall holds it. Twenty unhindered steps would cover about 0.59 on each
    // axis.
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
    EXPECT_NEAR(valley.stride(), 0.5f, 1e-4);
    // An empty route replaces the old one, and the step after it finds the player standing and
    // resets the stride.
    valley.walk({});
    walk(valley, 1);
    EXPECT_EQ(valley.stride(), 0);
}

TEST_F(GameFixture, CameraEasesASixthOfTheGapPerFrame) {
    Valley valley = valleyAt({.position = at(openGround(3))});
    valley.input(press(KEY_D));
    // A 60 Hz frame closes a sixth of the gap; a long frame counts 0.05 s: half the gap.
    for (const auto& [dt, share] : {std::pair{1.0 / 60, 1.0f / 6}, std::pair{0.5, 0.5f}}) {
        // The centre is read before the step but the gap is measured to the position after it,
        // because the camera eases towards where the player has just arrived.
        const float2 before = valley.camera().center;
        walk(valley, 1, dt);
        const float2 p = valley.world().position;
        const float2 gap = Camera::project(p, World::elevation(p)) - before;
        // With no gap the two checks below would hold whatever the camera did.
        ASSERT_NE(gap, float2{});
        EXPECT_NEAR(valley.camera().center.x - before.x, gap.x * share, 1e-3) << dt;
        EXPECT_NEAR(valley.camera().center.y - before.y, gap.y * share, 1e-3) << dt;
    }
}

TEST_F(GameFixture, RevealFollowsThePlayerAndHaresLiveEveryStep) {
    Valley valley = valleyAt();
    const HarePopulation hares = valley.world().hares;
    const Cell far{30, 30};
    ASSERT_TRUE(World::walkable(far));
    // Had the cell been seen already, finding it in the set after the walk would prove nothing.
    ASSERT_FALSE(valley.exploration().seen.contains(far));
    valley.walk({at(far)});  // straight there, as a route is trusted
    // 300 steps of 0.05 s at 2.5 cells a second reach 37.5 cells, enough for the roughly 33.4 from
    // the start to `far`.
    walk(valley, 300, 0.05);
    ASSERT_EQ(valley.world().player(), far);
    EXPECT_TRUE(valley.exploration().seen.contains(far));
    EXPECT_EQ(valley.exploration().lastCenter, far);
    EXPECT_NE(valley.world().hares, hares);
}

}  // namespace
}  // namespace pellmoor
