#include "audio/AudioPlayer.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace pellmoor {

namespace {

// Without a sound card the sound libraries explain so on standard error in many lines of their
// own; the game prints its one line instead. Only used while opening, before any thread of
// the game's own writes there.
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

template <class Function>
Function alcFunction(ALCdevice* device, const char* name) {
    return reinterpret_cast<Function>(alcGetProcAddress(device, name));
}

// The whole file as 16-bit samples; libsndfile clips rather than wraps any overshoot.
struct Decoded {
    std::vector<short> samples;
    int channels = 0;
    int rate = 0;
};

Decoded decode(const std::filesystem::path& file, const std::string& shown) {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(file, ignored))
        throw AudioError("missing audio file " + shown);
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    if (sound == nullptr) throw AudioError(shown + ": " + sf_strerror(nullptr));
    Decoded decoded{{}, info.channels, info.samplerate};
    if (info.channels < 1 || info.channels > 2) {
        sf_close(sound);
        throw AudioError(shown + ": " + std::to_string(info.channels) +
                         " channels, only mono and stereo are played");
    }
    sf_command(sound, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    std::vector<short> chunk(static_cast<size_t>(4096 * info.channels));
    for (;;) {
        const sf_count_t got = sf_readf_short(sound, chunk.data(), 4096);
        if (got <= 0) break;
        decoded.samples.insert(decoded.samples.end(), chunk.begin(),
                               chunk.begin() + got * info.channels);
    }
    const int error = sf_error(sound);
    const std::string reason = sf_strerror(sound);
    sf_close(sound);
    if (error != SF_ERR_NO_ERROR) throw AudioError(shown + ": " + reason);
    if (decoded.samples.empty()) throw AudioError(shown + ": holds no sound");
    return decoded;
}

}  // namespace

struct AudioOutput::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;

    ~Device() {
        alcMakeContextCurrent(nullptr);
        if (context != nullptr) alcDestroyContext(context);
        if (device != nullptr) alcCloseDevice(device);
    }
};

AudioOutput::AudioOutput(std::unique_ptr<Device> device) : device(std::move(device)) {}
AudioOutput::~AudioOutput() = default;

std::unique_ptr<AudioOutput> AudioOutput::openDefault() {
    auto out = std::make_unique<Device>();
    {
        QuietStderr quiet;
        out->device = alcOpenDevice(nullptr);
        if (out->device != nullptr) out->context = alcCreateContext(out->device, nullptr);
    }
    if (out->device == nullptr) throw AudioError("no sound output device");
    if (out->context == nullptr || alcMakeContextCurrent(out->context) != ALC_TRUE)
        throw AudioError("the sound output device cannot be used");
    return std::unique_ptr<AudioOutput>(new AudioOutput(std::move(out)));
}

std::unique_ptr<AudioOutput> AudioOutput::openLoopback() {
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE)
        throw AudioError("the loopback sound output is not available");
    const auto open = alcFunction<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
    const auto supported =
        alcFunction<LPALCISRENDERFORMATSUPPORTEDSOFT>(nullptr, "alcIsRenderFormatSupportedSOFT");
    auto out = std::make_unique<Device>();
    out->renderSamples = alcFunction<LPALCRENDERSAMPLESSOFT>(nullptr, "alcRenderSamplesSOFT");
    if (open == nullptr || supported == nullptr || out->renderSamples == nullptr)
        throw AudioError("the loopback sound output is not available");
    out->device = open(nullptr);
    if (out->device == nullptr ||
        supported(out->device, loopbackRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE)
        throw AudioError("the loopback sound output cannot mix stereo floats");
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT, ALC_FREQUENCY, loopbackRate, 0};
    out->context = alcCreateContext(out->device, attributes);
    if (out->context == nullptr || alcMakeContextCurrent(out->context) != ALC_TRUE)
        throw AudioError("the loopback sound output cannot be used");
    return std::unique_ptr<AudioOutput>(new AudioOutput(std::move(out)));
}

void AudioOutput::render(std::span<float> interleaved) {
    if (device->renderSamples == nullptr) throw AudioError("only a loopback output renders");
    device->renderSamples(device->device, interleaved.data(),
                          static_cast<ALCsizei>(interleaved.size() / 2));
}

AudioPlayer AudioPlayer::load(const std::filesystem::path& bundle, std::string_view name,
                              bool loop) {
    const std::string shown = "Audio/" + std::string(name) + ".ogg";
    const Decoded decoded = decode(bundle / shown, shown);
    alGetError();
    ALuint buffer = 0, source = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, decoded.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 decoded.samples.data(),
                 static_cast<ALsizei>(decoded.samples.size() * sizeof(short)), decoded.rate);
    bool made = alGetError() == AL_NO_ERROR;
    if (made) {
        alGenSources(1, &source);
        made = alGetError() == AL_NO_ERROR;
    }
    AudioPlayer player(buffer, source);
    if (!made) throw AudioError(shown + ": cannot be handed to the mixer");
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // Ambience, not a place in the world: heard as it is, wherever the listener stands.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    player.setVolume(1.0f);
    return player;
}

AudioPlayer::AudioPlayer(unsigned buffer, unsigned source) : buffer(buffer), source(source) {}

AudioPlayer::AudioPlayer(AudioPlayer&& other) noexcept
    : buffer(std::exchange(other.buffer, 0)), source(std::exchange(other.source, 0)),
      gain(other.gain) {}

AudioPlayer& AudioPlayer::operator=(AudioPlayer&& other) noexcept {
    if (this != &other) {
        release();
        buffer = std::exchange(other.buffer, 0);
        source = std::exchange(other.source, 0);
        gain = other.gain;
    }
    return *this;
}

AudioPlayer::~AudioPlayer() { release(); }

void AudioPlayer::release() {
    if (source != 0) {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    if (buffer != 0) alDeleteBuffers(1, &buffer);
    source = buffer = 0;
}

void AudioPlayer::setVolume(float volume) {
    gain = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
    alSourcef(source, AL_GAIN, gain);
}

void AudioPlayer::play() {
    if (!playing()) alSourcePlay(source);
}

// Holds its place, as a paused record does: play() goes on from there.
void AudioPlayer::stop() { alSourcePause(source); }

void AudioPlayer::rewind() {
    const bool wasPlaying = playing();
    alSourceRewind(source);
    if (wasPlaying) alSourcePlay(source);
}

bool AudioPlayer::playing() const {
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

double AudioPlayer::position() const {
    ALfloat seconds = 0;
    alGetSourcef(source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

}  // namespace pellmoor
