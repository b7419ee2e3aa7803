#pragma once
#include <cstdlib>
#include <iostream>
#include <string_view>

namespace pellmoor {

// The game cannot go on: one line on standard error and a non-zero exit.
[[noreturn]] inline void fatal(std::string_view message) {
    std::cerr << message << std::endl;
    std::exit(EXIT_FAILURE);
}

}  // namespace pellmoor
