/*
 * Turns the steady clock's time since its epoch into seconds, fractions included.
 */
#include "platform/Clock.h"

#include <chrono>

namespace pellmoor {

double uptimeSeconds() {
    using Seconds = std::chrono::duration<double>;
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace pellmoor
