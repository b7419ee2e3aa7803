#include "audio/AudioPlayer.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>
#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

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

template <class Function>
Function alcFunction(ALCdevice* device, const char* name) {
    return reinterpret_cast<Function>(alcGetProcAddress(device, name));
}

// Each player keeps this much sound queued ahead of what is heard; the thread tops the queues up
// several times within one buffer's length.
constexpr int queueLength = 4;
constexpr double bufferSeconds = 0.25;
constexpr auto feedInterval = std::chrono::milliseconds(50);
// The loopback mixes on demand, as fast as asked: it tops the queues up itself between pieces
// of this many frames, where a sound card's clock would leave the thread the time.
constexpr ALCsizei loopbackPiece = 2048;
// The game uses no effects: without auxiliary sends the mixer keeps less state per source.
constexpr ALCint noSends[] = {ALC_MAX_AUXILIARY_SENDS, 0};

}  // namespace

// The decoder thread and what it shares with the players: one lock guards every stream and
// the list of them, so a player's play, stop or rewind never meets a half-done refill.
struct AudioOutput::Feeder {
    ALCdevice* device = nullptr;
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<AudioPlayer::Stream*> streams;
    bool quitting = false;
    bool lost = false;
    std::thread thread;

    // The one that players made now register with.
    static inline Feeder* current = nullptr;

    explicit Feeder(ALCdevice* device) : device(device) {
        current = this;
        thread = std::thread([this] { run(); });
    }
    ~Feeder() {
        {
            std::lock_guard lock(mutex);
            quitting = true;
        }
        wake.notify_all();
        thread.join();
        if (current == this) current = nullptr;
    }
    Feeder(const Feeder&) = delete;
    Feeder& operator=(const Feeder&) = delete;

    void run();
    // Tops up every queue; false once the device is gone. Called with the lock held.
    bool feedAll();
    bool anyWanted() const;
};

// A player's file, source and queue. Every member is used with the feeder's lock held.
struct AudioPlayer::Stream {
    struct Queued {
        ALuint buffer;
        sf_count_t start;  // the file frame the buffer begins at
        sf_count_t frames;
    };

    AudioOutput::Feeder& feeder;
    std::string shown;
    bool loop;
    SNDFILE* file = nullptr;
    SF_INFO info{};
    ALenum format = AL_FORMAT_STEREO16;
    ALuint source = 0;
    std::array<ALuint, queueLength> buffers{};
    std::vector<ALuint> idle;  // buffers not in the queue
    std::array<Queued, queueLength> queue{};  // oldest first
    int queued = 0;
    std::vector<short> scratch;
    sf_count_t next = 0;  // the next file frame to decode
    bool ended = false;   // a one-shot decoded to its end
    bool wanted = false;  // the game wants it heard
    std::string broken;   // why the file failed
    bool reported = false;

