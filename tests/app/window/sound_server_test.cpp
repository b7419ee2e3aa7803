// The game on a real sound server, the one a desktop runs: its stream is named as the game,
// the player can move it to another output and hear it there, and when the server dies and
// comes back the game plays on and its stream returns.
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>

#include "XWindow.h"
#include "audio/SoundDevice.h"

namespace pellmoor {
namespace {

using namespace windowtest;

// Ends a process and everything it started in its group.
void stopGroup(pid_t pid) {
    if (pid <= 0) return;
    kill(-pid, SIGTERM);
    if (!waitFor(pid, 5s)) {
        kill(-pid, SIGKILL);
        waitFor(pid, 5s);
    }
}

// The level of raw 16-bit sound, 0 for silence.
double rms(const std::string& raw) {
    const size_t count = raw.size() / 2;
    if (count == 0) return 0;
    double sum = 0;
    for (size_t i = 0; i < count; ++i) {
        int16_t sample;
        std::memcpy(&sample, raw.data() + i * 2, 2);
        sum += static_cast<double>(sample) * sample;
    }
    return std::sqrt(sum / static_cast<double>(count));
}

// Well above the exact zeros of an output with nothing playing, well below the orchard air.
constexpr double heard = 30;

// A private sound server in a runtime folder of its own, on its own session bus, with two
// outputs that play into nothing but can be listened to through their monitors.
class SoundServerTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        const fs::path runtime = home_ / "runtime";
        // The sound service makes its own folder in there only if it is missing, and a client
        // asking whether it is up yet makes the same folder: made first, they cannot race for it.
        fs::create_directories(runtime / "pulse");
        fs::permissions(runtime, fs::perms::owner_all);
        fs::permissions(runtime / "pulse", fs::perms::owner_all);
        env_ = {"XDG_RUNTIME_DIR=" + runtime.string(), "HOME=" + home_.string(),
                "XDG_CONFIG_HOME=" + (home_ / "config").string(), "XDG_STATE_HOME=" + (home_ / "state").string()};
        const fs::path bus = home_ / "bus";
        bus_ = spawn({"dbus-run-session", "--", "sh", "-c",
                      "echo \"$DBUS_SESSION_BUS_ADDRESS\" > '" + bus.string() + ".new' && mv '" + bus.string() +
                          ".new' '" + bus.string() + "' && exec sleep 3600"},
                     env_);
        ASSERT_TRUE(eventually([&] { return fs::exists(bus); }, 60s)) << "no session bus";
        std::string address = readFile(bus);
        address.erase(address.find_last_not_of('\n') + 1);
        env_.push_back("DBUS_SESSION_BUS_ADDRESS=" + address);
    }
    void TearDown() override {
        // A server a test stopped must go on to hear that it is to end.
        for (pid_t pid : {pulse_, wireplumber_, pipewire_})
            if (pid > 0) kill(pid, SIGCONT);
        stop(game_);
        game_ = 0;
        stopServer();
        stopGroup(bus_);
        WindowTest::TearDown();
    }

    // The sound server with its session manager and its sound service.
    void startServer() {
        const fs::path socket = fs::path(home_ / "runtime" / "pipewire-0");
        pipewire_ = spawn({"pipewire"}, env_, -1, (home_ / "pipewire.log").string());
        ASSERT_TRUE(eventually([&] { return fs::exists(socket); }, 60s))
            << "the sound server did not start: " << readFile(home_ / "pipewire.log");
        wireplumber_ = spawn({"wireplumber"}, env_, -1, (home_ / "wireplumber.log").string());
        startPulse();
    }
    void stopServer() {
        for (pid_t* pid : {&pulse_, &wireplumber_, &pipewire_}) {
            stop(*pid);
            *pid = 0;
        }
        // A server that was killed leaves its socket behind: the next one is only there once
        // it made its own.
        fs::remove(home_ / "runtime" / "pipewire-0");
        fs::remove(home_ / "runtime" / "pipewire-0.lock");
    }
    // The game on the private server, with `more` in its environment.
    void launchOnServer(const std::vector<std::string>& more = {}) {
        std::vector<std::string> env = env_;
        env.insert(env.end(), more.begin(), more.end());
        launch({}, env);
    }

