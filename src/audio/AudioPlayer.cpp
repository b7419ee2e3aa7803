#include "audio/AudioPlayer.h"

#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "audio/SoundDevice.h"

namespace pellmoor {

namespace {

// The decoder reads this many frames at a time, and tops the rings up several times within
// the length of one ring.
constexpr sf_count_t pieceFrames = 4096;
constexpr auto feedInterval = std::chrono::milliseconds(50);
// A lost output is looked for again this often.
constexpr auto retryInterval = std::chrono::seconds(2);
// The offline output mixes on demand, as fast as asked: it tops the rings up itself between
// pieces of this many frames, where a sound card's clock would leave the thread the time.
constexpr size_t offlinePiece = 2048;

}  // namespace

// The decoder thread and what it shares with the players: its lock guards every file and the
// list of streams, so a player's play or rewind never meets a half-done refill. The mixer has
// its own short lock, so the output's pulls never wait for a file.
struct AudioOutput::Feeder {
    Mixer mixer;
    const bool offline;
    std::unique_ptr<SoundDevice> device;  // null offline, and while the output is lost
    std::chrono::steady_clock::time_point lastTry;
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<AudioPlayer::Stream*> streams;
    bool quitting = false;
    std::thread thread;

    // The one that players made now register with.
    static inline Feeder* current = nullptr;

    explicit Feeder(bool offline) : offline(offline) {}
    void start() {
        current = this;
        thread = std::thread([this] { run(); });
    }
    ~Feeder() {
        if (!thread.joinable()) return;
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
    // Tops up every ring. Called with the lock held.
    void feedAll();
    // Notices an output that went away, and tries again for one every two seconds.
    void watchDevice(std::unique_lock<std::mutex>& lock);
    bool anyWanted() const;
};

// A player's file and its voice in the mixer. Every member is used with the feeder's lock held.
struct AudioPlayer::Stream {
    AudioOutput::Feeder& feeder;
    std::string shown;
    bool loop;
    SNDFILE* file = nullptr;
    SF_INFO info{};
    Mixer::Voice* voice = nullptr;
    std::vector<float> scratch;  // a piece as the file holds it
    std::vector<float> stereo;   // the same piece as the mixer takes it
    sf_count_t next = 0;  // the next file frame to decode
    bool ended = false;   // a one-shot decoded to its end
    std::string broken;   // why the file failed
    bool reported = false;