    Stream(AudioOutput::Feeder& feeder, std::string shown, bool loop)
        : feeder(feeder), shown(std::move(shown)), loop(loop) {}
    ~Stream() {
        if (source != 0) {
            alSourceStop(source);
            alDeleteSources(1, &source);
        }
        if (buffers[0] != 0) alDeleteBuffers(queueLength, buffers.data());
        if (file != nullptr) sf_close(file);
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    ALint state() const {
        ALint value = AL_INITIAL;
        alGetSourcei(source, AL_SOURCE_STATE, &value);
        return value;
    }
    bool silenced() const { return !broken.empty() || feeder.lost; }
    bool finished() const { return ended && state() == AL_STOPPED; }

    // Decodes the next stretch into an idle buffer and queues it; false when there was
    // nothing to decode or the file failed.
    bool decodeOne() {
        if (ended || idle.empty() || !broken.empty()) return false;
        const sf_count_t want = std::min<sf_count_t>(
            static_cast<sf_count_t>(scratch.size()) / info.channels, info.frames - next);
        const sf_count_t got = sf_readf_short(file, scratch.data(), want);
        if (got != want || want <= 0) {
            fail(sf_error(file) != SF_ERR_NO_ERROR ? sf_strerror(file) : "the file ends early");
            return false;
        }
        const ALuint buffer = idle.back();
        idle.pop_back();
        alBufferData(buffer, format, scratch.data(),
                     static_cast<ALsizei>(got * info.channels * sizeof(short)), info.samplerate);
        alSourceQueueBuffers(source, 1, &buffer);
        queue[static_cast<size_t>(queued++)] = {buffer, next, got};
        next += got;
        if (next == info.frames) {
            // A loop's last frame is followed straight by its first in the queue: no seam.
            if (!loop) {
                ended = true;
            } else if (sf_seek(file, 0, SEEK_SET) != 0) {
                fail(sf_strerror(file));
            } else {
                next = 0;
            }
        }
        return true;
    }

    void unqueuePlayed() {
        ALint played = 0;
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &played);
        for (; played > 0; --played) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source, 1, &buffer);
            idle.push_back(buffer);
            std::move(queue.begin() + 1, queue.begin() + queued, queue.begin());
            --queued;
        }
    }

    // Refills the queue and restarts a source that ran dry while it should be heard.
    void feed() {
        if (!broken.empty() && !reported) {
            std::cerr << "Pellmoor audio: " << shown << ": " << broken << std::endl;
            reported = true;
        }
        if (silenced()) return;
        unqueuePlayed();
        while (decodeOne()) {
        }
        if (wanted && queued > 0 && state() != AL_PLAYING && !finished()) alSourcePlay(source);
    }

    // Empties the queue and starts decoding again from the first frame.
    void restart() {
        alSourceRewind(source);
        alSourcei(source, AL_BUFFER, 0);
        for (int i = 0; i < queued; ++i) idle.push_back(queue[static_cast<size_t>(i)].buffer);
        queued = 0;
        ended = false;
        next = 0;
        if (sf_seek(file, 0, SEEK_SET) != 0) fail(sf_strerror(file));
        while (decodeOne()) {
        }
    }

    // Silences this player; the next feed says why, once.
    void fail(const std::string& reason) {
        broken = reason;
        wanted = false;
        alSourceStop(source);
    }

    double position() const {
        ALint offset = 0;
        alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
        sf_count_t into = offset;
        // The offset counts from the oldest buffer still in the queue, played or not.
        for (int i = 0; i < queued; ++i) {
            const Queued& q = queue[static_cast<size_t>(i)];
            if (into < q.frames || i == queued - 1) return static_cast<double>(q.start + into) / info.samplerate;
            into -= q.frames;
        }
        return static_cast<double>(next) / info.samplerate;
    }
};

void AudioOutput::Feeder::run() {
    std::unique_lock lock(mutex);
    while (!quitting) {
        if (!feedAll()) return;
        // Nothing to be heard: sleep until a player starts.
        if (anyWanted()) {
            wake.wait_for(lock, feedInterval);
        } else {
            wake.wait(lock);
        }
    }
}

bool AudioOutput::Feeder::feedAll() {
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(device, ALC_CONNECTED, 1, &connected);
    if (connected != ALC_TRUE) {
        lost = true;
        std::cerr << "Pellmoor audio: the sound output device went away; the game goes on silent"
                  << std::endl;
        return false;
    }
    for (AudioPlayer::Stream* stream : streams) stream->feed();
    return true;
}

bool AudioOutput::Feeder::anyWanted() const {
    return std::any_of(streams.begin(), streams.end(),
                       [](const AudioPlayer::Stream* stream) { return stream->wanted; });
}

struct AudioOutput::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    std::unique_ptr<Feeder> feeder;

    ~Device() {
        feeder.reset();
        alcMakeContextCurrent(nullptr);
        if (context != nullptr) alcDestroyContext(context);
        if (device != nullptr) alcCloseDevice(device);
    }
};

AudioOutput::AudioOutput(std::unique_ptr<Device> device) : device(std::move(device)) {
    this->device->feeder = std::make_unique<Feeder>(this->device->device);
}
AudioOutput::~AudioOutput() = default;

std::unique_ptr<AudioOutput> AudioOutput::openDefault() {
    auto out = std::make_unique<Device>();
    {
        QuietStderr quiet;
        out->device = alcOpenDevice(nullptr);
        const ALCint attributes[] = {noSends[0], noSends[1], 0};
        if (out->device != nullptr) out->context = alcCreateContext(out->device, attributes);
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
                                 ALC_FLOAT_SOFT, ALC_FREQUENCY, loopbackRate, noSends[0], noSends[1], 0};
    out->context = alcCreateContext(out->device, attributes);
    if (out->context == nullptr || alcMakeContextCurrent(out->context) != ALC_TRUE)
        throw AudioError("the loopback sound output cannot be used");
    return std::unique_ptr<AudioOutput>(new AudioOutput(std::move(out)));
}

void AudioOutput::render(std::span<float> interleaved) {
    if (device->renderSamples == nullptr) throw AudioError("only a loopback output renders");
    Feeder& feeder = *device->feeder;
    for (size_t done = 0; done < interleaved.size();) {
        {
            std::lock_guard lock(feeder.mutex);
            feeder.feedAll();
        }
        const auto frames = std::min<ALCsizei>(loopbackPiece, static_cast<ALCsizei>((interleaved.size() - done) / 2));
        if (frames == 0) break;
        device->renderSamples(device->device, interleaved.data() + done, frames);
        done += static_cast<size_t>(frames) * 2;
    }
}