    // A command run against the private server.
    std::string inServer(const std::string& command) const {
        std::string line = "env";
        for (const std::string& e : env_) line += " '" + e + "'";
        return line + " " + command;
    }
    std::string pactl(const std::string& arguments) const {
        return capture(inServer("pactl " + arguments + " 2>&1")).value_or("");
    }

    // The server's sound service, with the two outputs and the first as the default.
    void startPulse() {
        pulse_ = spawn({"pipewire-pulse"}, env_, -1, (home_ / "pulse.log").string());
        ASSERT_TRUE(eventually([&] { return run(inServer("pactl info >/dev/null 2>&1")); }, 60s))
            << "the sound service did not start: " << readFile(home_ / "pulse.log");
        for (const char* sink : {"first", "second"})
            ASSERT_TRUE(run(inServer(std::string("pactl load-module module-null-sink sink_name=") + sink)))
                << sink;
        // The default is the session manager's to keep: until it is up the service answers
        // "Not supported", which on a machine that starts cold takes a while.
        ASSERT_TRUE(eventually([&] { return run(inServer("pactl set-default-sink first >/dev/null 2>&1")); }, 60s))
            << "no default output: " << readFile(home_ / "wireplumber.log");
    }

    // The game's entry in `pactl list sink-inputs`, or "" while it has none.
    std::string gameStream() const {
        const std::string all = pactl("list sink-inputs");
        const std::string name = "application.name = \"" + std::string(soundAppName) + "\"";
        const size_t at = all.find(name);
        if (at == std::string::npos) return "";
        const size_t from = all.rfind("Sink Input #", at);
        const size_t to = all.find("Sink Input #", at);
        return all.substr(from, to == std::string::npos ? std::string::npos : to - from);
    }
    std::string streamIndex() const {
        const std::string stream = gameStream();
        return stream.empty() ? "" : stream.substr(12, stream.find('\n') - 12);
    }
    // The index of a sink by its name.
    std::string sinkIndex(const std::string& name) const {
        const std::string all = pactl("list short sinks");
        std::istringstream lines(all);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            std::string index, sinkName;
            if (fields >> index >> sinkName && sinkName == name) return index;
        }
        return "?";
    }
    bool streamOn(const std::string& sink) const {
        return gameStream().find("Sink: " + sinkIndex(sink) + "\n") != std::string::npos;
    }

    // About a second of what each output plays, recorded from their monitors at once.
    std::map<std::string, double> listen(const std::vector<std::string>& sinks) {
        std::map<std::string, pid_t> recorders;
        for (const std::string& sink : sinks) {
            const fs::path file = home_ / (sink + ".raw");
            recorders[sink] = spawn({"sh", "-c",
                                     inServer("parec -d " + sink +
                                              ".monitor --raw --format=s16le --channels=2 --rate=44100 > '" +
                                              file.string() + "'")},
                                    {}, -1, (home_ / (sink + ".parec.log")).string());
        }
        const uintmax_t second = 44100 * 4;
        for (const std::string& sink : sinks) {
            EXPECT_TRUE(eventually([&] {
                std::error_code ignored;
                return fs::file_size(home_ / (sink + ".raw"), ignored) >= 2 * second;
            }, 30s)) << sink << " recorded nothing: " << readFile(home_ / (sink + ".parec.log"));
        }
        std::map<std::string, double> levels;
        for (auto& [sink, pid] : recorders) {
            // The recorder flushes what it holds when interrupted.
            kill(-pid, SIGINT);
            if (!waitFor(pid, 10s)) stopGroup(pid);
            const std::string raw = readFile(home_ / (sink + ".raw"));
            // The first half second may still be the stream finding its way.
            levels[sink] = rms(raw.size() > second ? raw.substr(second) : "");
            RecordProperty(sink + "Bytes", std::to_string(raw.size()));
        }
        return levels;
    }

    // Listens to `loud` (and `quiet` alongside) until the game is heard on `loud`: the stream
    // is there before the game's sounds are loaded, which on a loaded machine takes a while.
    std::map<std::string, double> listenUntilHeard(const std::string& loud, const std::string& quiet = "") {
        std::map<std::string, double> levels;
        std::vector<std::string> sinks{loud};
        if (!quiet.empty()) sinks.push_back(quiet);
        eventually([&] {
            levels = listen(sinks);
            return levels[loud] > heard;
        }, 90s, 0ms);
        return levels;
    }

    // The Sound menu's height, opened from the keyboard and closed again: it is an entry
    // taller while it says that there is no sound output.
    int soundMenuHeight() {
        if (!openMenu(3)) return -1;
        int height = -1;
        std::istringstream list(capture("xdotool search --onlyvisible --pid " + std::to_string(game_) + " 2>/dev/null").value_or(""));
        for (unsigned long id; list >> id;) {
            if (id == window_) continue;
            const std::string text = capture("xdotool getwindowgeometry " + std::to_string(id)).value_or("");
            int w = 0, h = 0;
            const size_t at = text.find("Geometry: ");
            if (at != std::string::npos && std::sscanf(text.c_str() + at, "Geometry: %dx%d", &w, &h) == 2)
                height = std::max(height, h);
        }
        xdo("key Escape");
        eventually([&] { return visibleWindows() == 1; });
        return height;
    }

    bool saidOnce(const std::string& words) const {
        const std::string said = readFile(home_ / "stderr.txt");
        const size_t at = said.find(words);
        return at != std::string::npos && said.find(words, at + 1) == std::string::npos;
    }

    std::vector<std::string> env_;
    pid_t bus_ = 0, pipewire_ = 0, wireplumber_ = 0, pulse_ = 0;
};

