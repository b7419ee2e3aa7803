#pragma once
// The game's sound, built on a thread of its own so that the window's first frame never waits
// for the sound device or the files.
#include <chrono>
#include <functional>
#include <future>
#include <memory>

#include "audio/PellmoorAudio.h"

namespace pellmoor {

class BackgroundAudio {
public:
    // Builds (and starts) the sound; null when there is none.
    using Build = std::function<std::unique_ptr<PellmoorAudio>()>;

    // Begins building at once, on another thread. Called once.
    void start(Build build);
    // The sound once it is built, asked for on the game's thread; null before then and when
    // there is none.
    PellmoorAudio* get();
    // Closes the sound, waiting for a build under way first (which waits on a hung sound
    // server at most AudioOutput::closeLimit, when its files fail) and at most `within` for
    // the output's thread. False when a hung sound server held that thread or a failed
    // build's: it is left behind, and the process should end without touching SDL.
    bool close(std::chrono::milliseconds within);

    // Waits for a build still under way, so that quitting early leaves no thread behind.
    ~BackgroundAudio() = default;

private:
    std::future<std::unique_ptr<PellmoorAudio>> pending_;
    std::unique_ptr<PellmoorAudio> audio_;
};

}  // namespace pellmoor