    Stream(AudioOutput::Feeder& feeder, std::string shown, bool loop)
        : feeder(feeder), shown(std::move(shown)), loop(loop) {}
    ~Stream() {
        if (voice != nullptr) feeder.mixer.remove(*voice);
        if (file != nullptr) sf_close(file);
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    bool silenced() const { return !broken.empty(); }
    bool finished() const { return feeder.mixer.finished(*voice); }

    // Decodes the next piece, as much as the ring has room for, into the mixer; false when
    // there was nothing to decode or the file failed.
    bool decodeOne() {
        if (ended || !broken.empty()) return false;
        const sf_count_t want = std::min<sf_count_t>(
            {static_cast<sf_count_t>(feeder.mixer.room(*voice)), pieceFrames, info.frames - next});
        if (want <= 0) return false;
        const sf_count_t got = sf_readf_float(file, scratch.data(), want);
        if (got != want) {
            fail(sf_error(file) != SF_ERR_NO_ERROR ? sf_strerror(file) : "the file ends early");
            return false;
        }
        const auto frames = static_cast<size_t>(got);
        const size_t channels = static_cast<size_t>(info.channels);
        for (size_t i = 0; i < frames; ++i) {
            stereo[i * 2] = scratch[i * channels];
            stereo[i * 2 + 1] = scratch[i * channels + channels - 1];
        }
        next += got;
        const bool atEnd = next == info.frames;
        feeder.mixer.push(*voice, {stereo.data(), frames * 2}, atEnd && !loop);
        if (atEnd) {
            // A loop's last frame is followed straight by its first in the ring: no seam.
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

    // Refills the ring.
    void feed() {
        if (!broken.empty() && !reported) {
            std::cerr << "Pellmoor audio: " << shown << ": " << broken << std::endl;
            reported = true;
        }
        while (decodeOne()) {
        }
    }

    // Empties the ring and starts decoding again from the first frame.
    void restart() {
        feeder.mixer.restart(*voice);
        ended = false;
        next = 0;
        if (sf_seek(file, 0, SEEK_SET) != 0) fail(sf_strerror(file));
        while (decodeOne()) {
        }
    }

    // Silences this player; the next feed says why, once.
    void fail(const std::string& reason) {
        broken = reason;
        feeder.mixer.setWanted(*voice, false);
    }
};

void AudioOutput::Feeder::run() {
    std::unique_lock lock(mutex);
    while (!quitting) {
        feedAll();
        if (!offline) {
            watchDevice(lock);
            wake.wait_for(lock, feedInterval);
        } else if (anyWanted()) {
            wake.wait_for(lock, feedInterval);
        } else {
            // Nothing to be heard: sleep until a player starts.
            wake.wait(lock);
        }
    }
    if (!offline) SoundDevice::leaveThread();
}

void AudioOutput::Feeder::feedAll() {
    for (AudioPlayer::Stream* stream : streams) stream->feed();
}

void AudioOutput::Feeder::watchDevice(std::unique_lock<std::mutex>& lock) {
    if (device && !device->lost()) return;
    const auto now = std::chrono::steady_clock::now();
    if (device) {
        std::cerr << "Pellmoor audio: the sound output went away; the game goes on silent and "
                     "listens for it again"
                  << std::endl;
        device.reset();
        lastTry = now;
        return;
    }
    if (now - lastTry < retryInterval) return;
    lastTry = now;
    // Opening may wait on the sound server: the players go on meanwhile.
    lock.unlock();
    std::unique_ptr<SoundDevice> opened;
    try {
        opened = SoundDevice::open(mixer);
    } catch (const AudioError&) {
    }
    lock.lock();
    if (!opened) return;
    device = std::move(opened);
    std::cerr << "Pellmoor audio: the sound output is back" << std::endl;
}

bool AudioOutput::Feeder::anyWanted() const {
    return std::any_of(streams.begin(), streams.end(),
                       [this](const AudioPlayer::Stream* stream) { return mixer.wanted(*stream->voice); });
}

AudioOutput::AudioOutput(bool offline) : feeder(std::make_unique<Feeder>(offline)) {}
AudioOutput::~AudioOutput() = default;

std::unique_ptr<AudioOutput> AudioOutput::openDefault() {
    std::unique_ptr<AudioOutput> output(new AudioOutput(false));
    output->feeder->device = SoundDevice::open(output->feeder->mixer);
    output->feeder->start();
    return output;
}

std::unique_ptr<AudioOutput> AudioOutput::openOffline() {
    std::unique_ptr<AudioOutput> output(new AudioOutput(true));
    output->feeder->start();
    return output;
}

void AudioOutput::render(std::span<float> interleaved) {
    if (!feeder->offline) throw AudioError("only an offline output renders");
    for (size_t done = 0; done < interleaved.size();) {
        {
            std::lock_guard lock(feeder->mutex);
            feeder->feedAll();
        }
        const size_t samples = std::min(offlinePiece * 2, interleaved.size() - done);
        feeder->mixer.mix(interleaved.subspan(done, samples));
        done += samples;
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
    // The game's sounds are all made at the mixer's rate; nothing is resampled.
    if (stream.info.samplerate != Mixer::rate)
        throw AudioError(stream.shown + ": " + std::to_string(stream.info.samplerate) + " Hz, only " +
                         std::to_string(Mixer::rate) + " Hz is played");
    if (stream.info.frames <= 0) throw AudioError(stream.shown + ": holds no sound");
    stream.scratch.resize(static_cast<size_t>(pieceFrames) * static_cast<size_t>(stream.info.channels));
    stream.stereo.resize(static_cast<size_t>(pieceFrames) * 2);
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
    stream->voice = &feeder->mixer.add(stream->info.frames, loop);
    // The first moments are decoded now, so a file broken from its start fails here.
    while (stream->decodeOne()) {
    }
    if (!stream->broken.empty()) throw AudioError(shown + ": " + stream->broken);
    feeder->streams.push_back(stream.get());
    AudioPlayer player(std::move(stream));
    feeder->mixer.setGain(*player.stream->voice, player.gain);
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
    stream->feeder.mixer.setGain(*stream->voice, gain);
}

void AudioPlayer::play() {
    {
        std::lock_guard lock(stream->feeder.mutex);
        if (stream->silenced()) return;
        // A one-shot that has played out starts again from its beginning.
        if (stream->finished()) stream->restart();
        stream->feeder.mixer.setWanted(*stream->voice, true);
        stream->feed();
    }
    stream->feeder.wake.notify_all();
}

// Holds its place, as a paused record does: play() goes on from there.
void AudioPlayer::stop() { stream->feeder.mixer.setWanted(*stream->voice, false); }

void AudioPlayer::rewind() {
    std::lock_guard lock(stream->feeder.mutex);
    if (stream->silenced()) return;
    // A one-shot that has played out waits at its start for play().
    if (stream->finished()) stream->feeder.mixer.setWanted(*stream->voice, false);
    stream->restart();
}

bool AudioPlayer::playing() const {
    std::lock_guard lock(stream->feeder.mutex);
    const Mixer& mixer = stream->feeder.mixer;
    return mixer.wanted(*stream->voice) && !stream->silenced() && !mixer.finished(*stream->voice);
}

double AudioPlayer::position() const {
    return static_cast<double>(stream->feeder.mixer.heardFrame(*stream->voice)) / Mixer::rate;
}

}  // namespace pellmoor
