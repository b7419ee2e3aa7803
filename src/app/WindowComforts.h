#pragma once
// What the window does on its own keys: mute, screenshot, full screen.
#include <cstdint>

#include "app/Keys.h"

namespace pellmoor {

enum class WindowCommand { none, toggleMute, screenshot, leaveFullScreen };
// Esc only means something in full screen; the artist views have no sound to mute.
WindowCommand windowCommand(uint16_t code, bool fullScreen, bool artPreview);
// The game reads the key: it is not passed on to the window's own key handling (focus
// moves, mnemonics) once the game has taken it.
bool gameKey(uint16_t code);

// How long the notice after a screenshot stays, in seconds.
inline constexpr int noticeSeconds = 2;

// Full screen as the player asked for it. The window system confirms a change only some time
// after it was asked for, so a quick run of F11 presses toggles from the state asked for last:
// every press counts, and the confirmations of the presses in between are passed over. A
// change the player did not ask for here (the window manager's own command) is taken over
// once the window had shown the state asked for.
class FullScreenRequests {
public:
    // F11 or the View menu: the state to ask the window for now.
    bool toggle();
    // Esc: leave full screen.
    void leave();
    // The window reports the state it is in now.
    void shown(bool fullScreen);
    bool asked() const { return asked_; }

private:
    bool asked_ = false;
    // A request has not yet been shown.
    bool waiting_ = false;
};

}  // namespace pellmoor