TEST_F(SoundServerTest, TheStreamIsTheGamesMovesWithThePlayerAndSurvivesTheServer) {
    startServer();
    ASSERT_FALSE(HasFatalFailure());
    launchOnServer();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(eventually([&] { return !gameStream().empty(); }, 60s))
        << "no stream; stderr: " << readFile(home_ / "stderr.txt") << pactl("list sink-inputs");

    const std::string stream = gameStream();
    RecordProperty("stream", stream);
    const std::string expected[] = {
        "application.name = \"" + std::string(soundAppName) + "\"",
        "application.icon_name = \"" PELLMOOR_APP_ID "\"",
        "media.role = \"" + std::string(soundRole) + "\"",
        "media.name = \"" + std::string(soundStreamName) + "\"",
    };
    for (const std::string& property : expected)
        EXPECT_NE(stream.find(property), std::string::npos) << property << " missing from\n" << stream;
    // The session manager links and moves streams at its own pace, slow on a loaded machine.
    EXPECT_TRUE(eventually([&] { return streamOn("first"); }, 60s)) << "not on the default output\n" << gameStream();

    // The player sends it to the other output: heard there, and only there. On a loaded
    // machine the session manager sometimes drops a move that comes while it still settles the
    // stream's first link; a player then chooses the output again, and so does the test, for
    // the same stream: the game must keep the one stream the player moved.
    const std::string index = streamIndex();
    const auto moveToSecond = [&] { return run(inServer("pactl move-sink-input " + index + " second")); };
    ASSERT_TRUE(moveToSecond()) << pactl("list sink-inputs");
    int moves = 1;
    auto again = std::chrono::steady_clock::now() + 15s;
    ASSERT_TRUE(eventually([&] {
        if (streamOn("second")) return true;
        if (std::chrono::steady_clock::now() >= again) {
            moves += moveToSecond() ? 1 : 0;
            again = std::chrono::steady_clock::now() + 15s;
        }
        return false;
    }, 60s)) << "moved " << moves << " times\n" << gameStream() << pactl("list short sinks");
    RecordProperty("moves", moves);
    EXPECT_EQ(streamIndex(), index) << "the game made a new stream instead of keeping the one the player moved";
    auto levels = listenUntilHeard("second", "first");
    EXPECT_GT(levels["second"], heard) << "not heard on the output it was moved to";
    EXPECT_LT(levels["first"], 1.0) << "still heard on the output it left";

    const int playingMenu = soundMenuHeight();
    ASSERT_GT(playingMenu, 0) << "no Sound menu";

    // The sound service dies: one line, the game plays on, and the Sound menu says that there
    // is no sound output until there is one again.
    kill(pulse_, SIGKILL);
    waitFor(pulse_, 10s);
    pulse_ = 0;
    EXPECT_TRUE(eventually([&] { return saidOnce("sound output went away"); }, 30s))
        << readFile(home_ / "stderr.txt");
    EXPECT_FALSE(exitStatus(0ms).has_value()) << "the game stopped with the server";
    int silentMenu = 0;
    EXPECT_TRUE(eventually([&] { return (silentMenu = soundMenuHeight()) > playingMenu + 10; }, 30s))
        << "the Sound menu did not say there is no output: " << silentMenu << " px against " << playingMenu;

    // It comes back: so do the stream and the sound, on the output the player chose for it.
    startPulse();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(eventually([&] { return !gameStream().empty() && streamOn("second"); }, 60s))
        << "the stream did not come back; stderr: " << readFile(home_ / "stderr.txt") << pactl("list sink-inputs");
    EXPECT_TRUE(eventually([&] { return saidOnce("sound output is back"); }, 30s)) << readFile(home_ / "stderr.txt");
    levels = listenUntilHeard("second");
    EXPECT_GT(levels["second"], heard) << "not heard after the server came back";
    EXPECT_EQ(soundMenuHeight(), playingMenu) << "the Sound menu still says there is no output";
    EXPECT_FALSE(exitStatus(0ms).has_value()) << "the game stopped";
    EXPECT_TRUE(saidOnce("went away")) << readFile(home_ / "stderr.txt");

    // Playing, it still ends when the desktop asks it to.
    kill(game_, SIGTERM);
    EXPECT_EQ(exitStatus(20s), 128 + SIGTERM) << "the game did not end on SIGTERM";
}

