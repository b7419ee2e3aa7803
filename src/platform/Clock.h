#pragma once

namespace pellmoor {

// Seconds since an arbitrary fixed instant, from the steady clock: every time stamp of the
// game (frame tick, movement, captions, previews) comes from here, never from the wall clock.
double uptimeSeconds();

}  // namespace pellmoor
