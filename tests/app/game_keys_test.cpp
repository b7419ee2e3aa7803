// The game as it starts, and what its keys do in the valley and in the artist views.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "support/Speaking.h"

namespace pellmoor {
namespace {

TEST_F(GameFixture, NewGameStartsAtFourInTheAfternoonOfAutumnBesideTheHearth) {
    Game game = make();
    // Minutes count from midnight of the first day: 6720 = 4 * 1440 + 16 * 60, four full days and
    // sixteen hours. The HUD counts days from one, so the same minute reads as day 5, 16:00.
    EXPECT_EQ(game.valley()->world().minute, 6720);
    EXPECT_EQ(game.valley()->world().player(), (Cell{4, 9}));
    EXPECT_EQ(game.valley()->state().message, PellmoorLine::arrival);
    // The camera centres on the player's cell at its elevation, so the projection needs both the
    // cell and the height of the ground there.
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
    // The presence of `scaleStudy` is what tells the two artist views apart: both are an
    // ArtPreview, and only the scale study fills it in.
    EXPECT_FALSE(growth.scaleStudy.has_value());
    EXPECT_EQ(growth.stage, GrowthStage::mature);
    EXPECT_EQ(growth.lighting, PreviewLighting::daylight);
    EXPECT_TRUE(growth.playing);
    Game scale = make(GameView::scaleStudy);
    // The artist view is checked first, so the study is not reached through a null pointer.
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
    // A walk can be under way in two forms, a route towards an approach target or a route guided
    // by the held pointer. A movement key has to end either one, or the player would be pulled two
    // ways.
    Valley valley = valleyAt();
    const PellmoorViewport viewport = PellmoorViewport::standard();
    // A walk up to an object out of reach...
    valley.mouse(valley.camera().screen(cellOf(WorldInteraction::portal)), viewport, 1, MousePhase::leftDown);
    // Both must be set before the key goes down, or the checks after it would pass without
    // anything having been cancelled.
    ASSERT_TRUE(valley.approachTarget());
    ASSERT_FALSE(valley.route().empty());
    valley.input(press(KEY_W));
    EXPECT_EQ(valley.held(), (std::set<uint16_t>{KEY_W}));
    EXPECT_TRUE(valley.route().empty());
    EXPECT_FALSE(valley.approachTarget());
    // W is released so that the next press is a fresh one, starting from an empty set of held
    // keys.
    valley.input(release(KEY_W));
    // ...and a walk the pointer steers.
    valley.mouse(valley.camera().screen(Cell{4, 8}), viewport, 1, MousePhase::leftDown);
    ASSERT_TRUE(valley.guidingMouse());
    valley.input(press(KEY_W));
    EXPECT_FALSE(valley.guidingMouse());
    EXPECT_TRUE(valley.route().empty());
    valley.walk({{5, 9}});
    // A repeat of a key already held adds no second entry to the set, and no route remains beside
    // the held key.
    valley.input(again(KEY_W));
    EXPECT_EQ(valley.held().size(), 1u);
    EXPECT_TRUE(valley.route().empty());
    // Two keys are held for a moment; releasing W must take out W alone and leave the other
    // walking.
    valley.input(press(KEY_DOWN));
    valley.input(release(KEY_W));
    EXPECT_EQ(valley.held(), (std::set<uint16_t>{KEY_DOWN}));
    valley.input(release(KEY_A));  // never pressed
    EXPECT_EQ(valley.held(), (std::set<uint16_t>{KEY_DOWN}));
}

// One row of the wait table: the events go in order to a fresh game, and `minutes` is how far the
// clock must have moved from 6720. The third value of each event marks a repeat from a key held
// down.
struct WaitCase {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters and
    // digits, as GoogleTest requires.
    const char* name;
    std::vector<KeyEvent> events;
    int64_t minutes;
};

class GameWaits : public GameFixture, public testing::WithParamInterface<WaitCase> {};

TEST_P(GameWaits, WaitKeysJumpTheClockOncePerPress) {
    Game game = make();
    for (const KeyEvent& e : GetParam().events) game.input(e);
    // The difference from the start makes the expected value the sum of the waits: an hour and a
    // day in `twoPresses` give 60 + 1440 = 1500, while the held T gives 60 however many repeats
    // follow.
    EXPECT_EQ(game.valley()->world().minute - 6720, GetParam().minutes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameWaits,
    testing::Values(
        WaitCase{"hour", {{KEY_T, true, false, false}}, minutesPerHour},
        WaitCase{"day", {{KEY_N, true, false, false}}, minutesPerDay},
        WaitCase{"heldHourDoesNotRepeat",
                 {{KEY_T, true, false, false}, {KEY_T, true, true, false}, {KEY_T, true, true, false},
                  {KEY_T, false, false, false}},
                 minutesPerHour},
        WaitCase{"twoPresses",
                 {{KEY_T, true, false, false}, {KEY_T, false, false, false}, {KEY_N, true, false, true}},
                 minutesPerHour + minutesPerDay},
        WaitCase{"releaseAlone", {{KEY_N, false, false, false}}, 0},
        WaitCase{"sameKeysOfOtherLayoutsDoNothingElse", {{KEY_SPACE, true, false, false}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameFixture, HourWaitAtHalfPastElevenCrossesIntoTheNextDay) {
    // 13 * 1440 + 23 * 60 + 30 is minute 20130. An hour later it is 20190 = 14 * 1440 + 30, half
    // past midnight on day number 14, since dayNumber() counts from zero. The day's wait then
    // leads to 21630 = 15 * 1440 + 30.
    Game game = makeAt({.minute = 13 * minutesPerDay + 23 * minutesPerHour + 30});  // the last evening of winter
    game.input(press(KEY_T));
    EXPECT_EQ(hourOfDay(game.valley()->world().minute), 0);
    EXPECT_EQ(minuteOfHour(game.valley()->world().minute), 30);
    EXPECT_EQ(dayNumber(game.valley()->world().minute), 14);
    // The jump has to run what happens at midnight too, not just move the clock: the births show
    // that the new day was really entered.
    EXPECT_EQ(game.valley()->world().hares.animals.size(), 9u);  // the first spring day's births
    game.input(press(KEY_N));
    EXPECT_EQ(game.valley()->world().minute, 15 * minutesPerDay + 30);
}

TEST_F(GameFixture, EveryKeyEventCarriesShiftAndFreshPressesRefreshTheHud) {
    Game game = make();
    // Shift travels as a flag on each event and not as a key of its own. The release below carries
    // no flag, and that alone ends it.
    game.input(press(KEY_D, true));
    EXPECT_TRUE(game.valley()->usingShift());
    game.input(release(KEY_D));
    EXPECT_FALSE(game.valley()->usingShift());
    // Taken after the D events, so the count covers only the keys below. Space has no use in the
    // valley and still refreshes the HUD once; its repeat and its release do not, and neither does
    // W, although that is a fresh press.
    const uint64_t before = game.texts().revision;
    game.input(press(KEY_SPACE));
    EXPECT_EQ(game.texts().revision, before + 1);
    game.input(again(KEY_SPACE));
    game.input(release(KEY_SPACE));
    game.input(press(KEY_W));
    EXPECT_EQ(game.texts().revision, before + 1);
}

TEST_F(GameFixture, InteractKeyUsesTheObjectInReachOncePerPress) {
    Game game = make();
    // The clock moves away from the start, so a caption time equal to `seconds` can only come from
    // this press and not from the arrival line.
    seconds += 30;
    game.input(press(KEY_E));
    EXPECT_EQ(game.valley()->state().message, PellmoorLine::hearthWarmth);
    EXPECT_EQ(game.valley()->state().captionStarted, seconds);

    Game sluice = makeAt({.position = {7, 4}});
    sluice.input(press(KEY_E));
    EXPECT_EQ(sluice.valley()->state().message, PellmoorLine::sluiceOpened);
    // No time has passed in the valley, so the sluice opens at the very minute the game started.
    EXPECT_EQ(sluice.valley()->world().sluiceOpenedAt, 6720);
    sluice.input(again(KEY_E));
    // A second use would already say `sluiceAlreadyOpen`, so the unchanged message proves that the
    // repeat was ignored. The fresh press after it does count as that second use.
    EXPECT_EQ(sluice.valley()->state().message, PellmoorLine::sluiceOpened);
    sluice.input(press(KEY_E));
    EXPECT_EQ(sluice.valley()->state().message, PellmoorLine::sluiceAlreadyOpen);
    sluice.updateHUD();
    EXPECT_EQ(sluice.texts().actionPrompt, "[E] Inspect the sluice");

    // Nowhere near anything: only the HUD is refreshed.
    Game away = makeAt({.position = at(openGround(2))});
    // The chosen ground must really be out of reach of every object, or the key would act and the
    // comparisons below would mean nothing.
    ASSERT_FALSE(away.valley()->world().nearbyInteraction());
    const PellmoorLine said = away.valley()->state().message;
    const double shown = away.valley()->state().captionStarted;
    const uint64_t revision = away.texts().revision;
    // With the clock moved on, a caption restarted by mistake would show a time different from
    // `shown`.
    seconds += 5;
    away.input(press(KEY_E));
    EXPECT_EQ(away.valley()->state().message, said);
    EXPECT_EQ(away.valley()->state().captionStarted, shown);
    EXPECT_EQ(away.texts().revision, revision + 1);
    EXPECT_EQ(away.texts().actionPrompt, "");
}

// Keyboard, artist views

struct PreviewKeyCase {
    const char* name;
    // Selects the scale study. The flag is needed because previewState() leaves `scaleStudy`
    // empty, and the test adds a default one itself.
    bool scale;
    ArtPreview start;
    std::vector<uint16_t> presses;
    ArtPreview expected;
    // Tells whether a key acted on the study. It covers two signs at once, a higher text revision
    // and a tick brought up to the clock, so false means that both stay as they were.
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
    // The game is built straight from a prepared preview and not from a view, which lets a case
    // start at any frame, stage or elapsed time.
    Game game(start, [this] { return seconds; }, speaking(PellmoorLanguage::english), ShortcutLabels::fallback());
    const uint64_t revision = game.texts().revision;
    // The clock moves before the first key, so the study's tick equals `seconds` only if a key has
    // brought it up to date.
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
    // Exact comparison is sound here: the elapsed time is either left untouched or set to zero,
    // never computed.
    EXPECT_EQ(p.elapsed, c.expected.elapsed);
    // Only growth is checked, not its size, because a row with several keys may refresh the texts
    // several times.
    EXPECT_EQ(game.texts().revision > revision, c.hudRefreshed);
    EXPECT_EQ(game.artistView()->tick() == seconds, c.hudRefreshed);
    EXPECT_TRUE(game.artistView()->held().empty());
    EXPECT_EQ(game.valley(), nullptr);
}

using GS = GrowthStage;
using PL = PreviewLighting;
// The loop has 48 frames, so right from 47 gives 0 and left from 0 gives 47; a step also pauses
// and clears the elapsed time. Space toggles playing and clears it too: two presses restore
// `playing`, but 0.07 becomes 0. Down moves to an older stage and up to a younger one. Of several
// lighting keys the last wins, so 3 then 2 leaves dusk. In the scale study the arrows walk, so the
// frame stays at 3 and the HUD is not refreshed.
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
    // before the set is empty.
    EXPECT_EQ(game.artistView()->held(), (std::set<uint16_t>{KEY_D, KEY_RIGHT}));
    const float2 before = game.artistView()->preview().scaleStudy->player;
    seconds += 0.03;
    // Walking happens while drawing, over the time since the last tick; the key presses alone do
    // not move the player.
    game.draw(1080, 612);
    const float2 after = game.artistView()->preview().scaleStudy->player;
    EXPECT_GT(after.x, before.x);  // to the right of the screen
    // Two keys to the right must not add any drift up or down, so this value stays exactly the
    // same.
    EXPECT_EQ(after.y, before.y);
    game.input(release(KEY_RIGHT));
    game.input(release(KEY_D));
    EXPECT_TRUE(game.artistView()->held().empty());
}

}  // namespace
}  // namespace pellmoor
