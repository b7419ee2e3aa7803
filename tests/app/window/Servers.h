#pragma once
// The display servers the window tests run the game on, and the processes around them,
// without the test framework: a test program starts its own servers when run alone, and a test
// run starts them once for all its tests (pellmoor-test-displays).
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/Files.h"

namespace pellmoor::windowtest {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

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
    for (;;) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (std::chrono::steady_clock::now() >= until) return std::nullopt;
        std::this_thread::sleep_for(50ms);
    }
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

// What a test run's display keeper wrote into its state file for `name`: one "name value"
// pair a line.
inline std::vector<std::string> stateValues(const fs::path& state, const std::string& name) {
    std::istringstream lines(readFile(state));
    std::vector<std::string> values;
    for (std::string key, value; lines >> key >> value;) {
        if (key == name) values.push_back(value);
    }
    return values;
}

// The file a test program locks while it uses one of the shared X displays.
inline fs::path displayLock(const fs::path& state, const std::string& display) {
    return state.string() + "-" + display.substr(1) + ".lock";
}

// An X server with a window manager on it, or why there is none.
struct XServer {
    pid_t server = -1, manager = -1;
    std::string display;  // ":<number>"
    std::string error;
};

// An X server with a screen of that geometry ("1920x1200x24"), and its window manager.
inline XServer startXServer(const std::string& screen) {
    XServer x;
    int fds[2];
    if (pipe(fds) != 0) {
        x.error = "no pipe for the virtual X server";
        return x;
    }
    // No screen saver: a server that lives through a whole test run must not blank its screen.
    x.server = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp",
                      "-s", "0", "-dpms"},
                     {}, fds[1]);
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
        x.error = "the virtual X server did not start";
        return x;
    }
    x.display = ":" + number;
    // A loaded machine may take a while to start it; one that gave up is started again,
    // and one that never shows is reported with what it said.
    const fs::path said = fs::temp_directory_path() / ("pellmoor-openbox-" + std::to_string(getpid()) + x.display + ".txt");
    for (int attempt = 0; attempt < 3; ++attempt) {
        x.manager = spawn({"openbox", "--sm-disable"}, {"DISPLAY=" + x.display}, -1, said.string());
        bool ended = false;
        const bool shown = eventually([&] {
            int status = 0;
            ended = waitpid(x.manager, &status, WNOHANG) == x.manager;
            return ended || run("DISPLAY=" + x.display + " xdotool search --classname openbox >/dev/null 2>&1");
        }, 60s);
        if (shown && !ended) {
            fs::remove(said);
            return x;
        }
        if (!ended) break;
        x.manager = -1;
    }
    x.error = "the window manager did not start: " + readFile(said);
    fs::remove(said);
    return x;
}

inline void stopXServer(XServer& x) {
    stop(x.manager);
    stop(x.server);
    x = {};
}

// A headless compositor (sway) in a runtime folder of its own, or why there is none. Its
// clients need `environment()`.
struct Compositor {
    pid_t process = -1;
    fs::path runtime;
    std::string socket, ipc;
    std::string error;

    std::map<std::string, std::string> environment() const {
        return {{"XDG_RUNTIME_DIR", runtime.string()}, {"WAYLAND_DISPLAY", socket}, {"SWAYSOCK", ipc}};
    }
    // A command run as its client.
    std::string client(const std::string& command) const {
        std::string line;
        for (const auto& [name, value] : environment()) line += name + "='" + value + "' ";
        return line + command;
    }
};

// The app id the compositor floats, so the window keeps its own size instead of filling the
// output.
inline constexpr const char* gameAppId = "org.pellmoor.Pellmoor";

// sway refuses to run as root: as root it runs as this user, with a runtime directory of
// its own; the game, grim and swaymsg connect to its sockets as root.
inline constexpr const char* compositorUser = "nobody";

inline Compositor startCompositor() {
    Compositor wayland;
    std::string pattern = (fs::temp_directory_path() / "pellmoor-wayland-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        wayland.error = "no runtime folder";
        return wayland;
    }
    wayland.runtime = pattern;
    const fs::path config = wayland.runtime / "sway.conf";
    std::ofstream(config) << "xwayland disable\n"
                             "output * mode 1920x1200\n"
                             "for_window [app_id=\"" << gameAppId << "\"] floating enable\n";
    std::vector<std::string> sway{"sway", "-c", config.string()};
    if (geteuid() == 0) {
        const passwd* user = getpwnam(compositorUser);
        if (user == nullptr || chown(wayland.runtime.c_str(), user->pw_uid, user->pw_gid) != 0) {
            wayland.error = std::string("no user ") + compositorUser + " to run the compositor as";
            return wayland;
        }
        sway.insert(sway.begin(), {"setpriv", "--reuid=" + std::to_string(user->pw_uid),
                                   "--regid=" + std::to_string(user->pw_gid), "--clear-groups",
                                   // (a change of user clears the death signal spawn set)
                                   "--pdeathsig", "SIGKILL", "--"});
    }
    chmod(wayland.runtime.c_str(), 0700);
    chmod(config.c_str(), 0644);
    wayland.process = spawn(sway,
                            {"WLR_BACKENDS=headless", "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1",
                             "HOME=" + wayland.runtime.string(), "XDG_RUNTIME_DIR=" + wayland.runtime.string()},
                            -1, (wayland.runtime / "sway.log").string());
    const bool up = eventually([&] {
        for (const auto& entry : fs::directory_iterator(wayland.runtime)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_socket() && name.starts_with("wayland-")) wayland.socket = name;
            if (entry.is_socket() && name.starts_with("sway-ipc.")) wayland.ipc = entry.path().string();
        }
        return !wayland.socket.empty() && !wayland.ipc.empty() &&
               run(wayland.client("swaymsg -t get_version >/dev/null 2>&1"));
    });
    if (!up) wayland.error = "the compositor did not start: " + readFile(wayland.runtime / "sway.log");
    return wayland;
}

inline void stopCompositor(Compositor& wayland) {
    stop(wayland.process);
    if (!wayland.runtime.empty()) fs::remove_all(wayland.runtime);
    wayland = {};
}

}  // namespace pellmoor::windowtest
