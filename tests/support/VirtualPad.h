#pragma once
// A gamepad that exists only inside SDL: plugged in on construction, unplugged on
// destruction, its buttons and axes set by the test. SDL's controller layer must be running.
#include <SDL.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace pellmoor {

class VirtualPad {
public:
    // Vendor and product pick the family SDL reports; `type` lets a test plug in a device
    // that is no gamepad at all.
    VirtualPad(uint16_t vendor, uint16_t product, const char* name = "Test pad",
               SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = static_cast<Uint16>(type);
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.vendor_id = vendor;
        desc.product_id = product;
        desc.name = name;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) throw std::runtime_error(std::string("virtual pad: ") + SDL_GetError());
        id_ = SDL_JoystickGetDeviceInstanceID(index);
        joystick_ = SDL_JoystickOpen(index);
        if (!joystick_) throw std::runtime_error(std::string("virtual pad: ") + SDL_GetError());
    }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;
    ~VirtualPad() { unplug(); }

    int32_t id() const { return id_; }
    void button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    }
    void axis(SDL_GameControllerAxis axis, int16_t value) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, value);
    }
    void unplug() {
        if (!joystick_) return;
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
        }
    }

private:
    int32_t id_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

}  // namespace pellmoor
