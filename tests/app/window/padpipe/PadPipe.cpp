// Loaded into the game by the window tests: when the game starts SDL's controller layer, a
// virtual pad is plugged in, and lines read from the FIFO named by PELLMOOR_TEST_PAD_PIPE
// work it, one line each, read before every event pump of the game:
//   button <SDL button number> <0 or 1>
//   axis <SDL axis number> <value>
//   unplug
//   flood <n>   every button changes n times within this one pump (a faulty, bouncing pad);
//               "pad pipe: flooded" on standard error says it is done
// PELLMOOR_TEST_PAD_VENDOR and PELLMOOR_TEST_PAD_PRODUCT (hex) choose the kind of pad.
// With PELLMOOR_TEST_PAD_REFUSE set, the controller layer fails to start with that reason.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

SDL_Joystick* pad = nullptr;
int pipeFd = -1;
std::string pending;

uint16_t hexFromEnv(const char* name) {
    const char* value = std::getenv(name);
    return value ? static_cast<uint16_t>(std::strtoul(value, nullptr, 16)) : 0;
}

void plugIn() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.vendor_id = hexFromEnv("PELLMOOR_TEST_PAD_VENDOR");
    desc.product_id = hexFromEnv("PELLMOOR_TEST_PAD_PRODUCT");
    desc.name = "Pipe pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index >= 0) pad = SDL_JoystickOpen(index);
    if (const char* path = std::getenv("PELLMOOR_TEST_PAD_PIPE")) pipeFd = open(path, O_RDONLY | O_NONBLOCK);
    if (!pad || pipeFd < 0) std::fprintf(stderr, "pad pipe: no virtual pad or no pipe\n");
}

void unplug() {
    if (!pad) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
    SDL_JoystickClose(pad);
    pad = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
}

void obey(const std::string& line) {
    int which = 0, value = 0;
    if (!pad) return;
    if (std::sscanf(line.c_str(), "button %d %d", &which, &value) == 2) {
        SDL_JoystickSetVirtualButton(pad, which, static_cast<Uint8>(value));
    } else if (std::sscanf(line.c_str(), "axis %d %d", &which, &value) == 2) {
        SDL_JoystickSetVirtualAxis(pad, which, static_cast<Sint16>(value));
    } else if (line == "unplug") {
        unplug();
    } else if (std::sscanf(line.c_str(), "flood %d", &value) == 1) {
        for (int i = 0; i < value; ++i) {
            for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
                SDL_JoystickSetVirtualButton(pad, button, static_cast<Uint8>((i + 1) % 2));
            }
            // Each change is an event of its own only once the pad is read in between.
            SDL_JoystickUpdate();
        }
        std::fprintf(stderr, "pad pipe: flooded\n");
    }
}

void readCommands() {
    if (pipeFd < 0) return;
    char buffer[256];
    ssize_t n;
    while ((n = read(pipeFd, buffer, sizeof buffer)) > 0) pending.append(buffer, static_cast<size_t>(n));
    // One line a pump, so each change reaches the game as its own event.
    const auto end = pending.find('\n');
    if (end == std::string::npos) return;
    const std::string line = pending.substr(0, end);
    pending.erase(0, end + 1);
    obey(line);
}

template <class F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int SDL_InitSubSystem(Uint32 flags) {
    static const auto real = next<int (*)(Uint32)>("SDL_InitSubSystem");
    const char* refusal = std::getenv("PELLMOOR_TEST_PAD_REFUSE");
    if (refusal && (flags & SDL_INIT_GAMECONTROLLER)) return SDL_SetError("%s", refusal);
    const int result = real(flags);
    if (result == 0 && (flags & SDL_INIT_GAMECONTROLLER) && !pad) plugIn();
    return result;
}

extern "C" void SDL_PumpEvents(void) {
    static const auto real = next<void (*)()>("SDL_PumpEvents");
    readCommands();
    real();
}
