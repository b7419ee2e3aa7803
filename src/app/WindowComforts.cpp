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
