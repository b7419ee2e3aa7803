#pragma once
// The system's sound output: the mixer played through the sound server's default output,
// pulled by the output's own thread.
#include <memory>
#include <string>
#include <string_view>

#include "audio/Mixer.h"

namespace pellmoor {

// How the game's stream is known on the sound server.
inline constexpr std::string_view soundAppName = "Pellmoor";
inline constexpr std::string_view soundStreamName = "Music and ambient sound";
inline constexpr std::string_view soundRole = "game";

// What the sound server shows for the game's stream: the application "Pellmoor" with its
// icon, in the "game" role. The icon and role go into PULSE_PROP only when the environment
// has not set it. Call once, early, before other threads read the environment.
void nameSoundStream(std::string_view appId);
// The PULSE_PROP value for the icon and the role.
std::string soundStreamProperties(std::string_view appId);

class SoundDevice {
public:
    // Throws AudioError when there is no output (no sound card, no sound server).
    static std::unique_ptr<SoundDevice> open(Mixer& mixer);
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // The output went away under it (the server stopped, the card was pulled).
    bool lost() const;
    // Frees what SDL kept for a thread of ours that opened devices, as the thread ends.
    static void leaveThread();

private:
    explicit SoundDevice(unsigned id) : id(id) {}
    unsigned id;
};

}  // namespace pellmoor
