#pragma once
// The real game window under a virtual X server, driven by real input events and judged by
// screenshots: the server, the game process, screenshots and their reading.
#include <gtest/gtest.h>

#include <sys/file.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Servers.h"

namespace pellmoor::windowtest {

// The picture's standard size and where its HUD lies, in logical pixels from its top left.
constexpr int areaWidth = 1080, areaHeight = 612;

struct Rgb {
    int r, g, b;
    int luminance() const { return (r * 3 + g * 6 + b) / 10; }
};

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    Rgb at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// A binary PPM as written by ImageMagick.
inline std::optional<Image> parsePpm(const std::string& data) {
    std::istringstream in(data);
    std::string magic;
    int max = 0;
    Image image;
    in >> magic >> image.width >> image.height >> max;
    if (magic != "P6" || max != 255 || image.width <= 0) return std::nullopt;
    in.get();
    image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
    in.read(reinterpret_cast<char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
    if (!in) return std::nullopt;
    return image;
}

// The picture area of a screenshot of the whole window: the bottom part below the menu bar.
struct Picture {
    Image image;
    int top = 0;
    Rgb at(int x, int y) const { return image.at(x, y + top); }
    int width() const { return image.width; }
    int height() const { return image.height - top; }
};

inline bool isClear(Rgb c) { return std::abs(c.r - 26) <= 2 && std::abs(c.g - 31) <= 2 && std::abs(c.b - 38) <= 2; }
inline bool isWhite(Rgb c) { return c.r >= 235 && c.g >= 235 && c.b >= 235; }

// More than a backdrop: many colours, and (for the world, which fills the view) most of the
// picture not the clear colour.
inline bool showsAScene(const Picture& p, bool filled = true) {
    int clear = 0, samples = 0;
    std::vector<bool> seen(1 << 15);
    int colours = 0;
    for (int y = 0; y < p.height(); y += 4)
        for (int x = 0; x < p.width(); x += 4) {
            const Rgb c = p.at(x, y);
            ++samples;
            clear += isClear(c);
            const int key = ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3);
            if (!seen[key]) {
                seen[key] = true;
                ++colours;
            }
        }
    return colours > 30 && (!filled || clear * 2 < samples);
}

inline int whitePixels(const Picture& p, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += isWhite(p.at(x, y));
    return n;
}

// The right end of the white text on the status line.
// Positions where the white text of two pictures differs, inside a box.
inline int changedText(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += isWhite(a.at(x, y)) != isWhite(b.at(x, y));
    return n;
}
inline int statusLineEnd(const Picture& p) {
    int end = -1;
    for (int y = 16; y < 40; ++y)
        for (int x = 10; x < 700; ++x)
            if (isWhite(p.at(x, y))) end = std::max(end, x);
    return end;
}

// The menu over the picture darkens the middle of the window: its panel is nearly black where
// the valley by day is lit ground and trees.
inline bool menuShown(const Picture& p) {
    const Image& whole = p.image;
    int dark = 0, all = 0;
    for (int y = whole.height / 2 - 80; y < whole.height / 2 + 80; y += 4)
        for (int x = whole.width / 2 - 70; x < whole.width / 2 + 70; x += 4, ++all) {
            dark += whole.at(x, y).luminance() < 40;
        }
    return dark * 10 > all * 6;
}

inline double meanLuminance(const Picture& p, int x0, int y0, int x1, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) sum += p.at(x, y).luminance();
    return sum / ((x1 - x0) * (y1 - y0));
}

struct Shift {
    int dx, dy;
    double error;
};

// Where the content of `before` went in `after`: the offset (within the search box, in steps
// of one art pixel) that matches a middle region best.
inline Shift contentShift(const Picture& before, const Picture& after, int dx0, int dx1, int dy0, int dy1) {
    auto error = [&](int dx, int dy) {
        double sum = 0;
        int n = 0;
        for (int y = 150; y < 460; y += 7)
            for (int x = 420; x < 660; x += 7) {
                const int ax = x + dx, ay = y + dy;
                if (ax < 0 || ay < 0 || ax >= after.width() || ay >= after.height()) continue;
                const Rgb a = before.at(x, y), b = after.at(ax, ay);
                sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
                ++n;
            }
        return n ? sum / n : 1e9;
    };
    Shift best{0, 0, 1e18};
    for (int dy = dy0; dy <= dy1; dy += 3)
        for (int dx = dx0; dx <= dx1; dx += 3) {
            const double e = error(dx, dy);
            if (e < best.error) best = {dx, dy, e};
        }
    return best;
}

