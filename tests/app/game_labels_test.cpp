// The labels' places and texts, the window each view asks for, and the choices that rename them.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "GameFixture.h"
#include "support/TempDir.h"
#include "text/ControlsSheet.h"

namespace pellmoor {
namespace {

TEST_F(GameFixture, WalkingAwayHidesThePrompt) {
    Game game = make();
    // A fixed width stands for measured text, so the layout can be checked without any font.
    const LabelWidth width = [](HudLabel) { return 100.0f; };
    game.updateHUD();
    seconds += 1.0 / 60;
    game.draw(1080, 612, width);
    // The prompt must be visible first, otherwise its absence at the end would show nothing.
    ASSERT_TRUE(game.layout().actionPrompt);
    const uint64_t revision = game.texts().revision;
    // A click up the valley, away from the hearth.
    const float2 up = game.valley()->camera().screen(Cell{4, 6});
    game.mouse(up, PellmoorViewport::standard(), 1, MousePhase::leftDown);
    game.mouse(up, PellmoorViewport::standard(), 1, MousePhase::leftUp);
    // At most one second of frames, so a player who is stuck ends the loop and fails the check
    // below instead of hanging the test. The click aims at row 6 and the loop stops on reaching
    // row 7, already out of the hearth's reach.
    for (int i = 0; i < 60 && game.valley()->world().player().y > 7; ++i) {
        seconds += 1.0 / 60;
        game.draw(1080, 612, width);
    }
    ASSERT_EQ(game.valley()->world().player(), (Cell{4, 7}));
    // updateHUD() is not called again after the click: drawing has to notice by itself that the
    // nearby object is gone and rewrite the texts.
    EXPECT_GT(game.texts().revision, revision);
    EXPECT_EQ(game.texts().actionPrompt, "");
    EXPECT_FALSE(game.layout().actionPrompt);
}

TEST_F(GameFixture, LayoutPlacesLabelsByTheirMeasuredWidths) {
    Game game = make();
    // The caption gets a width of its own, so a layout that took another label's width would put
    // it in the wrong place.
    const LabelWidth width = [](HudLabel label) { return label == HudLabel::caption ? 700.0f : 100.0f; };
    game.updateHUD();
    // The caption began with the game, and 12.5 seconds later it is halfway through fading out,
    // hence the alpha of 0.5 below.
    seconds += 12.5;
    game.update(1080, 612, width);
    EXPECT_EQ(game.layout().hud, hudFrame(1080, 612));
    EXPECT_EQ(game.layout().caption, captionFrame(1080, 700));
    EXPECT_FLOAT_EQ(game.layout().captionAlpha, 0.5f);
    const float2 s = game.valley()->camera().screen(cellOf(WorldInteraction::hearth));
    ASSERT_TRUE(game.layout().actionPrompt);
    // The camera gives the hearth in the valley's own pixels. A window of 1080 by 612 shows each
    // of them three times as large, so the point is multiplied by 3 before the prompt is placed.
    EXPECT_EQ(*game.layout().actionPrompt, promptFrame(1080, 612, {3 * s.x, 3 * s.y}, 100));
}

// Full screen on a handheld's screen the labels grow; on a larger screen, or in a window on
// the handheld, they keep the standard size.
TEST_F(GameFixture, FullScreenOnAHandheldLaysTheLabelsOutForLargerText) {
    const LabelWidth width = [](HudLabel label) { return label == HudLabel::caption ? 700.0f : 100.0f; };
    const struct {
        bool fullScreen;
        float screenWidth, screenHeight;
        float scale;
    } cases[] = {
        {true, 1280, 800, handheldTextScale},
        {false, 1280, 800, 1},
        {true, 1920, 1200, 1},
    };
    // One game through them in turn: leaving full screen brings the standard size back.
    Game game = make();
    game.updateHUD();
    for (const auto& c : cases) {
        game.setFullScreen(c.fullScreen, c.screenWidth, c.screenHeight);
        seconds += 1.0 / 60;
        game.update(1280, 800, width);
        SCOPED_TRACE(testing::Message() << c.screenWidth << "x" << c.screenHeight << " " << c.fullScreen);
        EXPECT_EQ(game.layout().textScale, c.scale);
        EXPECT_EQ(game.layout().hud, hudFrame(1280, 800, c.scale));
        EXPECT_EQ(game.layout().caption, captionFrame(1280, 700, c.scale));
        const float2 s = game.valley()->camera().screen(cellOf(WorldInteraction::hearth));
        ASSERT_TRUE(game.layout().actionPrompt);
        EXPECT_EQ(*game.layout().actionPrompt,
                  promptFrame(1280, 800, PellmoorViewport::pointAt(s), 100, c.scale));
    }
}

// Language

// The window's shape follows the mode the game opened in: the valley's window is resizable
// with every menu and sound, the studies' are fixed with their own labels.
TEST_F(GameFixture, EachModeSaysWhatItsWindowOffers) {
    // `specimenLabels` is true for the art preview alone, and it is the one value in which the two
    // studies differ.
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
        // The view's number is printed on failure, since the loop would otherwise not tell which
        // row was wrong.
        EXPECT_EQ(game.window(), c.needs) << static_cast<int>(c.view);
        EXPECT_EQ(game.view(), c.view);
    }
}

// The View menu's choices draw the valley; the artist views, which have no such menu, are
// drawn as by default whatever the player chose.
TEST_F(GameFixture, OnlyTheValleyIsDrawnWithTheViewMenusChoices) {
    for (GameView view : {GameView::valley, GameView::artPreview, GameView::scaleStudy}) {
        Preferences chosen;
        // Both values are the opposite of their defaults, so a view that ignores the choices can
        // be told from one that follows them.
        chosen.setPixelPerfect(true);
        chosen.setFigureSilhouette(false);
        const Game game(view, [this] { return seconds; }, std::move(chosen), ShortcutLabels::fallback());
        // For the valley the expected values are the game's own choices, for the studies a default
        // Choices, although the same preferences were handed to all three.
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
    // The letters are Cyrillic, the ones that the same physical keys carry on a Ukrainian layout;
    // the У in the prompt below is therefore not a Latin Y.
    const ShortcutLabels ukrainian{.movement = "ЦФІВ", .interaction = "У", .waitHour = "Е",
                                   .waitDay = "Т", .mute = "Ь"};
    const uint64_t revision = game.texts().revision;
    game.setShortcutLabels(ukrainian);
    // Exactly one new revision, and without a call to updateHUD(): setting the names rewrites the
    // texts by itself.
    EXPECT_EQ(game.texts().revision, revision + 1);
    EXPECT_EQ(game.texts().actionPrompt, "[У] Warm yourself");
    EXPECT_EQ(game.controlsText(), controls(PellmoorLanguage::english, ukrainian));
    EXPECT_EQ(game.shortcutLabels().mute, "Ь");
}

TEST_F(GameFixture, ChoosingALanguageStoresItAndRewritesTheLabels) {
    const TempDir temp;
    const Settings file(temp / "settings.ini");
    // Asks for the stored value at each call, so the same lambda serves before and after every
    // choice.
    const auto stored = [&file] { return file.value(keyOf(Choice::language).key); };
    Game game(GameView::valley, [this] { return seconds; }, Preferences(file, std::cerr), ShortcutLabels::fallback());
    game.updateHUD();
    const double shown = game.valley()->state().captionStarted;
    // Codes must match exactly: capitals, a trailing space, a language the game does not have and
    // an empty string are all refused, and a refusal leaves both the file and the language as they
    // were.
    for (const char* ignored : {"UK", "uk ", "de", ""}) EXPECT_FALSE(game.selectLanguage(ignored));
    EXPECT_EQ(stored(), std::nullopt);
    EXPECT_EQ(game.language(), PellmoorLanguage::english);
    // Time passes before the switch, so a caption restarted by the new language would no longer
    // match `shown`. The line is translated in place and goes on fading from its first showing.
    seconds += 3;
    EXPECT_TRUE(game.selectLanguage("uk"));
    EXPECT_EQ(stored(), "uk");
    EXPECT_EQ(game.texts().hud, "Рік 1  ·  Осінь 5  ·  16:00");
    EXPECT_EQ(game.texts().caption, text(PellmoorLine::arrival, PellmoorLanguage::ukrainian));
    EXPECT_EQ(game.texts().actionPrompt, "[E] Зігрітися біля вогню");
    EXPECT_EQ(game.valley()->state().captionStarted, shown);
    EXPECT_EQ(game.controlsText(), controls(PellmoorLanguage::ukrainian, ShortcutLabels::fallback()));
    EXPECT_TRUE(game.selectLanguage("en"));
    EXPECT_EQ(stored(), "en");
}

}  // namespace
}  // namespace pellmoor
