#pragma once
#include <array>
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

// The report, one line per group of checks: the first three are printed as their groups pass,
// the last four together once every remaining check has passed.
inline constexpr std::array<std::string_view, 7> smokeTestReport{
    "World interaction focus, hit-testing, approach, and object actions passed.",
    "English and Ukrainian physical key hints passed.",
    "Hare movement, facing, habitat, growth, spring births, and population cap passed.",
    "Scale preview movement and trunk collision passed.",
    "Growth preview stages passed.",
    "Art preview playback, frame wrap, crown movement, and trunk attachment passed.",
    "OpenGL, navigation, chunk reveal and reload, downhill flow and lake revival, winter, "
    "narration, and audio assets and proximity passed.",
};

// Runs every check in order and prints the report lines to `out` as their groups pass.
// Stops at the first failed check and returns false; `err` then gets one line naming the
// group and the check that failed, or the audio error's description.
bool runSmokeTest(const SmokeTestPlatform& platform, std::ostream& out, std::ostream& err);

}  // namespace pellmoor
