#pragma once
// What the window does on its own keys: mute, screenshot, leaving full screen.
#include <cstdint>

namespace pellmoor {

// Read by place on the keyboard, like the game's keys.
namespace key {
inline constexpr uint16_t escape = 1, m = 50, f12 = 88;
}  // namespace key

enum class WindowCommand { none, toggleMute, screenshot, leaveFullScreen };
// Esc only means something in full screen; the artist views have no sound to mute.
WindowCommand windowCommand(uint16_t code, bool fullScreen, bool artPreview);

// How long the notice after a screenshot stays, in seconds.
inline constexpr int noticeSeconds = 2;

}  // namespace pellmoor
