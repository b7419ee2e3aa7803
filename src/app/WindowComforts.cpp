#include "app/WindowComforts.h"

namespace pellmoor {

WindowCommand windowCommand(uint16_t code, bool fullScreen, bool artPreview) {
    switch (code) {
        case key::m: return artPreview ? WindowCommand::none : WindowCommand::toggleMute;
        case key::f12: return WindowCommand::screenshot;
        case key::escape: return fullScreen ? WindowCommand::leaveFullScreen : WindowCommand::none;
        default: return WindowCommand::none;
    }
}

bool FullScreenRequests::toggle(double now) {
    asked_ = !asked_;
    lastRequest_ = now;
    return asked_;
}

void FullScreenRequests::leave(double now) {
    asked_ = false;
    lastRequest_ = now;
}

void FullScreenRequests::shown(bool fullScreen, double now) {
    if (now - lastRequest_ >= settleSeconds) asked_ = fullScreen;
}

}  // namespace pellmoor
