#pragma once
// What the window does on its own: the commands it carries out, full screen as asked.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "app/Keys.h"

namespace pellmoor {

// What the window must do, for a key, a pad button, the controls sheet or the menu over the
// picture.
enum class WindowCommand {
    none, closeControls, toggleMenu, toggleFullScreen, leaveFullScreen, toggleMute, screenshot, quit
};
// The window's part of a command; none for the game's own.
WindowCommand windowCommandFor(Command command);
// A key the window carries out itself in the view, with Ctrl held or not. Esc and F10 only
// mean something in full screen: in a window F10 is the menu bar's.
WindowCommand windowCommand(GameView view, uint16_t code, bool control, bool fullScreen);

// What the pads asked of the window in one frame, carried out once at the frame's end: a pad
// that floods the game with presses (a faulty or bouncing one) never queues window work faster
// than frames. Toggles count by parity, the rest happen once.
class WindowRequests {
public:
    void add(WindowCommand command);
    // The commands to carry out now, in a fixed order; forgets them.
    std::span<const WindowCommand> take();

private:
    bool menu_ = false, fullScreen_ = false, mute_ = false, leave_ = false, screenshot_ = false, quit_ = false;
    bool closeSheet_ = false;
    std::array<WindowCommand, 7> taken_{};
};

// How long the notice after a screenshot stays, in seconds.
inline constexpr int noticeSeconds = 2;

// Full screen as the player asked for it. The window system confirms a change only some time
// after it was asked for, so a quick run of F11 presses toggles from the state asked for last:
// every press counts. Only one change is asked of the window at a time: a compositor that gets
// a second before the window has drawn the first may keep the full screen's size for the
// window it takes out of full screen. Presses in between only change what is asked next, once
// the window shows the change under way; a change not shown within `patience` seconds (far
// longer than a loaded machine takes) is taken as lost, and the next press asks again. A change the player did not ask for here (the window manager's own
// command) is taken over.
class FullScreenRequests {
public:
    static constexpr double patience = 5;

    // F11 or the View menu at `now` (in seconds): the state to ask the window for now, if any.
    std::optional<bool> toggle(double now);
    // Esc: leave full screen.
    std::optional<bool> leave(double now);
    // The window reports the state it is in now: the state to ask for next, if any.
    std::optional<bool> shown(bool fullScreen, double now);
    bool asked() const { return asked_; }

private:
    std::optional<bool> ask(double now);

    bool asked_ = false;
    // What the window shows, as it last said.
    bool shown_ = false;
    // The change asked of the window and not yet shown, and when it was asked.
    std::optional<bool> underWay_;
    double askedAt_ = 0;
};

}  // namespace pellmoor
