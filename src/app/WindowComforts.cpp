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

}  // namespace pellmoor
