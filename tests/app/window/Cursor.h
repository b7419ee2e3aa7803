#pragma once
#include <string>

namespace pellmoor::windowtest {

// The name of the pointer's current cursor on the X server of $DISPLAY ("pointer" for the
// hand), empty when it cannot be read.
std::string cursorName();

}  // namespace pellmoor::windowtest
