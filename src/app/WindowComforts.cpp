/*
 * Turns commands into window work and decides when that work is done. Keys and pad buttons map to
 * window commands; requests gathered between two takes merge into flags that one take empties.
 * Full screen is handled apart: presses and the window's own reports both end in one shared step,
 * which asks for a change or holds it back.
 */
#include "app/WindowComforts.h"

#include <utility>

namespace pellmoor {

WindowCommand windowCommandFor(Command command) {
    switch (command) {
        case Command::menu: return WindowCommand::toggleMenu;
        case Command::fullScreen: return WindowCommand::toggleFullScreen;
        case Command::leaveFullScreen: return WindowCommand::leaveFullScreen;
        case Command::mute: return WindowCommand::toggleMute;
        case Command::screenshot: return WindowCommand::screenshot;
        case Command::quit: return WindowCommand::quit;
        default: return WindowCommand::none;
    }
}

WindowCommand windowCommand(GameView view, uint16_t code, bool control, bool fullScreen) {
    const std::optional<Command> command = keyCommand(view, code, control);
    // An empty optional equals no command, so an unbound key passes here and is turned away below
    // before the dereference.
    const bool fullScreenOnly = command == Command::leaveFullScreen || command == Command::menu;
    if (!command || (fullScreenOnly && !fullScreen)) return WindowCommand::none;
    return windowCommandFor(*command);
}

void WindowRequests::add(WindowCommand command) {
    switch (command) {
        case WindowCommand::closeControls: closeSheet_ = true; break;
        case WindowCommand::toggleMenu: menu_ = !menu_; break;
        case WindowCommand::toggleFullScreen: fullScreen_ = !fullScreen_; break;
        case WindowCommand::toggleMute: mute_ = !mute_; break;
        case WindowCommand::leaveFullScreen: leave_ = true; break;
        case WindowCommand::screenshot: screenshot_ = true; break;
        case WindowCommand::quit: quit_ = true; break;
        case WindowCommand::none: break;
    }
}

// The span points into this object's own array, so the next call overwrites it. The array has
// seven places, one for each put below; a further command needs a larger array.
std::span<const WindowCommand> WindowRequests::take() {
    size_t count = 0;
    const auto put = [&](bool asked, WindowCommand command) {
        if (asked) taken_[count++] = command;
    };
    put(std::exchange(closeSheet_, false), WindowCommand::closeControls);
    put(std::exchange(menu_, false), WindowCommand::toggleMenu);
    put(std::exchange(fullScreen_, false), WindowCommand::toggleFullScreen);
    put(std::exchange(leave_, false), WindowCommand::leaveFullScreen);
    put(std::exchange(mute_, false), WindowCommand::toggleMute);
    put(std::exchange(screenshot_, false), WindowCommand::screenshot);
    put(std::exchange(quit_, false), WindowCommand::quit);
    return {taken_.data(), count};
}

std::optional<bool> FullScreenRequests::toggle(double now) {
    asked_ = !asked_;
    return ask(now);
}

std::optional<bool> FullScreenRequests::leave(double now) {
    asked_ = false;
    return ask(now);
}

std::optional<bool> FullScreenRequests::ask(double now) {
    // With a change asked at 10 s, a press at 12 s only alters asked_; one at 15 s goes through.
    if (underWay_ && now - askedAt_ < patience) return std::nullopt;
    // A change taken as lost is asked again as it stands now, even if the window seems to show
    // it already: what it shows may be older than the lost change.
    if (!underWay_ && asked_ == shown_) return std::nullopt;
    underWay_ = asked_;
    askedAt_ = now;
    return asked_;
}

std::optional<bool> FullScreenRequests::shown(bool fullScreen, double now) {
    shown_ = fullScreen;
    if (!underWay_) {
        // Keeps the next toggle flipping from what the window really shows.
        asked_ = fullScreen;
        return std::nullopt;
    }
    if (fullScreen != *underWay_) return std::nullopt;
    // Cleared first, or ask would still hold back. After two quick presses from a window, the
    // report of full screen returns false here.
    underWay_.reset();
    return ask(now);
}

}  // namespace pellmoor
