#pragma once
// The system's sound output: the mixer played through the sound server's default output,
// pulled by SDL's thread for it.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "audio/Mixer.h"
#include "audio/OutputWatch.h"

namespace pellmoor {

// How the game's stream is known on the sound server.
inline constexpr std::string_view soundAppName = "Pellmoor";
inline constexpr std::string_view soundStreamName = "Music and ambient sound";
inline constexpr std::string_view soundRole = "game";

// What the sound server shows for the game's stream: the application "Pellmoor" with its
// icon, in the "game" role. The icon and role go into PULSE_PROP only when the environment
// has not set it; and SDL is told to leave the process's signals alone. Call once, early,
// before other threads read the environment or SDL's hints.
void nameSoundStream(std::string_view appId);
// SDL's own remarks about sound (a device that announces itself, one that failed) are left
// out of standard error, where the game says in its own line what became of its sound; SDL's
// other lines still go there. Call once, early, as nameSoundStream.
void leaveOutSoundLibraryRemarks();
// The PULSE_PROP value for the icon and the role.
std::string soundStreamProperties(std::string_view appId);

// Opened, watched and closed only on the thread of the output that owns it (see AudioOutput):
// that thread alone starts and quits SDL's audio, as the pads' thread alone does their part.
class SoundDevice : public OutputWatch::Device {
public:
    // Null when there is no output (no sound card, no sound server). May wait on the server.
    static std::unique_ptr<SoundDevice> open(Mixer& mixer);
    ~SoundDevice() override;
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // SDL says the output stopped or was removed, or it has not pulled for a while: a server
    // that restarted or hangs, whichever way SDL talks to it, stops asking for sound.
    bool lost() override;
    // Frees what SDL kept for a thread of ours that opened devices, as the thread ends.
    static void leaveThread();

private:
    explicit SoundDevice(Mixer& mixer) : mixer(mixer) {}
    static void pull(void* self, unsigned char* stream, int bytes);
    // Takes SDL's notices of outputs added and removed off its queue, which nothing else
    // reads; true when one says this device was removed.
    bool removedNotice();

    Mixer& mixer;
    unsigned id = 0;
    std::atomic<uint64_t> pulls = 0;
    uint64_t pullsSeen = 0;
    std::chrono::steady_clock::time_point lastPullSeen = std::chrono::steady_clock::now();
};

}  // namespace pellmoor
