#pragma once
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "text/ShortcutLabels.h"
#include "world/World.h"

namespace pellmoor {

// What the self-check needs from the system, handed in by the launcher so that the checks
// themselves stay plain computation.
struct SmokeTestPlatform {
    // The key labels of a keyboard layout named by its XKB name ("us", "ua(winkeys)", ...);
    // none when the layout cannot be compiled.
    std::function<std::optional<ShortcutLabels>(std::string_view layout)> keyLabels;
    // Builds the ambient audio (loading every sound file) and releases it at once; the
    // error's description when it cannot.
    std::function<std::optional<std::string>()> loadAudio;
    // The target loudness of the water for a world.
    std::function<float(const World&)> waterGain;
};

// Runs every check in order and prints the report lines to `out` as their groups pass.
// Stops at the first failed check and returns false; `err` then gets one line naming the
// group and the check that failed, or the audio error's description.
bool runSmokeTest(const SmokeTestPlatform& platform, std::ostream& out, std::ostream& err);

}  // namespace pellmoor
