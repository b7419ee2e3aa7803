#pragma once
// A pad in the real game: a small library loaded into it plugs in a virtual pad as the game
// starts its controller layer, and the test works that pad through a pipe.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "XWindow.h"

namespace pellmoor::windowtest {

// SDL's numbers for the pad's parts.
constexpr int buttonA = 0, buttonB = 1, buttonBack = 4, buttonStart = 6, dpadUp = 11, dpadDown = 12, dpadLeft = 13,
              dpadRight = 14, axisLeftX = 0;

// A window test, on whichever screen `Base` gives, whose game can have the pad.
template <class Base>
class PadDriven : public Base {
protected:
    // The game with the pad library loaded, these settings for it and these flags.
    void launchWithLibrary(const std::vector<std::string>& settings, const std::vector<std::string>& flags = {}) {
        std::vector<std::string> env{"LD_PRELOAD=" + (buildDir() / "libpellmoor_padpipe.so").string(),
                                     // The library comes before the sanitizers' runtime in the game's list.
                                     withoutLeakCheck() + ":verify_asan_link_order=0"};
        env.insert(env.end(), settings.begin(), settings.end());
        this->launch(flags, env);
    }
    // The game with a PlayStation pad plugged in.
    void launchWithPad(const std::vector<std::string>& flags = {}) {
        const fs::path pipePath = this->home_ / "pad";
        ASSERT_EQ(mkfifo(pipePath.c_str(), 0600), 0);
        launchWithLibrary({"PELLMOOR_TEST_PAD_PIPE=" + pipePath.string(), "PELLMOOR_TEST_PAD_VENDOR=054c",
                           "PELLMOOR_TEST_PAD_PRODUCT=09cc"},
                          flags);
        // The game opened its end as it started.
        pipe_ = open(pipePath.c_str(), O_WRONLY | O_NONBLOCK);
        ASSERT_GE(pipe_, 0) << "the game never opened the pad's pipe; stderr: " << readFile(this->home_ / "stderr.txt");
    }
    void TearDown() override {
        if (pipe_ >= 0) close(pipe_);
        Base::TearDown();
    }
    void send(const std::string& line) const {
        const std::string text = line + "\n";
        ASSERT_EQ(write(pipe_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void tap(int button) const {
        send("button " + std::to_string(button) + " 1");
        send("button " + std::to_string(button) + " 0");
    }

    int pipe_ = -1;
};

}  // namespace pellmoor::windowtest
