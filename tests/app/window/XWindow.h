#pragma once
// The real game window under a virtual X server, driven by real input events and judged by
// screenshots: the server, the game process, screenshots and their reading.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace pellmoor::windowtest {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The picture's standard size and where its HUD lies, in logical pixels from its top left.
constexpr int areaWidth = 1080, areaHeight = 612;

inline fs::path buildDir() {
    const char* dir = std::getenv("PELLMOOR_BUILD_DIR");
    return dir ? fs::path(dir) : fs::current_path();
}

// Output of a shell command, or none when it failed.
inline std::optional<std::string> capture(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string out;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    if (pclose(pipe) != 0) return std::nullopt;
    return out;
}

inline bool run(const std::string& command) { return capture(command).has_value(); }

// The toolkit, fontconfig and the GL driver keep allocations until the process ends by
// design, so a sanitized game would report them at exit; our own code's leaks are caught by
// the tests that run it in-process.
inline std::string withoutLeakCheck() {
    const char* options = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (options != nullptr ? options : "") + ":detect_leaks=0";
}

inline pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
            int keepFd = -1, const std::string& errorFile = "/dev/null") {
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        // Nothing outlives a test run that was cut short.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        const int out = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        for (int fd = 3; fd < 256; ++fd)
            if (fd != keepFd) close(fd);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid;
}

// The exit status of a child, or none when it is still running after `patience`.
inline std::optional<int> waitFor(pid_t pid, std::chrono::milliseconds patience) {
    const auto until = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
}

inline void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    if (!waitFor(pid, 3s)) {
        kill(pid, SIGKILL);
        waitFor(pid, 3s);
    }
}

// Polls `check` until it holds or `patience` runs out: a loaded machine may draw and write
// slowly, so window tests wait for what they check instead of pausing for a fixed time.
template <class Check>
bool eventually(Check check, std::chrono::milliseconds patience = 20s,
                std::chrono::milliseconds every = 100ms) {
    const auto until = std::chrono::steady_clock::now() + patience;
    while (!check()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(every);
    }
    return true;
}

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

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

// One virtual screen with a window manager for the whole suite.
class WindowTest : public testing::Test {
public:
    static void SetUpTestSuite() { startServer("1920x1200x24"); }
    // An X server with a screen of that geometry, and its window manager.
    // A failure here is kept and reported by every test of the suite: the toolkit would
    // report the suite's tests as skipped, which a test run counts as no failure.
    static void startServer(const std::string& screen) {
        serverError_ = startingServer(screen);
    }
    static std::string startingServer(const std::string& screen) {
        int fds[2];
        if (pipe(fds) != 0) return "no pipe for the virtual X server";
        server_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                         "-nolisten", "tcp"},
                        {}, fds[1]);
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return "the virtual X server did not start";
        display_ = ":" + number;
        setenv("DISPLAY", display_.c_str(), 1);
        // A loaded machine may take a while to start it; one that gave up is started again,
        // and one that never shows is reported with what it said.
        const fs::path said = fs::temp_directory_path() / ("pellmoor-openbox-" + std::to_string(getpid()) + ".txt");
        for (int attempt = 0; attempt < 3; ++attempt) {
            manager_ = spawn({"openbox", "--sm-disable"}, {}, -1, said.string());
            bool ended = false;
            const bool shown = eventually([&] {
                int status = 0;
                ended = waitpid(manager_, &status, WNOHANG) == manager_;
                return ended || run("xdotool search --classname openbox >/dev/null 2>&1");
            }, 60s);
            if (shown && !ended) {
                fs::remove(said);
                return "";
            }
            if (!ended) break;
            manager_ = -1;
        }
        const std::string reason = readFile(said);
        fs::remove(said);
        return "the window manager did not start: " + reason;
    }
    static void TearDownTestSuite() {
        stop(manager_);
        stop(server_);
    }

protected:
    void SetUp() override {
        ASSERT_TRUE(serverError_.empty()) << serverError_;
        ASSERT_FALSE(display_.empty());
        std::string pattern = (fs::temp_directory_path() / "pellmoor-window-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        home_ = pattern;
    }
    void TearDown() override {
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
        const auto data = capture("import -window " + std::to_string(window_) + " -depth 8 ppm:- 2>/dev/null");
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
    // A picture that `check` accepts, waiting for the window to draw one; the last picture
    // taken when none was accepted in time.
    template <class Check>
    Picture shotWhere(Check check, std::chrono::milliseconds patience = 20s) const {
        Picture last;
        eventually([&] {
            auto p = picture();
            if (!p) return false;
            last = std::move(*p);
            return check(last);
        }, patience);
        return last;
    }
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

    static inline std::string display_;
    static inline std::string serverError_;
    static inline pid_t server_ = -1, manager_ = -1;
};

}  // namespace pellmoor::windowtest
