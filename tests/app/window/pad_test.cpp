// The pad in the real game, on the shared screen.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "PadDriven.h"

namespace pellmoor {
namespace {

using namespace windowtest;

class PadWindowTest : public PadDriven<WindowTest> {};

TEST_F(PadWindowTest, APadNamesItsButtonOpensAndClosesTheMenuGoesFullScreenAndWalks) {
    launchWithPad();
    focus();
    // The prompt "[E] Warm yourself" hangs under the hearth; A uses the hearth and the prompt
    // says "[✕]" from then on. The box holds the key's name and nothing else that changes;
    // the two names differ in about fifteen white pixels.
    const int x0 = 395, y0 = 420, x1 = 445, y1 = 450;
    const Picture keys = shotWhere([](const Picture& p) { return whitePixels(p, 360, 420, 600, 455) > 60; });
    ASSERT_GT(whitePixels(keys, 360, 420, 600, 455), 60) << "no prompt";
    tap(buttonA);
    const Picture named = shotWhere([&](const Picture& p) { return changedText(keys, p, x0, y0, x1, y1) > 8; });
    EXPECT_GT(changedText(keys, named, x0, y0, x1, y1), 8) << "the prompt still names the key";

    // Start opens the menu over the picture, inside the window; B closes it.
    ASSERT_FALSE(menuShown(named));
    tap(buttonStart);
    const Picture menu = shotWhere([](const Picture& p) { return menuShown(p); });
    EXPECT_TRUE(menuShown(menu)) << "no menu";
    EXPECT_EQ(visibleWindows(), 1) << "the menu opened a window of its own";
    tap(buttonB);
    EXPECT_FALSE(menuShown(shotWhere([](const Picture& p) { return !menuShown(p); }))) << "the menu stayed";

    tap(buttonBack);
    EXPECT_TRUE(eventually([this] { return size() == std::pair<int, int>{1920, 1200}; }));
    tap(buttonBack);
    EXPECT_TRUE(eventually([this] { return size().first == areaWidth; }));
    ASSERT_EQ(size().first, areaWidth);

    // The stick to the right walks to the right of the screen: the land slides left, until
    // the pad is unplugged mid-walk. How far it goes before the unplugging reaches the game
    // depends on how busy the machine is, so only the stop is judged here.
    ASSERT_TRUE(eventually([&] {
        const auto p = picture();
        return p && p->width() == areaWidth;
    }));
    const Picture before = restingShot();
    send("axis " + std::to_string(axisLeftX) + " 32767");
    const Picture walked = shotWhere([&](const Picture& p) { return slidLeft(before, p, 90); }, 40s);
    EXPECT_TRUE(slidLeft(before, walked, 90)) << "the stick did not walk";
    send("unplug");
    Picture after = walked;
    EXPECT_TRUE(eventually([&] {
        const Picture previous = std::exchange(after, shot());
        const Slide step = landSlide(previous, after, -30, 30, -12, 12);
        return step.dx == 0 && step.dy == 0;
    }, 20s, 300ms)) << "the walk went on after the pad was unplugged";
    const std::string errors = readFile(home_ / "stderr.txt");
    for (const char* complaint : {"pad pipe:", "gamepad", "joystick"}) {
        EXPECT_EQ(errors.find(complaint), std::string::npos) << errors;
    }
}

// A faulty pad whose every button changes thousands of times between two frames, Start and
// Back among them: the window does what the pads asked at most once a frame, and answers the
// keys as soon as the flood is over.
TEST_F(PadWindowTest, AFloodOfPressesNeverHoldsTheWindow) {
    launchWithPad();
    focus();
    constexpr int floods = 4;
    for (int i = 0; i < floods; ++i) send("flood 2000");
    const auto flooded = [&] {
        const std::string errors = readFile(home_ / "stderr.txt");
        size_t count = 0;
        for (size_t at = 0; (at = errors.find("pad pipe: flooded", at)) != std::string::npos; ++at) ++count;
        return count == floods;
    };
    ASSERT_TRUE(eventually(flooded, 60s)) << readFile(home_ / "stderr.txt");
    // An even number of Back presses: the window is back where it was, with at most the sheet
    // over it.
    EXPECT_TRUE(eventually([this] { return size().first == areaWidth; }));
    EXPECT_LE(visibleWindows(), 2);
    // The flood chose nothing that ends the game: the menu it opened and closed was left alone.
    ASSERT_FALSE(exitStatus(0ms).has_value()) << readFile(home_ / "stderr.txt");
    // Ctrl+Q quits from the sheet as from the window, whichever has the focus now.
    const auto started = std::chrono::steady_clock::now();
    xdo("key ctrl+q");
    EXPECT_EQ(exitStatus(20s), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s) << "Ctrl+Q waited for the flood's backlog";
}

// Esc closes the controls sheet as its button does, and Start does too; the sheet comes back
// from the Help menu, and the menus open cleanly after it.
TEST_F(PadWindowTest, EscClosesTheControlsSheetAndTheMenusStillOpenCleanly) {
    launchWithPad();
    focus();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Help, the last menu title, is one left of the first.
        ASSERT_TRUE(openMenu(0)) << "no Pellmoor menu";
        ASSERT_TRUE(openNext("Left")) << "no Help menu";
        pressOnEntry(0);
        ASSERT_TRUE(eventually([this] { return visibleWindows() == 2; })) << "no controls sheet";
        if (round < 2) {
            xdo("key Escape");
        } else {
            tap(buttonStart);
        }
        ASSERT_TRUE(eventually([this] { return visibleWindows() == 1; })) << "the sheet stayed open";
    }
    ASSERT_TRUE(openMenu(0)) << "no Pellmoor menu";
    xdo("key Escape");
    const std::string errors = readFile(home_ / "stderr.txt");
    EXPECT_EQ(errors.find("CRITICAL"), std::string::npos) << errors;
}

// Everything from the pad alone: the menu changes the language and sets the music to half,
// each stored the moment it changes, and quits the game.
TEST_F(PadWindowTest, ThePadAloneChangesTheLanguageSetsTheMusicAndQuits) {
    launchWithPad();
    focus();
    shotWhere([](const Picture& p) { return whitePixels(p, 360, 420, 600, 455) > 60; });
    tap(buttonStart);
    ASSERT_TRUE(menuShown(shotWhere([](const Picture& p) { return menuShown(p); }))) << "no menu";
    // Resume, Language: right to the next language. Mute, Music: left twice, from 100 % to 50 %.
    for (int button : {dpadDown, dpadRight, dpadDown, dpadDown, dpadLeft, dpadLeft}) tap(button);
    const fs::path settings = home_ / "config" / "pellmoor" / "settings.ini";
    const auto stored = [&] {
        const std::string text = readFile(settings);
        return text.find("pellmoorLanguage=uk") != std::string::npos &&
               text.find("pellmoorMusicVolume=50") != std::string::npos;
    };
    EXPECT_TRUE(eventually(stored, 30s)) << readFile(settings);
    // Up from Music round the top to Quit, the last entry.
    for (int i = 0; i < 4; ++i) tap(dpadUp);
    tap(buttonA);
    EXPECT_EQ(exitStatus(30s), 0) << readFile(home_ / "stderr.txt");
    EXPECT_TRUE(stored()) << readFile(settings);
    // The menu bar took over each choice quietly.
    const std::string errors = readFile(home_ / "stderr.txt");
    EXPECT_EQ(errors.find("CRITICAL"), std::string::npos) << errors;
}

TEST_F(PadWindowTest, WithoutTheControllerLayerOneLineSaysSoAndTheKeysStillWalk) {
    launchWithLibrary({"PELLMOOR_TEST_PAD_REFUSE=no controllers here"});
    focus();
    const Picture before = restingShot();
    hold("d");
    const Picture walked = shotWhere([&](const Picture& p) { return slidLeft(before, p, 90); }, 40s);
    letGo("d");
    EXPECT_TRUE(slidLeft(before, walked, 90)) << "the keys did not walk";
    std::istringstream errors(readFile(home_ / "stderr.txt"));
    std::vector<std::string> padLines;
    for (std::string line; std::getline(errors, line);) {
        if (line.find("gamepad") != std::string::npos) padLines.push_back(line);
    }
    EXPECT_EQ(padLines, std::vector<std::string>{"Pellmoor gamepads unavailable: no controllers here"});
}

}  // namespace
}  // namespace pellmoor