// A game started before the sound server plays once the server comes, as one whose server
// went away does once it is back.
TEST_F(SoundServerTest, AnOutputMissingAtTheStartIsFoundWhenTheServerComes) {
    launchOnServer();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(eventually([&] { return saidOnce("Pellmoor audio unavailable: no sound output device"); }, 30s))
        << readFile(home_ / "stderr.txt");
    startServer();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(eventually([&] { return !gameStream().empty(); }, 60s))
        << "no stream; stderr: " << readFile(home_ / "stderr.txt") << pactl("list sink-inputs");
    EXPECT_GT(listenUntilHeard("first")["first"], heard) << "the found output plays nothing";
    EXPECT_TRUE(saidOnce("found a sound output")) << readFile(home_ / "stderr.txt");
}

// Through SDL's own PipeWire backend, which never reports a lost server, a restarted server
// is found again all the same: the output stops pulling, and that is enough.
TEST_F(SoundServerTest, ThroughPipeWireItselfARestartedServerIsFoundAgain) {
    startServer();
    ASSERT_FALSE(HasFatalFailure());
    launchOnServer({"SDL_AUDIODRIVER=pipewire"});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(eventually([&] { return !gameStream().empty(); }, 60s))
        << "no stream; stderr: " << readFile(home_ / "stderr.txt") << pactl("list sink-inputs");
    stopServer();
    EXPECT_TRUE(eventually([&] { return saidOnce("sound output went away"); }, 30s)) << readFile(home_ / "stderr.txt");
    startServer();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(eventually([&] { return !gameStream().empty(); }, 60s))
        << "the stream did not come back; stderr: " << readFile(home_ / "stderr.txt") << pactl("list sink-inputs");
    EXPECT_GT(listenUntilHeard("first")["first"], heard) << "not heard after the server came back";
    EXPECT_TRUE(saidOnce("sound output is back")) << readFile(home_ / "stderr.txt");
}

