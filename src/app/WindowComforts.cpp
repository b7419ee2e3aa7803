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

bool FullScreenRequests::toggle() {
    asked_ = !asked_;
    waiting_ = true;
    return asked_;
}

void FullScreenRequests::leave() {
    asked_ = false;
    waiting_ = true;
}

void FullScreenRequests::shown(bool fullScreen) {
    if (fullScreen == asked_) {
        waiting_ = false;
    } else if (!waiting_) {
        asked_ = fullScreen;
    }
}

}  // namespace pellmoor
