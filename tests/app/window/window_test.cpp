// The real game window under a virtual X server, driven by real input events and judged by
// screenshots.
#include <gtest/gtest.h>

#include "XWindow.h"

namespace pellmoor {
namespace {

using namespace windowtest;

TEST_F(WindowTest, OpensOnTheWorldWithItsStatusLineAndKeepsItsMinimumSize) {
    launch();
    EXPECT_EQ(title(), "Pellmoor\n");
    const auto [width, height] = size();
    EXPECT_EQ(width, areaWidth);
    EXPECT_GT(height, areaHeight);  // the menu bar above the picture
    const Picture p = shot();
    EXPECT_TRUE(showsAScene(p));
    EXPECT_GT(whitePixels(p, 20, 16, 400, 40), 40) << "no status line";
    EXPECT_GT(whitePixels(p, 100, areaHeight - 66, 980, areaHeight - 24), 100) << "no caption";

    xdo("windowsize " + std::to_string(window_) + " 300 200");
    std::this_thread::sleep_for(700ms);
    const auto [smallWidth, smallHeight] = size();
    EXPECT_EQ(smallWidth, 720);
    EXPECT_EQ(smallHeight - 420, height - areaHeight);
}

TEST_F(WindowTest, HoldingAMovementKeyWalksAndTheViewFollows) {
    launch();
    focus();
    const Picture before = shot();
    xdo("keydown d");
    std::this_thread::sleep_for(1000ms);
    xdo("keyup d");
    std::this_thread::sleep_for(1200ms);
    const Picture after = shot();
    // D walks to the right of the screen at 2.5 cells a second: the land slides left.
    const Shift moved = contentShift(before, after, -420, 0, -60, 60);
    // At least a third of the distance, however slowly the virtual screen draws.
    EXPECT_LT(moved.dx, -75);
    EXPECT_GT(moved.dx, -360);
    EXPECT_LT(moved.error, contentShift(before, after, 0, 0, 0, 0).error / 2);
}

TEST_F(WindowTest, ClickOnOpenGroundWalksThere) {
    launch();
    // The figure stands 17 art pixels below the middle of the picture.
    const int playerX = areaWidth / 2, playerY = areaHeight / 2 + 51;
    const Picture before = shot();
    const int top = before.top;
    click(playerX + 180, top + playerY + 90);
    std::this_thread::sleep_for(3000ms);
    const Picture after = shot();
    const Shift moved = contentShift(before, after, -270, -90, -150, -30);
    // The clicked ground point is now under the figure (within a cell of it).
    EXPECT_NEAR(moved.dx, -180, 45);
    EXPECT_NEAR(moved.dy, -90, 30);
    EXPECT_LT(moved.error, contentShift(before, after, 0, 0, 0, 0).error / 2);
}

TEST_F(WindowTest, InteractKeyBesideTheHearthShowsItsCaption) {
    launch();
    focus();
    // The arrival caption spans nearly the whole width; the hearth's line is shorter, so the
    // box no longer darkens its left end while its middle stays dark.
    const int boxRow = areaHeight - 64;
    const Picture before = shot();
    xdo("key e");
    std::this_thread::sleep_for(800ms);
    const Picture after = shot();
    const double leftBefore = meanLuminance(before, 110, boxRow, 180, boxRow + 4);
    const double leftAfter = meanLuminance(after, 110, boxRow, 180, boxRow + 4);
    const double middleBefore = meanLuminance(before, 500, boxRow, 580, boxRow + 4);
    const double middleAfter = meanLuminance(after, 500, boxRow, 580, boxRow + 4);
    EXPECT_GT(leftAfter, leftBefore * 1.6);
    EXPECT_NEAR(middleAfter, middleBefore, middleBefore * 0.25);
    EXPECT_GT(whitePixels(after, 200, areaHeight - 66, 880, areaHeight - 24), 100);
}

TEST_F(WindowTest, ChosenLanguageIsWrittenAndUsedAtTheNextStart) {
    launch();
    const int englishEnd = statusLineEnd(shot());
    // The Language menu, once its popover (a window of its own) is shown...
    click(113, 12);
    ASSERT_TRUE(eventually([&] {
        const auto windows = capture("xdotool search --onlyvisible --pid " + std::to_string(game_));
        return windows && std::count(windows->begin(), windows->end(), '\n') >= 2;
    })) << "no menu";
    // ... then its second entry.
    click(150, 75);
    const fs::path file = home_ / "config" / "pellmoor" / "settings.ini";
    ASSERT_TRUE(eventually([&] { return readFile(file).find("pellmoorLanguage=uk") != std::string::npos; }))
        << readFile(file);
    EXPECT_NE(readFile(file).find("[Pellmoor]"), std::string::npos) << readFile(file);
    // "Рік 1  ·  Осінь 5" is two letters shorter than "Year 1  ·  Autumn 5".
    int switchedEnd = 0;
    EXPECT_TRUE(eventually([&] {
        switchedEnd = statusLineEnd(shot());
        return switchedEnd < englishEnd - 8 && switchedEnd > englishEnd - 24;
    })) << englishEnd << " " << switchedEnd;

    focus();
    xdo("key ctrl+q");
    EXPECT_EQ(exitStatus(5s), 0);
    launch();
    EXPECT_NEAR(statusLineEnd(shot()), switchedEnd, 4);
}

// Positions where the white text of two pictures differs, inside a box.
int changedText(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += isWhite(a.at(x, y)) != isWhite(b.at(x, y));
    return n;
}

TEST_F(WindowTest, PromptNamesTheInteractKeyOfTheCurrentLayout) {
    ASSERT_TRUE(run("setxkbmap -layout us"));
    launch();
    // The prompt "[E] Warm yourself" hangs under the hearth, left of and below the figure.
    const int x0 = 360, y0 = 420, x1 = 600, y1 = 455;
    const Picture latin = shot();
    ASSERT_GT(whitePixels(latin, x0, y0, x1, y1), 60) << "no prompt";
    // The relabelling reaches the screen within a few frames; a loaded machine may take longer.
    const auto settle = [&](const Picture& from, bool changed) {
        Picture now = shot();
        for (int i = 0; i < 50 && (changedText(from, now, x0, y0, x1, y1) > 15) != changed; ++i) {
            std::this_thread::sleep_for(200ms);
            now = shot();
        }
        return now;
    };
    ASSERT_TRUE(run("setxkbmap -layout ua"));
    const Picture cyrillic = settle(latin, true);
    ASSERT_TRUE(run("setxkbmap -layout us"));
    const Picture back = settle(latin, false);
    // Only the key name changes: "[У]" instead of "[E]", and back.
    EXPECT_GT(changedText(latin, cyrillic, x0, y0, x1, y1), 15);
    EXPECT_LT(changedText(latin, back, x0, y0, x1, y1), 5);
}

TEST_F(WindowTest, F11TogglesFullScreen) {
    launch();
    focus();
    xdo("key F11");
    std::this_thread::sleep_for(1000ms);
    EXPECT_EQ(size(), (std::pair<int, int>{1920, 1200}));
    const Picture full = shot();
    EXPECT_TRUE(showsAScene(full));
    xdo("key F11");
    std::this_thread::sleep_for(1000ms);
    EXPECT_EQ(size().first, areaWidth);
}

TEST_F(WindowTest, ClosingTheWindowEndsTheGameNormally) {
    launch();
    focus();
    xdo("key alt+F4");  // the window manager asks the window to close
    EXPECT_EQ(exitStatus(5s), 0);
}

struct PreviewCase {
    const char* flag;
    const char* title;
    bool specimens;
};

TEST_F(WindowTest, ArtistViewsOpenFixedWithTheirTitlesAndScenes) {
    for (const PreviewCase& c : {PreviewCase{"--art-preview", "Pellmoor — Art Preview\n", true},
                                 PreviewCase{"--scale-preview", "Pellmoor — Scale Study\n", false}}) {
        SCOPED_TRACE(c.flag);
        launch({"ignored", c.flag});
        EXPECT_EQ(title(), c.title);
        const Picture p = shot();
        EXPECT_TRUE(showsAScene(p, false));
        // The help text at the bottom, and the three names in the growth study only.
        EXPECT_GT(whitePixels(p, 22, areaHeight - 73, areaWidth - 22, areaHeight - 12), 100);
        const int names = whitePixels(p, 127, areaHeight - 242, 953, areaHeight - 222);
        EXPECT_EQ(names > 40, c.specimens);
        xdo("windowsize " + std::to_string(window_) + " 800 500");
        std::this_thread::sleep_for(500ms);
        EXPECT_EQ(size().first, areaWidth);
        focus();
        xdo("key ctrl+q");
        EXPECT_EQ(exitStatus(5s), 0);
    }
}

TEST(WindowFailures, WithoutDisplayOrBundleTheGameStopsWithOneLine) {
    const fs::path exe = buildDir() / "pellmoor";
    const auto noDisplay = capture("env -u DISPLAY -u WAYLAND_DISPLAY GTK_A11Y=none '" + exe.string() +
                                   "' 2>&1; echo \"status=$?\"");
    ASSERT_TRUE(noDisplay);
    EXPECT_EQ(std::count(noDisplay->begin(), noDisplay->end(), '\n'), 2) << *noDisplay;
    EXPECT_NE(noDisplay->find("display"), std::string::npos) << *noDisplay;
    EXPECT_EQ(noDisplay->find("status=0"), std::string::npos) << *noDisplay;

    std::string pattern = (fs::temp_directory_path() / "pellmoor-alone-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fs::copy_file(exe, fs::path(pattern) / "pellmoor");
    const auto noBundle = capture("env -u PELLMOOR_RESOURCES '" + pattern + "/pellmoor' 2>&1; echo \"status=$?\"");
    fs::remove_all(pattern);
    ASSERT_TRUE(noBundle);
    EXPECT_EQ(*noBundle, "unable to find bundle named Pellmoor_Pellmoor\nstatus=1\n");
}

}  // namespace
}  // namespace pellmoor