namespace {

// Opens the file and checks that it is sound the mixer takes.
void openFile(AudioPlayer::Stream& stream, const std::filesystem::path& path) {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored))
        throw AudioError("missing audio file " + stream.shown);
    stream.file = sf_open(path.c_str(), SFM_READ, &stream.info);
    if (stream.file == nullptr) throw AudioError(stream.shown + ": " + sf_strerror(nullptr));
    if (stream.info.channels < 1 || stream.info.channels > 2)
        throw AudioError(stream.shown + ": " + std::to_string(stream.info.channels) +
                         " channels, only mono and stereo are played");
    if (stream.info.frames <= 0) throw AudioError(stream.shown + ": holds no sound");
    // libsndfile clips rather than wraps any overshoot.
    sf_command(stream.file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    stream.format = stream.info.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const auto frames = static_cast<size_t>(bufferSeconds * stream.info.samplerate);
    stream.scratch.resize(std::max<size_t>(frames, 1) * static_cast<size_t>(stream.info.channels));
}

}  // namespace

AudioPlayer AudioPlayer::load(const std::filesystem::path& bundle, std::string_view name,
                              bool loop) {
    const std::string shown = "Audio/" + std::string(name) + ".ogg";
    AudioOutput::Feeder* feeder = AudioOutput::Feeder::current;
    if (feeder == nullptr) throw AudioError(shown + ": no sound output is open");
    auto stream = std::make_unique<Stream>(*feeder, shown, loop);
    openFile(*stream, bundle / shown);

    std::lock_guard lock(feeder->mutex);
    alGetError();
    alGenBuffers(queueLength, stream->buffers.data());
    bool made = alGetError() == AL_NO_ERROR;
    if (made) {
        alGenSources(1, &stream->source);
        made = alGetError() == AL_NO_ERROR;
    }
    if (!made) throw AudioError(shown + ": cannot be handed to the mixer");
    stream->idle.assign(stream->buffers.rbegin(), stream->buffers.rend());
    alSourcei(stream->source, AL_LOOPING, AL_FALSE);
    // Ambience, not a place in the world: heard as it is, wherever the listener stands.
    alSourcei(stream->source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(stream->source, AL_ROLLOFF_FACTOR, 0.0f);
    // The first moments are decoded now, so a file broken from its start fails here.
    while (stream->decodeOne()) {
    }
    if (!stream->broken.empty()) throw AudioError(shown + ": " + stream->broken);
    feeder->streams.push_back(stream.get());
    AudioPlayer player(std::move(stream));
    alSourcef(player.stream->source, AL_GAIN, player.gain);
    return player;
}

AudioPlayer::AudioPlayer(std::unique_ptr<Stream> stream) : stream(std::move(stream)) {}

AudioPlayer::AudioPlayer(AudioPlayer&& other) noexcept = default;
AudioPlayer& AudioPlayer::operator=(AudioPlayer&& other) noexcept = default;

AudioPlayer::~AudioPlayer() {
    if (!stream) return;
    std::lock_guard lock(stream->feeder.mutex);
    auto& streams = stream->feeder.streams;
    streams.erase(std::remove(streams.begin(), streams.end(), stream.get()), streams.end());
    stream.reset();
}

void AudioPlayer::setVolume(float volume) {
    gain = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
    std::lock_guard lock(stream->feeder.mutex);
    alSourcef(stream->source, AL_GAIN, gain);
}

void AudioPlayer::play() {
    {
        std::lock_guard lock(stream->feeder.mutex);
        if (stream->silenced()) return;
        // A one-shot that has played out starts again from its beginning.
        if (stream->finished()) stream->restart();
        stream->wanted = true;
        stream->feed();
    }
    stream->feeder.wake.notify_all();
}

// Holds its place, as a paused record does: play() goes on from there.
void AudioPlayer::stop() {
    std::lock_guard lock(stream->feeder.mutex);
    stream->wanted = false;
    if (stream->state() == AL_PLAYING) alSourcePause(stream->source);
}

void AudioPlayer::rewind() {
    std::lock_guard lock(stream->feeder.mutex);
    if (stream->silenced()) return;
    const bool wasPlaying = stream->wanted && !stream->finished();
    stream->restart();
    stream->wanted = wasPlaying;
    stream->feed();
}

bool AudioPlayer::playing() const {
    std::lock_guard lock(stream->feeder.mutex);
    return stream->wanted && !stream->silenced() && !stream->finished();
}

double AudioPlayer::position() const {
    std::lock_guard lock(stream->feeder.mutex);
    return stream->position();
}

}  // namespace pellmoor
