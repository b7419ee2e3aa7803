#pragma once
#include <chrono>

namespace pellmoor {

// Whether the Wayland compositor the toolkit is about to use takes a connection but does not
// answer within `patience`. The toolkit would wait for it for ever; the game stops instead.
// False when there is no Wayland socket to try (the toolkit then reports that itself) or
// when the toolkit was told to use another display system.
bool waylandCompositorIsSilent(std::chrono::milliseconds patience);

}  // namespace pellmoor
