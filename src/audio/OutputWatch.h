#pragma once
// Keeps the game's sound on the system's output: opens it, notices when it goes away, and
// looks for it again every two seconds, whether it went away mid-play or was never there.
// Runs on the one thread that owns the output; the game's thread only reads whether there is
// one. What it says on the log is one line for each change, and a flapping output (one that
// fails as it opens) says so at most once a minute.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>

namespace pellmoor {

class OutputWatch {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto retryInterval = std::chrono::seconds(2);
    static constexpr auto quietInterval = std::chrono::minutes(1);

    // An open output.
    class Device {
    public:
        virtual ~Device() = default;
        // It went away under the game (the server stopped or hangs, the card was pulled).
        virtual bool lost() = 0;
    };
    // Opens the default output; null when there is none. May wait on the sound server.
    using Open = std::function<std::unique_ptr<Device>()>;

    enum class State { looking, playing, none };

    OutputWatch(Open open, std::ostream& log) : open_(std::move(open)), log_(log) {}

    // Called on the owning thread between feeds. Opening and closing may wait on the sound
    // server; the caller holds no lock the game needs.
    void check(Clock::time_point now);
    // Closes the output, on the owning thread as it ends.
    void close() { device_.reset(); }

    // Read from any thread: `looking` until the first try is over.
    State state() const { return state_.load(); }

private:
    void say(const char* line, Clock::time_point now);

    Open open_;
    std::ostream& log_;
    std::unique_ptr<Device> device_;
    std::atomic<State> state_ = State::looking;
    Clock::time_point lastTry_;
    bool tried_ = false;
    bool everOpened_ = false;
    // The last "went away" said, and whether its loss was said at all.
    Clock::time_point lastSaid_;
    bool saidAny_ = false;
    bool lossSaid_ = false;
};

}  // namespace pellmoor
