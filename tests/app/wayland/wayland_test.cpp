// The real game window as a Wayland client of a headless compositor (sway), typed into by a
// virtual keyboard, clicked through the compositor's own pointer commands and judged by
// screenshots (grim).
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "app/window/HiDpi.h"
#include "app/window/XWindow.h"

namespace pellmoor {
namespace {

using namespace windowtest;

constexpr const char* appId = gameAppId;

// Evdev codes of the keys the tests press.
constexpr int keyD = 32, keyF11 = 87, keyQ = 16, keyLeftCtrl = 29, keyEscape = 1, keyF10 = 68, keyRight = 106,
              keyUp = 103, keyEnter = 28;

// The share of light pixels in a box of the window, where an open menu covers the dark land.
double lightIn(const Picture& p, int x0, int y0, int x1, int y1) {
    int light = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) light += isWhite(p.image.at(x, y));
    return static_cast<double>(light) / ((x1 - x0) * (y1 - y0));
}

// The game's window as the compositor sees it, in layout pixels.
struct WindowInfo {
    std::string title;
    int x = 0, y = 0, width = 0, height = 0;
    bool fullScreen = false;
};

// One headless compositor for each test program, with a keyboard and a mouse plugged in: the
// test run's shared one when the run names it (PELLMOOR_TEST_COMPOSITOR), else one of its own.
class WaylandTest : public testing::Test {
public:
    static void SetUpTestSuite() {
        if (const char* shared = std::getenv("PELLMOOR_TEST_COMPOSITOR")) {
            const auto value = [&](const char* name) {
                const auto values = stateValues(shared, name);
                return values.empty() ? std::string() : values.front();
            };
            compositor_.runtime = value("runtime");
            compositor_.socket = value("socket");
            compositor_.ipc = value("ipc");
            ASSERT_FALSE(compositor_.ipc.empty()) << "the test run's compositor is not up: " << readFile(shared);
        } else {
            own_ = startCompositor();
            compositor_ = own_;
            ASSERT_TRUE(own_.error.empty()) << own_.error;
        }
        // Every client of this program, the game included, sees this compositor and no X server.
        unsetenv("DISPLAY");
        for (const auto& [name, value] : compositor_.environment()) setenv(name.c_str(), value.c_str(), 1);
        startTypist();
    }
    static void TearDownTestSuite() {
        if (typistIn_) fclose(typistIn_);
        if (typistOut_) fclose(typistOut_);
        stop(typist_);
        stopCompositor(own_);
    }

protected:
    void SetUp() override {
        ASSERT_NE(typist_, -1);
        std::string pattern = (fs::temp_directory_path() / "pellmoor-wayland-home-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        home_ = pattern;
        // A shared compositor as a new one starts: the layout the tests expect, the output at
        // its size, the pointer in the corner.
        type("layout us");
        sway("output * mode 1920x1200 scale 1");
        sway("seat - cursor set 0 0");
    }
    void TearDown() override {
        stop(game_);
        fs::remove_all(home_);
    }

    // A line for the virtual keyboard; it answers once the compositor has taken it in.
    static void type(const std::string& command) {
        ASSERT_GE(std::fprintf(typistIn_, "%s\n", command.c_str()), 0);
        std::fflush(typistIn_);
        char answer[16] = {};
        ASSERT_NE(std::fgets(answer, sizeof answer, typistOut_), nullptr) << command;
        ASSERT_STREQ(answer, "ok\n") << command;
    }
    static void press(int key) { type("down " + std::to_string(key)); }
    static void release(int key) { type("up " + std::to_string(key)); }
    static void tap(int key) {
        press(key);
        release(key);
    }

    static void sway(const std::string& command) {
        ASSERT_TRUE(run("swaymsg '" + command + "' >/dev/null")) << command;
    }

    // Starts the game and waits until its window shows a drawn scene.
    void launch(const std::vector<std::string>& flags = {}, const std::vector<std::string>& env = {}) {
        std::vector<std::string> argv{(buildDir() / "pellmoor").string()};
        argv.insert(argv.end(), flags.begin(), flags.end());
        std::vector<std::string> environment{"GTK_A11Y=none", "XDG_CONFIG_HOME=" + (home_ / "config").string(),
                                             withoutLeakCheck()};
        environment.insert(environment.end(), env.begin(), env.end());
        game_ = spawn(argv, environment, -1, (home_ / "stderr.txt").string());
        // A loaded machine starts a sanitized game slowly.
        ASSERT_TRUE(eventually([&] { return window().has_value(); }, 60s))
            << "no window; stderr: " << readFile(home_ / "stderr.txt");
        ASSERT_TRUE(eventually([&] {
            auto p = picture();
            return p && showsAScene(*p, false);
        }, 30s)) << "the window never showed a scene";
    }

    std::optional<WindowInfo> window() const {
        const auto text = capture(
            "swaymsg -t get_tree | jq -r '.. | select(.app_id? == \"" + std::string(appId) +
            "\") | \"\\(.rect.x + .window_rect.x) \\(.rect.y + .window_rect.y) \\(.window_rect.width) "
            "\\(.window_rect.height) \\(.fullscreen_mode) \\(.name)\"'");
        WindowInfo info;
        int fullScreen = 0, titleAt = 0;
        if (!text || std::sscanf(text->c_str(), "%d %d %d %d %d %n", &info.x, &info.y, &info.width,
                                 &info.height, &fullScreen, &titleAt) != 5) {
            return std::nullopt;
        }
        info.title = text->substr(static_cast<size_t>(titleAt));
        info.fullScreen = fullScreen != 0;
        return info;
    }

    // The window's content in device pixels; the picture is its bottom part below the menus.
    std::optional<Picture> picture(int scale = 1) const {
        const auto info = window();
        if (!info) return std::nullopt;
        const auto data = capture("grim -t ppm -g '" + std::to_string(info->x) + "," + std::to_string(info->y) +
                                  " " + std::to_string(info->width) + "x" + std::to_string(info->height) +
                                  "' - 2>/dev/null");
        if (!data) return std::nullopt;
        auto image = parsePpm(*data);
        if (!image || image->height < areaHeight * scale) return std::nullopt;
        return Picture{std::move(*image), image->height - areaHeight * scale};
    }
    // The first screenshot that passes `check`: whatever a test looks for may come a few frames
    // after the first picture, later still on a machine that starts cold.
    template <class Check>
    Picture shotWhere(Check check, std::chrono::milliseconds patience = 20s) const {
        return pictureWhere([this] { return picture(); }, check, patience);
    }
    // A screenshot there must be: one that cannot be taken ends the test.
    Picture shot(int scale = 1) const {
        std::optional<Picture> p;
        if (!eventually([&] { return (p = picture(scale)).has_value(); }, 10s)) {
            throw std::runtime_error("no screenshot of the window");
        }
        return std::move(*p);
    }

    // Moves the pointer to a point of the window's content.
    void pointAt(int x, int y) const {
        const auto info = window();
        ASSERT_TRUE(info.has_value());
        sway("seat - cursor set " + std::to_string(info->x + x) + " " + std::to_string(info->y + y));
    }
    // Presses and releases the left button at a point of the window's content.
    void click(int x, int y) const {
        ASSERT_NO_FATAL_FAILURE(pointAt(x, y));
        sway("seat - cursor press button1");
        sway("seat - cursor release button1");
    }

    std::optional<int> exitStatus(std::chrono::milliseconds patience) {
        auto status = waitFor(game_, patience);
        if (status) game_ = -1;
        return status;
    }

    fs::path home_;
    pid_t game_ = -1;

private:
    static void startTypist() {
        int in[2], out[2];
        ASSERT_EQ(pipe(in), 0);
        ASSERT_EQ(pipe(out), 0);
        typist_ = fork();
        if (typist_ == 0) {
            setpgid(0, 0);
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            for (int fd = 3; fd < 256; ++fd) close(fd);
            const std::string path = (buildDir() / "pellmoor-typist").string();
            execl(path.c_str(), path.c_str(), nullptr);
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        typistIn_ = fdopen(in[1], "w");
        typistOut_ = fdopen(out[0], "r");
        char answer[16] = {};
        ASSERT_NE(std::fgets(answer, sizeof answer, typistOut_), nullptr) << "the virtual keyboard did not start";
        ASSERT_STREQ(answer, "ready\n");
    }

    static inline Compositor compositor_, own_;
    static inline pid_t typist_ = -1;
    static inline FILE* typistIn_ = nullptr;
    static inline FILE* typistOut_ = nullptr;
};

TEST_F(WaylandTest, OpensAsAWaylandWindowWithItsIdTitleAndWorld) {
    ASSERT_NO_FATAL_FAILURE(launch());
    const auto info = window();
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->title, "Pellmoor\n");
    EXPECT_EQ(info->width, areaWidth);
    EXPECT_GT(info->height, areaHeight);  // the menu bar above the picture
    const Picture p = shotWhere([](const Picture& p) { return showsAScene(p) && whitePixels(p, 20, 16, 400, 40) > 40; });
    EXPECT_TRUE(showsAScene(p));
    EXPECT_GT(whitePixels(p, 20, 16, 400, 40), 40) << "no status line";
}

TEST_F(WaylandTest, HoldingAMovementKeyWalksAndLettingGoStops) {
    ASSERT_NO_FATAL_FAILURE(launch());
    const Picture before = restingPicture([this] { return shot(); });
    press(keyD);
    // D walks to the right of the screen: the land slides left. Held until it has gone a
    // good way, however slowly the compositor draws.
    const bool slid = eventually([&] { return slidLeft(before, shot(), 90); });
    release(keyD);
    const Picture released = shot();
    EXPECT_TRUE(slid) << "the land did not slide the way D walks";
    // Once let go the figure stops: the land comes to rest, a little further on.
    Picture settled = released;
    EXPECT_TRUE(eventually([&] {
        const Picture now = shot();
        const Slide step = landSlide(settled, now, -60, 0, -12, 12);
        settled = now;
        return step.dx == 0 && step.dy == 0;
    }, 20s, 400ms)) << "the land went on sliding";
    expectStoppedSoonAfter(released, settled);
}

TEST_F(WaylandTest, ClickOnOpenGroundWalksThere) {
    ASSERT_NO_FATAL_FAILURE(launch());
    // The figure stands 17 art pixels below the middle of the picture.
    const int playerX = areaWidth / 2, playerY = areaHeight / 2 + 51;
    const Picture before = shot();
    click(playerX + 180, before.top + playerY + 90);
    // The clicked ground point comes to lie under the figure (within a cell of it).
    const auto arrived = [&](const Picture& now) {
        const Shift moved = contentShift(before, now, -270, -90, -150, -30);
        return std::abs(moved.dx + 180) <= 45 && std::abs(moved.dy + 90) <= 30 &&
               moved.error < contentShift(before, now, 0, 0, 0, 0).error / 2;
    };
    EXPECT_TRUE(eventually([&] { return arrived(shot()); }));
}

TEST_F(WaylandTest, PromptNamesTheInteractKeyOfTheKeymapTheCompositorSends) {
    ASSERT_NO_FATAL_FAILURE(launch());
    // The prompt "[E] Warm yourself" hangs under the hearth, left of and below the figure.
    const int x0 = 360, y0 = 420, x1 = 600, y1 = 455;
    const Picture latin = shotWhere([&](const Picture& p) { return whitePixels(p, x0, y0, x1, y1) > 60; });
    ASSERT_GT(whitePixels(latin, x0, y0, x1, y1), 60) << "no prompt";
    // A new keymap renames the key at once, without a key press: "[У]", then "[E]" again.
    type("layout ua");
    EXPECT_TRUE(eventually([&] { return changedText(latin, shot(), x0, y0, x1, y1) > 15; }));
    type("layout us");
    EXPECT_TRUE(eventually([&] { return changedText(latin, shot(), x0, y0, x1, y1) < 5; }));
}

TEST_F(WaylandTest, LanguageChosenFromTheMenuIsUsedAfterCtrlQAtTheNextStart) {
    ASSERT_NO_FATAL_FAILURE(launch());
    const int englishEnd = statusLineEnd(shot());
    // The Language menu from the keyboard: F10 opens the first menu (its margin left of the
    // entries lies over the dark land), Right the next, which reaches further right. Up goes to
    // its last entry, Ukrainian. While the window has no keyboard focus yet, or gives it to a
    // title bar of its own first, an F10 opens nothing and the next one does.
    ASSERT_TRUE(eventually([&] {
        tap(keyF10);
        return eventually([&] { return lightIn(shot(), 10, 70, 30, 80) > 0.9; }, 5s);
    }, 30s, 0ms)) << "F10 opened no menu";
    tap(keyRight);
    ASSERT_TRUE(eventually([&] { return lightIn(shot(), 200, 40, 212, 90) > 0.5; })) << "no Language menu";
    tap(keyUp);
    tap(keyEnter);
    const fs::path settings = home_ / "config" / "pellmoor" / "settings.ini";
    ASSERT_TRUE(eventually([&] { return readFile(settings).find("pellmoorLanguage=uk") != std::string::npos; }))
        << readFile(settings);
    // "Рік 1  ·  Осінь 5" is two letters shorter than "Year 1  ·  Autumn 5".
    int switchedEnd = 0;
    EXPECT_TRUE(eventually([&] {
        switchedEnd = statusLineEnd(shot());
        return switchedEnd < englishEnd - 8 && switchedEnd > englishEnd - 24;
    }));
    press(keyLeftCtrl);
    tap(keyQ);
    release(keyLeftCtrl);
    ASSERT_EQ(exitStatus(10s), 0);
    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_NEAR(statusLineEnd(shot()), switchedEnd, 4);
}

TEST_F(WaylandTest, AtScaleTwoThePictureHasTwiceThePixelsWithSharpSpritesAndCrispLabels) {
    ASSERT_NO_FATAL_FAILURE(launch({"--scale-preview"}));
    const Picture one = shot();
    // The output keeps its size in layout pixels, so the window still fits on it.
    sway("output * mode 3840x2400 scale 2");
    const auto two = redrawnAtTwo(one, [&] { return picture(2); });
    sway("output * mode 1920x1200 scale 1");
    ASSERT_TRUE(two.has_value()) << "the window was not drawn again at twice the pixels";
    expectDrawnAtTwiceThePixels(one, *two);
}

TEST_F(WaylandTest, F11AndTheCompositorToggleFullScreenAndClosingEndsTheGameNormally) {
    ASSERT_NO_FATAL_FAILURE(launch());
    tap(keyF11);
    ASSERT_TRUE(eventually([&] {
        const auto info = window();
        return info && info->fullScreen && info->width == 1920 && info->height == 1200;
    }));
    EXPECT_TRUE(eventually([&] {
        auto p = picture();
        return p && showsAScene(*p);
    }));
    sway(std::string("[app_id=\"") + appId + "\"] fullscreen disable");
    EXPECT_TRUE(eventually([&] {
        const auto info = window();
        return info && !info->fullScreen && info->width == areaWidth;
    }));
    sway(std::string("[app_id=\"") + appId + "\"] kill");  // asks the window to close
    EXPECT_EQ(exitStatus(10s), 0);
}

// Choosing an entry, then clicking a menu title, opens that menu at once, round after round.
// Music's 0 % lies over the first menu title as seen from inside its menu, where the fault
// showed. An entry's click that found no menu would walk the figure, so the valley must not
// have moved at the end.
TEST_F(WaylandTest, AMenuTitleOpensOnTheFirstClickAfterAnEntryWasChosen) {
    // With a sound output, so the Sound menu holds just its choices, as most players see it.
    ASSERT_NO_FATAL_FAILURE(launch({}, {"SDL_AUDIODRIVER=dummy"}));
    const auto lightAt = [&](int x, int y) { return isWhite(shot().image.at(x, y)); };
    const Picture before = shot();
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        click(230, 12);
        ASSERT_TRUE(eventually([&] { return lightAt(320, 118); })) << "no Sound menu";
        click(270, 77);
        ASSERT_TRUE(eventually([&] { return lightAt(400, 126); })) << "no Music choices";
        click(392, 83);
        // As a player does, the next click comes once the menu has gone.
        ASSERT_TRUE(eventually([&] { return !lightAt(400, 126) && !lightAt(320, 118); }));
        click(191, 12);
        ASSERT_TRUE(eventually([&] { return lightAt(370, 88); }))
            << "View did not open at the first click after Music's 0 %";
        click(277, 77);  // Pixel-Perfect Picture
        ASSERT_TRUE(eventually([&] { return !lightAt(370, 88); }));
        click(230, 12);
        ASSERT_TRUE(eventually([&] { return lightAt(320, 118); }))
            << "Sound did not open at the first click after Pixel-Perfect";
        tap(keyEscape);
        ASSERT_TRUE(eventually([&] { return !lightAt(320, 118); }));
    }
    const fs::path settings = home_ / "config" / "pellmoor" / "settings.ini";
    EXPECT_NE(readFile(settings).find("pellmoorMusicVolume=0"), std::string::npos) << readFile(settings);
    const Shift moved = contentShift(before, shot(), -90, 90, -60, 60);
    EXPECT_EQ(moved.dx, 0);
    EXPECT_EQ(moved.dy, 0);
    // Moving into Music's choices once took the pointer for one over the Pellmoor title: the
    // Sound menu closed under its open submenu, which the toolkit complains of.
    const std::string said = readFile(home_ / "stderr.txt");
    EXPECT_EQ(said.find("Gdk-"), std::string::npos) << said;
    EXPECT_EQ(said.find("Gtk-"), std::string::npos) << said;
}

// With a menu open, the pointer moved onto another title opens that title's menu instead.
TEST_F(WaylandTest, WithAMenuOpenThePointerOnAnotherTitleOpensItsMenu) {
    ASSERT_NO_FATAL_FAILURE(launch({}, {"SDL_AUDIODRIVER=dummy"}));
    const auto lightAt = [&](int x, int y) { return isWhite(shot().image.at(x, y)); };
    click(230, 12);
    ASSERT_TRUE(eventually([&] { return lightAt(320, 118); })) << "no Sound menu";
    // Onto View's title and a little along it, as a hand moves the pointer.
    pointAt(191, 12);
    pointAt(195, 12);
    EXPECT_TRUE(eventually([&] { return lightAt(370, 88); })) << "View did not open under the pointer";
    tap(keyEscape);
    EXPECT_TRUE(eventually([&] { return !lightAt(370, 88) && !lightAt(320, 118); })) << "a menu stayed open";
}

// Every F11 press counts, however far behind the compositor's answers are.
TEST_F(WaylandTest, FifteenQuickF11PressesEndInFullScreenAndTheNextLeavesIt) {
    ASSERT_NO_FATAL_FAILURE(launch());
    const auto fullScreen = [&](bool wanted) {
        return eventually([&] {
            const auto info = window();
            return info && info->fullScreen == wanted && (info->width == 1920) == wanted;
        });
    };
    for (int press = 0; press < 15; ++press) {
        tap(keyF11);
        std::this_thread::sleep_for(100ms);  // the pace of the presses, not a wait for a result
    }
    EXPECT_TRUE(fullScreen(true));
    tap(keyF11);
    EXPECT_TRUE(fullScreen(false)) << "the sixteenth press did not leave full screen";
}

// A compositor socket that takes the connection and never answers: the game must not wait
// for it for ever.
TEST(WaylandFailures, ASilentCompositorStopsTheGameWithOneLine) {
    std::string pattern = (fs::temp_directory_path() / "pellmoor-silent-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = (dir / "wayland-silent").string();
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    const auto output = capture("env -u DISPLAY XDG_RUNTIME_DIR='" + dir.string() +
                                "' WAYLAND_DISPLAY=wayland-silent GTK_A11Y=none " + withoutLeakCheck() +
                                " timeout 60 '" + (buildDir() / "pellmoor").string() + "' 2>&1; echo \"status=$?\"");
    close(listener);
    fs::remove_all(dir);
    ASSERT_TRUE(output.has_value());
    EXPECT_EQ(*output, "Pellmoor cannot open a display: it needs an X11 or Wayland session.\nstatus=1\n");
}

}  // namespace
}  // namespace pellmoor