// How the land lies in one picture against another: `dx`, `dy` the offset that most of the
// land agrees with, `agreeing` the share of the land's sample points that agree with it.
struct Slide {
    int dx = 0, dy = 0;
    double agreeing = 0;
};

// Where the land of `before` went in `after`, to the device pixel, within a search box. The
// picture lives while the land slides (fire, hares, water, the walking figure, the texts), so
// the offset is the one most sample points agree with, not the one with the least difference
// summed over all of them: whatever moves on its own only takes a few points with it. The
// figure stands in the middle of every picture and the texts hold their places, so their
// boxes are left out.
inline Slide landSlide(const Picture& before, const Picture& after, int dx0, int dx1, int dy0, int dy1) {
    const auto figure = [](int x, int y) { return x > 490 && x < 590 && y > 250 && y < 400; };
    const auto agreeing = [&](int dx, int dy, int every) {
        int agree = 0, all = 0;
        for (int y = 70; y < areaHeight - 110; y += every)
            for (int x = 20; x < areaWidth - 20; x += every) {
                const int ax = x + dx, ay = y + dy;
                if (figure(x, y) || ax < 0 || ay < 0 || ax >= after.width() || ay >= after.height()) continue;
                const Rgb a = before.at(x, y), b = after.at(ax, ay);
                agree += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 30;
                ++all;
            }
        return all * every * every > 120000 ? static_cast<double>(agree) / all : 0.0;
    };
    // Art pixels are three device pixels wide: a search in their steps over fewer points,
    // then to the pixel over more.
    Slide coarse{0, 0, -1};
    for (int dy = dy0; dy <= dy1; dy += 3)
        for (int dx = dx0; dx <= dx1; dx += 3) {
            const double share = agreeing(dx, dy, 19);
            if (share > coarse.agreeing) coarse = {dx, dy, share};
        }
    Slide best{0, 0, -1};
    for (int dy = std::max(dy0, coarse.dy - 2); dy <= std::min(dy1, coarse.dy + 2); ++dy)
        for (int dx = std::max(dx0, coarse.dx - 2); dx <= std::min(dx1, coarse.dx + 2); ++dx) {
            const double share = agreeing(dx, dy, 7);
            if (share > best.agreeing) best = {dx, dy, share};
        }
    return best;
}

// Whether the land of two pictures lies as `slide` says: most of it agrees there, clearly more
// than where it lay before.
inline bool landSlid(const Picture& before, const Picture& after, const Slide& slide) {
    return slide.agreeing > 0.6 && slide.agreeing > landSlide(before, after, 0, 0, 0, 0).agreeing + 0.15;
}

// Whether the land of `after` lies at least `far` pixels left of where it lay in `before`, as
// a walk to the right of the screen carries it. The search reaches far: a loaded machine may
// walk a long way between two pictures.
inline bool slidLeft(const Picture& before, const Picture& after, int far) {
    const Slide s = landSlide(before, after, -700, 0, -12, 12);
    return s.dx <= -far && landSlid(before, after, s);
}

// The first picture `take` gives (none while there is none) that passes `check`, else the last.
template <class Take, class Check>
Picture pictureWhere(Take take, Check check, std::chrono::milliseconds patience) {
    Picture last;
    eventually([&] {
        auto p = take();
        if (!p) return false;
        last = std::move(*p);
        return check(last);
    }, patience);
    return last;
}

// A picture of the land at rest, taken by `shot`: the last of two in a row that agree where
// it lies.
template <class Shot>
Picture restingPicture(Shot shot) {
    Picture last = shot();
    eventually([&] {
        Picture now = shot();
        const Slide step = landSlide(last, now, -12, 12, -12, 12);
        last = std::move(now);
        return step.dx == 0 && step.dy == 0 && step.agreeing > 0.8;
    });
    return last;
}

// The land at rest lies at most a few steps further on than in the picture taken as the
// walking key came up: the figure stopped and the view caught up with it, where a walk that
// went on would have carried the land out of the search.
inline void expectStoppedSoonAfter(const Picture& released, const Picture& rest) {
    const Slide further = landSlide(released, rest, -300, 0, -12, 12);
    EXPECT_GT(further.dx, -150) << "the walk went on after the key came up";
    EXPECT_GT(further.agreeing, 0.6) << "the land at rest is not the land the walk had reached";
}

