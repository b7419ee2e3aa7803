/*
 * Checks the words, fading and placing of the status line, prompt and caption, and the menu bar's
 * titles, by calling plain functions with numbers and no window. The status, caption and prompt
 * frames measure y upwards from the view's bottom edge, and fromTop turns such a frame to a
 * top-left origin. The status line and the caption bound the band where the prompt may lie, so a
 * change to either one's margins or height also affects the prompt's limits. A text scale, chosen
 * from the screen's size and mode, can be passed to the frame functions and multiplies their sizes
 * and margins.
 */
#include "app/Hud.h"

#include <gtest/gtest.h>

#include "app/Launch.h"
#include "support/Labels.h"
#include "world/World.h"

namespace pellmoor {
namespace {

// Minutes count from midnight of Autumn 1 in year 1, so `minutesPerSeason` is Winter 1 at 00:00.
struct StatusCase {
    int64_t minute;
    PellmoorLanguage language;
    const char* expected;
};

TEST(HudText, StatusLineNamesYearSeasonDayAndClock) {
    // Days and seasons are shown from 1: four full days and 16 hours read as Autumn 5, 16:00. The
    // year number rises with spring, after only two seasons of play. A season is seven days, so
    // two seasons and seven days give Summer 1.
    const StatusCase cases[] = {
        {World::startMinute, PellmoorLanguage::english, "Year 1  ·  Autumn 5  ·  16:00"},
        {World::startMinute, PellmoorLanguage::ukrainian, "Рік 1  ·  Осінь 5  ·  16:00"},
        // First minute of winter: day 7 of the calendar.
        {minutesPerSeason, PellmoorLanguage::english, "Year 1  ·  Winter 1  ·  00:00"},
        // Spring of year 2 at 23:05 on its first day.
        {2 * minutesPerSeason + 23 * minutesPerHour + 5, PellmoorLanguage::english,
         "Year 2  ·  Spring 1  ·  23:05"},
        {2 * minutesPerSeason + 7 * minutesPerDay + 9 * minutesPerHour + 59,
         PellmoorLanguage::ukrainian, "Рік 2  ·  Літо 1  ·  09:59"},
    };
    for (const StatusCase& c : cases) {
        EXPECT_EQ(statusLine(c.minute, c.language), c.expected) << c.minute;
    }
}

TEST(HudText, PromptNamesTheInteractKeyOfTheLayoutAndTheObject) {
    // These labels name the same physical key by its Ukrainian letter, У instead of E.
    const ShortcutLabels ukrainian = ukrainianLabels();
    EXPECT_EQ(promptText(WorldInteraction::hearth, ShortcutLabels::fallback(),
                         PellmoorLanguage::english, false),
              "[E] Warm yourself");
    EXPECT_EQ(promptText(WorldInteraction::sluice, ShortcutLabels::fallback(),
                         PellmoorLanguage::english, false),
              "[E] Open the sluice");
    // The last argument turns the sluice's prompt from opening it to looking at it. The key's name
    // comes from the labels and the words from the language, as two separate arguments.
    EXPECT_EQ(promptText(WorldInteraction::sluice, ukrainian, PellmoorLanguage::ukrainian, true),
              "[У] Оглянути шлюз");
}

// `after` is in seconds from the caption's start.
struct FadeCase {
    PellmoorLine line;
    double after;
    float alpha;
};

TEST(HudCaption, ShowsFullyThenFadesInItsLastSecond) {
    // A start other than 0, so the result must come from the time elapsed and not from the clock's
    // own value.
    const double started = 1000;
    // How long a caption lasts depends on its line. Arrival has 13 seconds: full until 12, half at
    // 12.5, gone at 13 and after. The opened sluice has 9, so 8.25 leaves 0.75. A clock reading
    // before the start still shows the caption fully.
    const FadeCase cases[] = {
        {PellmoorLine::arrival, 0, 1},      {PellmoorLine::arrival, 12, 1},
        {PellmoorLine::arrival, 12.5, 0.5}, {PellmoorLine::arrival, 13, 0},
        {PellmoorLine::arrival, 60, 0},     {PellmoorLine::sluiceOpened, 8, 1},
        {PellmoorLine::sluiceOpened, 8.25, 0.75}, {PellmoorLine::sluiceOpened, 9, 0},
        {PellmoorLine::firstFruit, 12, 0},  {PellmoorLine::hearthWarmth, -1, 1},
    };
    for (const FadeCase& c : cases) {
        EXPECT_FLOAT_EQ(captionAlpha(c.line, started, started + c.after), c.alpha)
            << static_cast<int>(c.line) << " after " << c.after;
    }
}

TEST(HudLayoutMaths, StatusLineSpansTheViewBelowItsTopEdge) {
    // The margins are 20 at each side and 18 above: 612 - 18 - 20 = 574 for y, and 1080 - 40 =
    // 1040 for the width.
    EXPECT_EQ(hudFrame(1080, 612), (Frame{20, 574, 1040, 20}));
    EXPECT_EQ(hudFrame(720, 420), (Frame{20, 382, 680, 20}));
    // 30 - 40 would be negative, so the width stops at 0.
    EXPECT_EQ(hudFrame(30, 50), (Frame{20, 12, 0, 20}));
}

struct CaptionWidthCase {
    float viewWidth;
    float content;
    Frame expected;
};

TEST(HudLayoutMaths, CaptionIsAtLeast280WideAndKeeps20FromTheEdges) {
    // The width is the content plus 30, at least 280 and at most the view less 40, and the frame
    // is centred: 400 gives 430 at x (720 - 430) / 2 = 145. The view's limit wins over the 280, so
    // a view 200 wide gets 160. At 30 the width is 0 and x is the middle, 15.
    const CaptionWidthCase cases[] = {
        {720, 1000, {20, 24, 680, 42}},   // long line: the full width, wrapping
        {720, 50, {220, 24, 280, 42}},    // short line: still 280 wide
        {720, 400, {145, 24, 430, 42}},   // its own width plus 30
        {200, 50, {20, 24, 160, 42}},     // a view narrower than 320
        {30, 50, {15, 24, 0, 42}},
    };
    for (const CaptionWidthCase& c : cases) {
        EXPECT_EQ(captionFrame(c.viewWidth, c.content), c.expected) << c.viewWidth << " " << c.content;
    }
}

// The anchor's y runs down from the top of the view, while the expected frame's y runs up from the
// bottom.
struct PromptCase {
    const char* name;
    float width, height;
    float2 anchor;
    float content;
    Frame expected;
};

TEST(HudLayoutMaths, PromptSitsUnderItsObjectInsideTheBands) {
    // The width is the content plus 24, centred on the anchor and kept 8 from the sides: 540 - 62
    // = 478. For y, 612 - 300 - 36 = 276. A high object would give 566, which is held at 547, 5
    // under the status line; a low one would give -24, which is held at 72, 6 over the caption's
    // top at 66. Content of 200 in a view 100 wide is cut to 84.
    const PromptCase cases[] = {
        {"underTheObject", 1080, 612, {540, 300}, 100, {478, 276, 124, 22}},
        {"rightEdgeKeeps8", 1080, 612, {1070, 300}, 100, {948, 276, 124, 22}},
        {"leftEdgeKeeps8", 1080, 612, {5, 300}, 100, {8, 276, 124, 22}},
        {"highObjectBelowStatusLine", 1080, 612, {540, 10}, 100, {478, 547, 124, 22}},
        {"lowObjectAboveCaption", 1080, 612, {540, 600}, 100, {478, 72, 124, 22}},
        {"wideTextNarrowView", 100, 420, {90, 100}, 200, {8, 284, 84, 22}},
    };
    for (const PromptCase& c : cases) {
        EXPECT_EQ(promptFrame(c.width, c.height, c.anchor, c.content), c.expected) << c.name;
    }
}

TEST(HudLayoutMaths, FramesTurnToTopLeftOrigin) {
    // The new y is the view's height less the old y and the frame's height: 612 - 574 - 20 = 18.
    EXPECT_EQ(fromTop({20, 574, 1040, 20}, 612), (Frame{20, 18, 1040, 20}));
    EXPECT_EQ(fromTop({8, 72, 84, 22}, 420), (Frame{8, 326, 84, 22}));
    EXPECT_EQ(previewHudFrame(1080), (Frame{22, 12, 1036, 61}));
}

struct ScreenCase {
    float width, height;
    bool fullScreen;
    float scale;
};

TEST(HudTextScale, GrowsOnlyInFullScreenOnAHandheldsScreen) {
    const float large = handheldTextScale;
    // The limit of 1280 by 800 is inclusive, and one more pixel either way is too much. Width and
    // height are not exchanged, so 800 by 1280 counts as too high.
    const ScreenCase cases[] = {
        {1280, 800, true, large},   {1280, 800, false, 1},  {1280, 720, true, large},
        {800, 480, true, large},    {800, 480, false, 1},   {1281, 800, true, 1},
        {1280, 801, true, 1},       {1920, 1200, true, 1},  {1920, 1080, true, 1},
        {2560, 1600, true, 1},      {800, 1280, true, 1},
    };
    for (const ScreenCase& c : cases) {
        EXPECT_EQ(hudTextScale(c.width, c.height, c.fullScreen), c.scale)
            << c.width << "x" << c.height << (c.fullScreen ? " full screen" : " windowed");
    }
}

// Scaled sizes carry rounding errors, so exact equality would be too strict; each side may differ
// by 0.01.
void expectNear(Frame actual, Frame expected, const char* name) {
    EXPECT_NEAR(actual.x, expected.x, 0.01) << name;
    EXPECT_NEAR(actual.y, expected.y, 0.01) << name;
    EXPECT_NEAR(actual.width, expected.width, 0.01) << name;
    EXPECT_NEAR(actual.height, expected.height, 0.01) << name;
}

// Larger text takes larger frames: heights, margins, offsets and the caption's least width
// grow with it, and content widths measured at the standard size grow too.
TEST(HudLayoutMaths, LargerTextGrowsTheFramesWithIt) {
    const float s = handheldTextScale;
    expectNear(hudFrame(1280, 800, s), {20 * s, 800 - 38 * s, 1280 - 40 * s, 20 * s}, "status line");
    expectNear(captionFrame(1280, 50, s), {640 - 140 * s, 24 * s, 280 * s, 42 * s}, "short caption");
    expectNear(captionFrame(1280, 400, s), {640 - 215 * s, 24 * s, 430 * s, 42 * s}, "caption");
    expectNear(captionFrame(1280, 2000, s), {20 * s, 24 * s, 1280 - 40 * s, 42 * s}, "long caption");
    // The anchor is a point in the picture and does not scale; only the offset and size do, hence
    // 800 - 300 = 500 less 36 times the scale.
    expectNear(promptFrame(1280, 800, {640, 300}, 100, s), {640 - 62 * s, 500 - 36 * s, 124 * s, 22 * s},
               "prompt");
    // 132 is the prompt's width of 124 plus the margin of 8, both scaled.
    expectNear(promptFrame(1280, 800, {1275, 300}, 100, s), {1280 - 132 * s, 500 - 36 * s, 124 * s, 22 * s},
               "prompt at the right edge");
    expectNear(previewHudFrame(1280, s), {22 * s, 12 * s, 1280 - 44 * s, 61 * s}, "artist views");
}

// The growth study's names grow about their centres, so each stays under its figure, and
// at the larger size they still neither meet nor leave the view.
TEST(HudLayoutMaths, SpecimenNamesGrowAboutTheirCentresAndNeverMeet) {
    const float s = handheldTextScale;
    // Starts at the view's left edge, so the first name is checked against that edge and each
    // later one against its neighbour. The labels must therefore be listed from left to right.
    float rightOfLast = 0;
    for (const SpecimenLabel& specimen : specimenLabels) {
        SCOPED_TRACE(specimen.text);
        EXPECT_EQ(specimenFrame(specimen.frame, 1), specimen.frame);
        const Frame f = specimen.frame, grown = specimenFrame(f, s);
        // Half of the added size goes to each side: a frame 100 wide at x 50, grown by 1.2,
        // becomes 120 wide at x 40, and its centre stays at 100.
        expectNear(grown, {f.x + f.width / 2 * (1 - s), f.y + f.height / 2 * (1 - s), f.width * s, f.height * s},
                   "grown");
        EXPECT_GT(grown.x, rightOfLast);
        rightOfLast = grown.x + grown.width;
    }
    EXPECT_LT(rightOfLast, viewWidth);
}

// Wherever the object stands, the prompt stays inside the view, clear of the status line
// above and the caption band below, at either size of text.
TEST(HudLayoutMaths, PromptNeverOverlapsTheStatusLineOrTheCaptionBand) {
    const float width = 1280, height = 800;
    for (const float s : {1.0f, handheldTextScale}) {
        const Frame status = hudFrame(width, height, s);
        // A very long text gives the caption its full width.
        const Frame caption = captionFrame(width, 2000, s);
        // Runs 50 beyond each edge, since an object may lie outside the view while its prompt must
        // not.
        for (float y = -50; y <= height + 50; y += 10) {
            for (float x = -50; x <= width + 50; x += 30) {
                const Frame prompt = promptFrame(width, height, {x, y}, 300, s);
                SCOPED_TRACE(testing::Message() << "scale " << s << " at " << x << "," << y);
                EXPECT_GE(prompt.x, 0);
                EXPECT_LE(prompt.x + prompt.width, width);
                // With y upwards, the prompt's y plus its height is its top edge, which may touch
                // the status line but not cross it.
                EXPECT_LE(prompt.y + prompt.height, status.y);
                EXPECT_GE(prompt.y, caption.y + caption.height);
            }
        }
        // The notice hangs below the status line.
        const Frame statusFromTop = fromTop(status, height);
        // The notice's top is measured downwards, so the status line has to be turned to the same
        // origin before the two are compared.
        EXPECT_GT(noticeTop(s), statusFromTop.y + statusFromTop.height) << s;
    }
}

TEST(HudMenus, TitlesFollowTheLanguage) {
    const MenuTitles en = menuTitles(PellmoorLanguage::english);
    EXPECT_EQ(en.quit, "Quit Pellmoor");
    EXPECT_EQ(en.language, "Language");
    EXPECT_EQ(en.view, "View");
    EXPECT_EQ(en.fullScreen, "Toggle Full Screen");
    EXPECT_EQ(en.pixelPerfect, "Pixel-Perfect Picture");
    EXPECT_EQ(en.help, "Help");
    EXPECT_EQ(en.controls, "Controls…");
    const MenuTitles uk = menuTitles(PellmoorLanguage::ukrainian);
    EXPECT_EQ(uk.quit, "Вийти з Pellmoor");
    EXPECT_EQ(uk.language, "Мова");
    EXPECT_EQ(uk.view, "Вигляд");
    // The menu bar's wording is longer than the title the menu over the picture uses for its own
    // full screen entry, so the two texts are not interchangeable.
    EXPECT_EQ(uk.fullScreen, "Перемкнути повноекранний режим");
    EXPECT_EQ(uk.pixelPerfect, "Піксельно точне зображення");
    EXPECT_EQ(uk.help, "Довідка");
    EXPECT_EQ(uk.controls, "Керування…");
}

}  // namespace
}  // namespace pellmoor