// A sound server that hangs (here stopped outright) while the game plays: the game still ends
// when the player quits, cleanly and while the server is still stopped; a game that waited on
// the server would end only once it runs again, which here is never before the test ends.
// Alone, both quits take well under a second. The hung one is not held against the other:
// there the sound library's device watcher, a thread it runs at the lowest priority, is still
// alive as the process ends and is the last to go, so on a loaded machine the kernel takes
// seconds more to tear the process down (up to 9 s seen with the sanitizers, 1 s without).
TEST_F(SoundServerTest, QuittingNeverWaitsOnAHungServer) {
    startServer();
    ASSERT_FALSE(HasFatalFailure());
    // Ctrl+Q, and how long the game takes to end after it.
    const auto quit = [&](std::optional<int>& status) {
        focus();
        const auto asked = std::chrono::steady_clock::now();
        xdo("key ctrl+q");
        status = exitStatus(30s);
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
    };
    const auto playing = [&] {
        launchOnServer();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(eventually([&] { return !gameStream().empty(); }, 60s))
            << "no stream; stderr: " << readFile(home_ / "stderr.txt") << pactl("list sink-inputs");
    };

    playing();
    ASSERT_FALSE(HasFatalFailure());
    std::optional<int> status;
    const auto running = quit(status);
    ASSERT_EQ(status, 0) << "with the server running: " << readFile(home_ / "stderr.txt");

    playing();
    ASSERT_FALSE(HasFatalFailure());
    for (pid_t pid : {pipewire_, wireplumber_, pulse_}) kill(pid, SIGSTOP);
    // The game takes the silent server for gone and tries to let its output go: the worst
    // moment to quit, with the sound's thread inside the sound library.
    EXPECT_TRUE(eventually([&] { return saidOnce("sound output went away"); }, 30s)) << readFile(home_ / "stderr.txt");
    const auto hung = quit(status);
    EXPECT_EQ(status, 0) << "the game did not end while the server hangs: " << readFile(home_ / "stderr.txt");
    RecordProperty("runningMs", static_cast<int>(running.count()));
    RecordProperty("hungMs", static_cast<int>(hung.count()));
}

// Sound files that fail while the sound server hangs from the start: the half-built sound lets
// its output go as a quit does, without waiting on the server for its thread, and the game
// goes on silent and still ends when the player quits, while the server is still stopped.
TEST_F(SoundServerTest, SoundFilesThatFailWhileTheServerHangsNeverHoldTheQuit) {
    // The game's resources without the last sound it loads: the others are loaded by then.
    const fs::path resources = home_ / "resources";
    fs::create_directories(resources);
    fs::copy(buildDir() / "Pellmoor_Pellmoor.bundle", resources / "Pellmoor_Pellmoor.bundle",
             fs::copy_options::recursive);
    ASSERT_TRUE(fs::remove(resources / "Pellmoor_Pellmoor.bundle" / "Audio" / "dusk-reversal.ogg"));
    startServer();
    ASSERT_FALSE(HasFatalFailure());
    for (pid_t pid : {pipewire_, wireplumber_, pulse_}) kill(pid, SIGSTOP);
    launchOnServer({"PELLMOOR_RESOURCES=" + resources.string()});
    ASSERT_FALSE(HasFatalFailure());
    // At once: the sound library gives up on the stopped server by itself after half a minute.
    focus();
    const auto asked = std::chrono::steady_clock::now();
    xdo("key ctrl+q");
    EXPECT_EQ(exitStatus(10s), 0) << "the game did not end while the server hangs: " << readFile(home_ / "stderr.txt");
    RecordProperty("quitMs", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  std::chrono::steady_clock::now() - asked).count()));
    EXPECT_TRUE(saidOnce("Pellmoor audio unavailable: missing audio file Audio/dusk-reversal.ogg"))
        << readFile(home_ / "stderr.txt");
}

}  // namespace
}  // namespace pellmoor
