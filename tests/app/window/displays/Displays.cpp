// Keeps the display servers of a whole test run, so that its window tests need not start one
// each. The run's first test starts it and its last stops it:
//   pellmoor-test-displays start x11 STATE       two virtual X screens with a window manager
//   pellmoor-test-displays start wayland STATE   a headless compositor
//   pellmoor-test-displays stop STATE
// "start" returns once the servers are up and STATE names them (one "name value" pair a line);
// a keeper process stays behind holding them. It ends them when "stop" asks, or when the
// test run that started it has gone, so nothing outlives a run cut short.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "../Servers.h"

namespace pellmoor::windowtest {
namespace {

// Two screens: a run on two processors runs two window tests at once, each on its own screen.
constexpr int x11Screens = 2;

volatile sig_atomic_t stopping = 0;

// Starts the servers and describes them; on failure, says why on standard error.
bool startServers(const std::string& kind, std::ostream& state, std::vector<XServer>& screens,
                  Compositor& compositor) {
    if (kind == "x11") {
        for (int i = 0; i < x11Screens; ++i) {
            screens.push_back(startXServer("1920x1200x24"));
            if (!screens.back().error.empty()) {
                std::cerr << screens.back().error << '\n';
                return false;
            }
            state << "display " << screens.back().display << '\n';
        }
        return true;
    }
    compositor = startCompositor();
    if (!compositor.error.empty()) {
        std::cerr << compositor.error << '\n';
        return false;
    }
    state << "runtime " << compositor.runtime.string() << "\nsocket " << compositor.socket << "\nipc "
          << compositor.ipc << '\n';
    return true;
}

// The keeper: starts the servers, writes STATE once they are up, and holds them until asked
// to stop or until `run` (the test run's process) has gone.
int keep(const std::string& kind, const fs::path& state, pid_t run) {
    signal(SIGTERM, [](int) { stopping = 1; });
    std::vector<XServer> screens;
    Compositor compositor;
    std::ostringstream described;
    described << "keeper " << getpid() << '\n';
    const bool up = startServers(kind, described, screens, compositor);
    if (up) {
        const fs::path written = state.string() + ".new";
        std::ofstream(written) << described.str();
        fs::rename(written, state);
        while (!stopping && (kill(run, 0) == 0 || errno != ESRCH)) std::this_thread::sleep_for(200ms);
    }
    for (XServer& screen : screens) {
        const fs::path lock = displayLock(state, screen.display);
        stopXServer(screen);
        fs::remove(lock);
    }
    stopCompositor(compositor);
    fs::remove(state);
    return up ? 0 : 1;
}

int start(const std::string& kind, const fs::path& state) {
    if (kind != "x11" && kind != "wayland") {
        std::cerr << "no such kind of display: " << kind << '\n';
        return 2;
    }
    fs::create_directories(state.parent_path());
    fs::remove(state);
    const fs::path log = state.string() + ".log";
    const pid_t run = getppid();
    const pid_t keeper = fork();
    if (keeper == 0) {
        // Out of the test's process group, and off its output, which the test run reads to
        // its end.
        setsid();
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        for (int fd = 3; fd < 256; ++fd) close(fd);
        _exit(keep(kind, state, run));
    }
    bool ended = false;
    const bool up = eventually([&] {
        int status = 0;
        ended = waitpid(keeper, &status, WNOHANG) == keeper;
        return ended || fs::exists(state);
    }, 5min);
    if (up && !ended) {
        std::cout << readFile(state);
        return 0;
    }
    std::cerr << "the " << kind << " display servers did not start: " << readFile(log) << '\n';
    if (!ended) kill(keeper, SIGTERM);
    return 1;
}

int stopServers(const fs::path& state) {
    const std::vector<std::string> keeper = stateValues(state, "keeper");
    if (keeper.empty()) {
        std::cerr << "no display keeper in " << state << '\n';
        return 1;
    }
    const pid_t pid = std::stoi(keeper.front());
    kill(pid, SIGTERM);
    // The keeper removes the state file last.
    if (eventually([&] { return !fs::exists(state); }, 60s)) return 0;
    std::cerr << "the display keeper " << pid << " did not stop\n";
    return 1;
}

}  // namespace
}  // namespace pellmoor::windowtest

int main(int argc, char** argv) {
    using namespace pellmoor::windowtest;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "start") return start(args[1], args[2]);
    if (args.size() == 2 && args[0] == "stop") return stopServers(args[1]);
    std::cerr << "usage: pellmoor-test-displays start x11|wayland STATE | stop STATE\n";
    return 2;
}
