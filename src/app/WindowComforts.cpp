#include "app/WindowComforts.h"

namespace pellmoor {

WindowCommand windowCommand(uint16_t code, bool fullScreen, bool artPreview) {
    const std::optional<KeyAction> action = keyAction(code);
    if (action == KeyAction::mute && !artPreview) return WindowCommand::toggleMute;
    if (action == KeyAction::screenshot) return WindowCommand::screenshot;
    if (action == KeyAction::leaveFullScreen && fullScreen) return WindowCommand::leaveFullScreen;
    return WindowCommand::none;
}

bool gameKey(uint16_t code) {
    const std::optional<KeyAction> action = keyAction(code);
    return action && !windowAction(*action);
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
        asked_ = fullScreen;
        return std::nullopt;
    }
    if (fullScreen != *underWay_) return std::nullopt;
    underWay_.reset();
    return ask(now);
}

}  // namespace pellmoor
