#include "audio/SoundDevice.h"

#include <SDL.h>

#include <array>
#include <cstdlib>

namespace pellmoor {

namespace {

// About 23 ms a pull: short enough that a fade glides, long enough for a loaded machine.
constexpr Uint16 pullFrames = 1024;
// A playing output pulls every 23 ms; one that has not for this long is not coming back.
constexpr auto stallLimit = std::chrono::seconds(2);

}  // namespace

std::string soundStreamProperties(std::string_view appId) {
    return "application.icon_name=\"" + std::string(appId) + "\" media.role=\"" + std::string(soundRole) + "\"";
}

void nameSoundStream(std::string_view appId) {
    // SDL's sound brings its event queue, which would otherwise take SIGINT and SIGTERM
    // for itself: the game would no longer end when the desktop asks it to. Hints are set
    // here, before the sound's thread reads them, since SDL does not guard them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, std::string(soundAppName).c_str());
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, std::string(soundStreamName).c_str());
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, std::string(soundRole).c_str());
    ::setenv("PULSE_PROP", soundStreamProperties(appId).c_str(), 0);
}

namespace {

SDL_LogOutputFunction standardLog = nullptr;
void* standardLogData = nullptr;

void logWithoutSound(void* data, int category, SDL_LogPriority priority, const char* message) {
    if (category != SDL_LOG_CATEGORY_AUDIO && standardLog != nullptr) standardLog(data, category, priority, message);
}

}  // namespace

void leaveOutSoundLibraryRemarks() {
    SDL_LogGetOutputFunction(&standardLog, &standardLogData);
    SDL_LogSetOutputFunction(logWithoutSound, standardLogData);
}

void SoundDevice::pull(void* self, Uint8* stream, int bytes) {
    auto& device = *static_cast<SoundDevice*>(self);
    device.pulls.fetch_add(1, std::memory_order_relaxed);
    device.mixer.mix({reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / sizeof(float)});
}

std::unique_ptr<SoundDevice> SoundDevice::open(Mixer& mixer) {
    // Counted: the pads hold SDL too, and each quits only its own share.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    std::unique_ptr<SoundDevice> device(new SoundDevice(mixer));
    SDL_AudioSpec want{};
    want.freq = Mixer::rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = pullFrames;
    want.callback = pull;
    want.userdata = device.get();
    // No allowed changes: SDL converts to whatever the server takes.
    device->id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device->id == 0) return nullptr;
    SDL_PauseAudioDevice(device->id, 0);
    return device;
}

SoundDevice::~SoundDevice() {
    if (id != 0) SDL_CloseAudioDevice(id);
    removedNotice();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundDevice::removedNotice() {
    bool removed = false;
    std::array<SDL_Event, 8> events;
    int got = 0;
    while ((got = SDL_PeepEvents(events.data(), static_cast<int>(events.size()), SDL_GETEVENT,
                                 SDL_AUDIODEVICEADDED, SDL_AUDIODEVICEREMOVED)) > 0) {
        for (int i = 0; i < got; ++i) {
            const SDL_AudioDeviceEvent& notice = events[static_cast<size_t>(i)].adevice;
            removed = removed || (notice.type == SDL_AUDIODEVICEREMOVED && notice.which == id && !notice.iscapture);
        }
    }
    return removed;
}

bool SoundDevice::lost() {
    const bool removed = removedNotice();
    const auto now = std::chrono::steady_clock::now();
    const uint64_t seen = pulls.load(std::memory_order_relaxed);
    if (seen != pullsSeen) {
        pullsSeen = seen;
        lastPullSeen = now;
    }
    return removed || SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_STOPPED || now - lastPullSeen > stallLimit;
}

void SoundDevice::leaveThread() { SDL_TLSCleanup(); }

}  // namespace pellmoor
