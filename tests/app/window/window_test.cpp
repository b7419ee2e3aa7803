// The real game window under a virtual X server, driven by real input events and judged by
// screenshots.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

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
    // The arrival caption shows for the first 13 seconds of the process: it is required of
    // every picture taken before then (a loaded machine may take longer to open the window).
    bool captionDue = true;
    const auto caption = [](const Picture& p) { return whitePixels(p, 100, areaHeight - 66, 980, areaHeight - 24); };
    const Picture p = shotWhere([&](const Picture& p) {
        captionDue = sinceLaunch() < 12s;
        return showsAScene(p) && whitePixels(p, 20, 16, 400, 40) > 40 && (caption(p) > 100 || !captionDue);
    });
    EXPECT_TRUE(showsAScene(p));
    EXPECT_GT(whitePixels(p, 20, 16, 400, 40), 40) << "no status line";
    if (captionDue) {
        EXPECT_GT(caption(p), 100) << "no caption";
    }

    xdo("windowsize " + std::to_string(window_) + " 300 200");
    EXPECT_TRUE(eventually([this] { return size().first == 720; }));
    const auto [smallWidth, smallHeight] = size();
    EXPECT_EQ(smallWidth, 720);
    EXPECT_EQ(smallHeight - 420, height - areaHeight);
}

TEST_F(WindowTest, HoldingAMovementKeyWalksAndTheViewFollows) {
    launch();
    focus();
    const Picture before = restingShot();
    // D walks to the right of the screen: the land slides left. The key is held until the land
    // has slid a good way, however slowly a loaded machine draws.
    hold("d");
    const Picture walked = shotWhere([&](const Picture& p) { return slidLeft(before, p, 90); }, 40s);
    letGo("d");
    const Picture released = shot();
    EXPECT_TRUE(slidLeft(before, walked, 90)) << "the land did not slide the way D walks";
    // Let go, the figure stops and the view eases after it: the land comes to rest, a little
    // further on (each frame walks at most a twentieth of a second), however long that takes.
    Picture after = released;
    EXPECT_TRUE(eventually([&] {
        const Picture previous = std::exchange(after, shot());
        const Slide step = landSlide(previous, after, -30, 30, -12, 12);
        return step.dx == 0 && step.dy == 0;
    }, 20s, 300ms)) << "the land went on sliding";
    expectStoppedSoonAfter(released, after);
}

TEST_F(WindowTest, ClickOnOpenGroundWalksThere) {
    launch();
    // The figure stands 17 art pixels below the middle of the picture.
    const int playerX = areaWidth / 2, playerY = areaHeight / 2 + 51;
    const Picture before = shot();
    const int top = before.top;
    click(playerX + 180, top + playerY + 90);
    const Picture after = shotWhere([&](const Picture& p) {
        const Shift s = contentShift(before, p, -270, -90, -150, -30);
        return std::abs(s.dx + 180) <= 45 && std::abs(s.dy + 90) <= 30;
    });
    const Shift moved = contentShift(before, after, -270, -90, -150, -30);
    // The clicked ground point is now under the figure (within a cell of it).
    EXPECT_NEAR(moved.dx, -180, 45);
    EXPECT_NEAR(moved.dy, -90, 30);
    EXPECT_LT(moved.error, contentShift(before, after, 0, 0, 0, 0).error / 2);
}

TEST_F(WindowTest, InteractKeyBesideTheHearthShowsItsCaption) {
    launch();
    focus();
    // The hearth's line is shorter than the arrival caption: its box darkens the middle of the
    // caption band and not its left end. The arrival caption (shown for the first 13 seconds)
    // is let go by first; a trace of its fading box darkens both places alike.
    const int boxRow = areaHeight - 64;
    const auto captionText = [](const Picture& p) { return whitePixels(p, 100, areaHeight - 66, 980, areaHeight - 24); };
    const Picture before = shotWhere([&](const Picture& p) { return captionText(p) < 20; }, 40s);
    ASSERT_LT(captionText(before), 20) << "the arrival caption stayed";
    xdo("key e");
    const auto left = [&](const Picture& p) { return meanLuminance(p, 110, boxRow, 180, boxRow + 4); };
    const auto middle = [&](const Picture& p) { return meanLuminance(p, 500, boxRow, 580, boxRow + 4); };
    const Picture after = shotWhere([&](const Picture& p) { return captionText(p) > 100; });
    EXPECT_GT(left(after), left(before) * 0.75);
    EXPECT_LT(middle(after) / middle(before), 0.75 * left(after) / left(before));
    EXPECT_GT(whitePixels(after, 200, areaHeight - 66, 880, areaHeight - 24), 100);
}

