#include "audio/SoundDevice.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "audio/AudioPlayer.h"

namespace pellmoor {

namespace {

// Without a sound card the sound libraries explain so on standard error in many lines of their
// own; the game prints its one line instead. Only used while opening the device, which is
// brief; the game's own lines are written after it.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved < 0) return;
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved = -1;
};

// About 23 ms a pull: short enough that a fade glides, long enough for a loaded machine.
constexpr Uint16 pullFrames = 1024;

void pull(void* mixer, Uint8* stream, int bytes) {
    static_cast<Mixer*>(mixer)->mix({reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / sizeof(float)});
}

}  // namespace

std::string soundStreamProperties(std::string_view appId) {
    return "application.icon_name=\"" + std::string(appId) + "\" media.role=\"" + std::string(soundRole) + "\"";
}

void nameSoundStream(std::string_view appId) {
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, std::string(soundAppName).c_str());
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, std::string(soundStreamName).c_str());
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, std::string(soundRole).c_str());
    ::setenv("PULSE_PROP", soundStreamProperties(appId).c_str(), 0);
}

std::unique_ptr<SoundDevice> SoundDevice::open(Mixer& mixer) {
    SDL_AudioSpec want{};
    want.freq = Mixer::rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = pullFrames;
    want.callback = pull;
    want.userdata = &mixer;
    SDL_AudioDeviceID id = 0;
    {
        QuietStderr quiet;
        // SDL's sound brings its event queue, which would otherwise take SIGINT and SIGTERM
        // for itself: the game would no longer end when the desktop asks it to.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // Counted: the pads' adapter may hold SDL too, and each quits only its own share.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw AudioError("no sound output device");
        // No allowed changes: SDL converts to whatever the server takes.
        id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    }
    if (id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw AudioError("no sound output device");
    }
    SDL_PauseAudioDevice(id, 0);
    return std::unique_ptr<SoundDevice>(new SoundDevice(id));
}

SoundDevice::~SoundDevice() {
    SDL_CloseAudioDevice(id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundDevice::lost() const { return SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_STOPPED; }

void SoundDevice::leaveThread() { SDL_TLSCleanup(); }

}  // namespace pellmoor
