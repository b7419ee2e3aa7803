#pragma once
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string_view>
#include <utility>

namespace pellmoor {

// Releases what must be closed before the process ends (the sound device, which otherwise
// complains on its own line at exit).
inline std::function<void()> beforeFatalExit;

// The game cannot go on: one line on standard error and a non-zero exit.
[[noreturn]] inline void fatal(std::string_view message) {
    std::cerr << message << std::endl;
    if (beforeFatalExit) std::exchange(beforeFatalExit, nullptr)();
    std::exit(EXIT_FAILURE);
}

}  // namespace pellmoor