TEST_F(WindowTest, ChosenLanguageIsWrittenAndUsedAtTheNextStart) {
    launch();
    // The status line is drawn with the first frames, on a loaded machine perhaps a little later.
    const int englishEnd = statusLineEnd(shotWhere([](const Picture& p) { return statusLineEnd(p) > 200; }));
    // The Language menu from the keyboard, then its second entry.
    ASSERT_TRUE(openMenu(1)) << "the Language menu did not open";
    pressOnEntry(1);
    const fs::path file = home_ / "config" / "pellmoor" / "settings.ini";
    EXPECT_TRUE(eventually([&] { return readFile(file).find("pellmoorLanguage=uk") != std::string::npos; }));
    const std::string settings = readFile(file);
    EXPECT_NE(settings.find("[Pellmoor]"), std::string::npos) << settings;
    EXPECT_NE(settings.find("pellmoorLanguage=uk"), std::string::npos) << settings;
    // "Рік 1  ·  Осінь 5" is two letters shorter than "Year 1  ·  Autumn 5".
    const auto switched = [englishEnd](const Picture& p) {
        const int end = statusLineEnd(p);
        return end < englishEnd - 8 && end > englishEnd - 24;
    };
    const int switchedEnd = statusLineEnd(shotWhere(switched));
    EXPECT_LT(switchedEnd, englishEnd - 8);
    EXPECT_GT(switchedEnd, englishEnd - 24);

    focus();
    xdo("key ctrl+q");
    EXPECT_EQ(exitStatus(20s), 0);
    launch();
    const auto same = [switchedEnd](const Picture& p) { return std::abs(statusLineEnd(p) - switchedEnd) <= 4; };
    EXPECT_NEAR(statusLineEnd(shotWhere(same)), switchedEnd, 4);
}

TEST_F(WindowTest, PromptNamesTheInteractKeyOfTheCurrentLayout) {
    ASSERT_TRUE(run("setxkbmap -layout us"));
    launch();
    // The prompt "[E] Warm yourself" hangs under the hearth, left of and below the figure.
    const int x0 = 360, y0 = 420, x1 = 600, y1 = 455;
    const Picture latin = shotWhere([&](const Picture& p) { return whitePixels(p, x0, y0, x1, y1) > 60; });
    ASSERT_GT(whitePixels(latin, x0, y0, x1, y1), 60) << "no prompt";
    // The relabelling reaches the screen within a few frames; a loaded machine may take longer.
    const auto settle = [&](const Picture& from, bool changed) {
        return shotWhere([&](const Picture& p) { return (changedText(from, p, x0, y0, x1, y1) > 15) == changed; });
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
    EXPECT_TRUE(eventually([this] { return size() == std::pair<int, int>{1920, 1200}; }));
    EXPECT_EQ(size(), (std::pair<int, int>{1920, 1200}));
    const Picture full = shotWhere([](const Picture& p) { return p.width() == 1920 && showsAScene(p); });
    EXPECT_TRUE(showsAScene(full));
    xdo("key F11");
    EXPECT_TRUE(eventually([this] { return size().first == areaWidth; }));
    EXPECT_EQ(size().first, areaWidth);
}

TEST_F(WindowTest, ClosingTheWindowEndsTheGameNormally) {
    launch();
    focus();
    xdo("key alt+F4");  // the window manager asks the window to close
    EXPECT_EQ(exitStatus(20s), 0);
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
        settleGeometry();
        EXPECT_EQ(size().first, areaWidth);
        focus();
        xdo("key ctrl+q");
        EXPECT_EQ(exitStatus(20s), 0);
    }
}

// A shader the driver rejects stops the game at its first frame. The sound device is open by
// then (SDL's dummy output stands in for a sound card) and is closed without a word of its own.
TEST_F(WindowTest, ABrokenShaderStopsTheGameWithOneLineWhileTheSoundIsOpen) {
    fs::copy(buildDir() / "Pellmoor_Pellmoor.bundle", home_ / "Pellmoor_Pellmoor.bundle", fs::copy_options::recursive);
    std::ofstream(home_ / "Pellmoor_Pellmoor.bundle" / "Shaders.glsl", std::ios::trunc)
        << "#version 330 core\nvoid main() { gl_Position = misspelledPosition; }\n";
    const auto output = capture("cd '" + home_.string() + "' && SDL_AUDIODRIVER=dummy GTK_A11Y=none PELLMOOR_RESOURCES=. " +
                                "XDG_CONFIG_HOME=config " + withoutLeakCheck() + " timeout 60 '" +
                                (buildDir() / "pellmoor").string() + "' 2>&1; echo \"status=$?\"");
    ASSERT_TRUE(output);
    EXPECT_EQ(std::count(output->begin(), output->end(), '\n'), 2) << *output;
    EXPECT_NE(output->find("does not compile: "), std::string::npos) << *output;
    EXPECT_NE(output->find("misspelledPosition"), std::string::npos) << *output;
    EXPECT_NE(output->find("status=1\n"), std::string::npos) << *output;
}

TEST(WindowFailures, WithoutDisplayOrBundleTheGameStopsWithOneLine) {
    const fs::path exe = buildDir() / "pellmoor";
    const auto noDisplay = capture("env -u DISPLAY -u WAYLAND_DISPLAY GTK_A11Y=none " + withoutLeakCheck() + " '" +
                                   exe.string() + "' 2>&1; echo \"status=$?\"");
    ASSERT_TRUE(noDisplay);
    EXPECT_EQ(std::count(noDisplay->begin(), noDisplay->end(), '\n'), 2) << *noDisplay;
    EXPECT_NE(noDisplay->find("display"), std::string::npos) << *noDisplay;
    EXPECT_EQ(noDisplay->find("status=0"), std::string::npos) << *noDisplay;

    std::string pattern = (fs::temp_directory_path() / "pellmoor-alone-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fs::copy_file(exe, fs::path(pattern) / "pellmoor");
    const auto noBundle = capture("env -u PELLMOOR_RESOURCES " + withoutLeakCheck() + " '" + pattern +
                                  "/pellmoor' 2>&1; echo \"status=$?\"");
    fs::remove_all(pattern);
    ASSERT_TRUE(noBundle);
    EXPECT_EQ(*noBundle, "unable to find bundle named Pellmoor_Pellmoor\nstatus=1\n");
}

}  // namespace
}  // namespace pellmoor