// One virtual screen with a window manager for the whole suite: one of the test run's shared
// screens when the run names them (PELLMOOR_TEST_DISPLAYS), else one of its own.
class WindowTest : public testing::Test {
public:
    static void SetUpTestSuite() {
        if (const char* shared = std::getenv("PELLMOOR_TEST_DISPLAYS")) {
            borrowServer(shared);
        } else {
            startServer("1920x1200x24");
        }
    }
    // An X server with a screen of that geometry, and its window manager.
    // A failure here is kept and reported by every test of the suite: the toolkit would
    // report the suite's tests as skipped, which a test run counts as no failure.
    static void startServer(const std::string& screen) {
        own_ = startXServer(screen);
        useServer(own_.display, own_.error);
    }
    // One of the shared screens that no other test program uses now, kept until this one
    // ends: two games on one screen would take each other's keys, clicks and focus.
    static void borrowServer(const fs::path& state) {
        const std::vector<std::string> displays = stateValues(state, "display");
        if (displays.empty()) return useServer("", "the test run's displays are not up: " + readFile(state));
        std::string display;
        eventually([&] {
            for (const std::string& d : displays) {
                const int fd = open(displayLock(state, d).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
                if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0) {
                    display = d;
                    return true;
                }
                if (fd >= 0) close(fd);
            }
            return false;
        }, 30min, 200ms);
        useServer(display, display.empty() ? "no shared display came free" : "");
    }
    static void useServer(const std::string& display, const std::string& error) {
        display_ = display;
        serverError_ = error;
        if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    }
    static void TearDownTestSuite() { stopXServer(own_); }

protected:
    void SetUp() override {
        ASSERT_TRUE(serverError_.empty()) << serverError_;
        ASSERT_FALSE(display_.empty());
        std::string pattern = (fs::temp_directory_path() / "pellmoor-window-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        home_ = pattern;
        // A shared screen as a new one starts: the layout the tests expect, the pointer in the
        // middle.
        ASSERT_TRUE(run("setxkbmap -layout us"));
        int width = 0, height = 0;
        std::sscanf(capture("xdotool getdisplaygeometry").value_or("").c_str(), "%d %d", &width, &height);
        xdo("mousemove " + std::to_string(width / 2) + " " + std::to_string(height / 2));
    }
    void TearDown() override {
        // A key the test held stays down for the next test on a shared screen.
        for (const std::string& key : held_) run("xdotool keyup " + key);
        stop(game_);
        fs::remove_all(home_);
    }

    // Starts the game and waits until its window shows a drawn scene.
    // `env` comes after the test's own settings and may override them.
    void launch(const std::vector<std::string>& flags = {}, const std::vector<std::string>& env = {}) {
        std::vector<std::string> argv{(buildDir() / "pellmoor").string()};
        argv.insert(argv.end(), flags.begin(), flags.end());
        launched_ = std::chrono::steady_clock::now();
        std::vector<std::string> environment{"GTK_A11Y=none", "XDG_CONFIG_HOME=" + (home_ / "config").string(),
                                             "DISPLAY=" + display_, withoutLeakCheck()};
        environment.insert(environment.end(), env.begin(), env.end());
        game_ = spawn(argv, environment, -1, (home_ / "stderr.txt").string());
        const auto found = capture("timeout 60 xdotool search --sync --onlyvisible --pid " +
                                   std::to_string(game_) + " 2>/dev/null | head -1");
        ASSERT_TRUE(found && !found->empty()) << "no window; stderr: " << readFile(home_ / "stderr.txt");
        window_ = std::stoul(*found);
        ASSERT_TRUE(eventually([this] {
            const auto p = picture();
            return p && showsAScene(*p, false);
        }, 60s)) << "the window never showed a scene";
    }

    std::optional<Picture> picture() const {
        // Without a window import would wait for one to be picked with the pointer.
        if (window_ == 0) return std::nullopt;
        const auto data = capture("timeout 30 import -window " + std::to_string(window_) + " -depth 8 ppm:- 2>/dev/null");
        if (!data) return std::nullopt;
        auto image = parsePpm(*data);
        if (!image || image->height < areaHeight) return std::nullopt;
        return Picture{std::move(*image), image->height - areaHeight};
    }
    Picture shot() const {
        auto p = picture();
        EXPECT_TRUE(p.has_value());
        return p.value_or(Picture{});
    }

    std::string title() const {
        return capture("xdotool getwindowname " + std::to_string(window_)).value_or("");
    }
    // The client area's size.
    std::pair<int, int> size() const {
        const auto text = capture("xdotool getwindowgeometry " + std::to_string(window_)).value_or("");
        int w = 0, h = 0;
        const auto at = text.find("Geometry: ");
        if (at != std::string::npos) std::sscanf(text.c_str() + at, "Geometry: %dx%d", &w, &h);
        return {w, h};
    }
    // A --sync request waits for its effect; the time limit keeps a lost one from hanging.
    void xdo(const std::string& arguments) const {
        ASSERT_TRUE(run("timeout 30 xdotool " + arguments)) << arguments;
    }
    // A click at a point of the window's client area.
    void click(int x, int y, int times = 1) const {
        xdo("mousemove --window " + std::to_string(window_) + " " + std::to_string(x) + " " +
            std::to_string(y) + " click --repeat " + std::to_string(times) + " --delay 80 1");
    }
    void focus() const { xdo("windowfocus --sync " + std::to_string(window_)); }
    // Holds a key down until letGo(), or until the test ends.
    void hold(const std::string& key) {
        held_.push_back(key);
        xdo("keydown " + key);
    }
    void letGo(const std::string& key) {
        xdo("keyup " + key);
        std::erase(held_, key);
    }

    std::optional<int> exitStatus(std::chrono::milliseconds patience) {
        auto status = waitFor(game_, patience);
        if (status) game_ = -1;
        return status;
    }

    // The game's windows on show: its main window, and a menu while one is open.
    int visibleWindows() const {
        const auto list = capture("xdotool search --onlyvisible --pid " + std::to_string(game_) + " 2>/dev/null");
        return list ? static_cast<int>(std::count(list->begin(), list->end(), '\n')) : 0;
    }
    // The left edge of the game's rightmost open menu on the screen, if a menu is open: menus
    // are windows of their own, and each one opened from the keyboard lies right of the last.
    std::optional<int> menuLeft() const {
        std::istringstream list(capture("xdotool search --onlyvisible --pid " + std::to_string(game_) + " 2>/dev/null").value_or(""));
        std::optional<int> left;
        for (unsigned long id; list >> id;) {
            if (id == window_) continue;
            const auto text = capture("xdotool getwindowgeometry " + std::to_string(id)).value_or("");
            int x = 0;
            const auto at = text.find("Position: ");
            if (at != std::string::npos && std::sscanf(text.c_str() + at, "Position: %d", &x) == 1) left = std::max(left.value_or(x), x);
        }
        return left;
    }
    // Presses `key` and waits until a menu opens right of the last one: F10 opens the first
    // menu title's, Right the next title's or the submenu of the entry at hand. The next key
    // goes to the menu only once it is open.
    bool openNext(const std::string& key) const {
        const int last = menuLeft().value_or(std::numeric_limits<int>::min());
        if (!run("timeout 30 xdotool key " + key)) return false;
        return eventually([&] { return menuLeft().value_or(last) > last; });
    }
    // Opens menu title `title` (0 the first) from the keyboard.
    bool openMenu(int title) const {
        focus();
        bool open = openNext("F10");
        for (int i = 0; i < title && open; ++i) open = openNext("Right");
        return open;
    }
    // Walks down to entry `entry` (0 the first) of the open menu, then presses `key` on it.
    void pressOnEntry(int entry, const std::string& key = "Return") const {
        std::string keys;
        for (int i = 0; i < entry; ++i) keys += " Down";
        xdo("key --delay 50" + keys + " " + key);
    }
    // Opens the submenu of entry `entry` of the open menu.
    bool openSubmenu(int entry) const {
        if (entry > 0) pressOnEntry(entry - 1, "Down");
        return openNext("Right");
    }

    // A picture that `check` accepts, waiting for the window to draw one; the last picture
    // taken when none was accepted in time.
    template <class Check>
    Picture shotWhere(Check check, std::chrono::milliseconds patience = 20s) const {
        return pictureWhere([this] { return picture(); }, check, patience);
    }
    Picture restingShot() const { return restingPicture([this] { return shot(); }); }
    // Waits until the window's size settles after a request made through the window manager:
    // a move with --sync is handled after the size request, so once it is done, so is that.
    void settleGeometry() const {
        const auto text = capture("xdotool getwindowgeometry " + std::to_string(window_)).value_or("");
        int x = 0, y = 0;
        const auto at = text.find("Position: ");
        if (at != std::string::npos) std::sscanf(text.c_str() + at, "Position: %d,%d", &x, &y);
        xdo("windowmove --sync " + std::to_string(window_) + " " + std::to_string(x + 10) + " " +
            std::to_string(y + 10));
    }

    // How long the game last launched has been running: its own timed texts go by this.
    std::chrono::steady_clock::duration sinceLaunch() const { return std::chrono::steady_clock::now() - launched_; }

    fs::path home_;
    pid_t game_ = -1;
    std::chrono::steady_clock::time_point launched_;
    unsigned long window_ = 0;
    std::vector<std::string> held_;

    static inline std::string display_;
    static inline std::string serverError_;
    static inline XServer own_;
};

}  // namespace pellmoor::windowtest
