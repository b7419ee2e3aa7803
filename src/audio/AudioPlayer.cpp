#include "audio/AudioPlayer.h"

#include <sndfile.h>

#include <algorithm>
#include <atomic>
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
// The offline output mixes on demand, as fast as asked: it tops the rings up itself between
// pieces of this many frames, where a sound card's clock would leave the thread the time.
constexpr size_t offlinePiece = 2048;

std::atomic<bool> leftBehind = false;

}  // namespace

// The decoder thread and what it shares with the players. It alone reads the files, and it
// alone opens and closes the system's output (through the watch). Its lock guards the list of
// streams and each stream's file; the game's thread takes it only to add or drop a player.
// The mixer has its own short lock, so the output's pulls never wait for a file.
struct AudioOutput::Feeder {
    Mixer mixer;
    std::unique_ptr<OutputWatch> watch;  // null offline
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<AudioPlayer::Stream*> streams;
    bool quitting = false;
    bool ended = false;  // the thread is past its last use of the output
    std::thread thread;

    // The one that players made now register with.
    static inline Feeder* current = nullptr;

    void start() {
        current = this;
        thread = std::thread([this] { run(); });
    }
    ~Feeder() {
        if (thread.joinable()) {
            askToQuit();
            thread.join();
        }
        if (current == this) current = nullptr;
    }
    Feeder() = default;
    Feeder(const Feeder&) = delete;
    Feeder& operator=(const Feeder&) = delete;

    void askToQuit() {
        {
            std::lock_guard lock(mutex);
            quitting = true;
        }
        wake.notify_all();
    }
    // Ends the thread if it ends within `within`: false when the sound server holds it.
    bool stop(std::chrono::milliseconds within) {
        if (!thread.joinable()) return true;
        askToQuit();
        {
            std::unique_lock lock(mutex);
            if (!wake.wait_for(lock, within, [this] { return ended; })) return false;
        }
        thread.join();
        return true;
    }

    void run();
    // Tops up every ring. Called with the lock held.
    void feedAll();
    bool anyWanted() const;
};

// A player's file and its voice in the mixer. The file and its place are the decoder's, used
// with the feeder's lock held; the game's thread reaches the voice only through the mixer.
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
    std::atomic<bool> failed = false;  // read by the game's thread
    bool reported = false;

    Stream(AudioOutput::Feeder& feeder, std::string shown, bool loop)
        : feeder(feeder), shown(std::move(shown)), loop(loop) {}
    ~Stream() {
        if (voice != nullptr) feeder.mixer.remove(*voice);
        if (file != nullptr) sf_close(file);
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Decodes the next piece, as much as the ring has room for, into the mixer; false when
    // there was nothing to decode or the file failed.
    bool decodeOne() {
        if (ended || failed) return false;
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

    // Starts the file over when the player was rewound, then refills the ring.
    void feed() {
        if (feeder.mixer.takeRestart(*voice) && !failed) {
            ended = false;
            next = 0;
            if (sf_seek(file, 0, SEEK_SET) != 0) fail(sf_strerror(file));
        }
        if (failed && !reported) {
            std::cerr << "Pellmoor audio: " << shown << ": " << broken << std::endl;
            reported = true;
        }
        while (decodeOne()) {
        }
    }

    // Silences this player; the next feed says why, once.
    void fail(const std::string& reason) {
        broken = reason;
        failed = true;
        feeder.mixer.setWanted(*voice, false);
    }
};

void AudioOutput::Feeder::run() {
    std::unique_lock lock(mutex);
    while (!quitting) {
        feedAll();
        if (watch) {
            // Opening and closing the output may wait on the sound server: the players, and
            // the game's thread adding or dropping one, go on meanwhile.
            lock.unlock();
            watch->check(OutputWatch::Clock::now());
            lock.lock();
            if (!quitting) wake.wait_for(lock, feedInterval);
        } else if (anyWanted()) {
            wake.wait_for(lock, feedInterval);
        } else {
            // Nothing to be heard: sleep until a player starts.
            wake.wait(lock);
        }
    }
    lock.unlock();
    if (watch) {
        watch->close();
        SoundDevice::leaveThread();
    }
    lock.lock();
    ended = true;
    wake.notify_all();
}

void AudioOutput::Feeder::feedAll() {
    for (AudioPlayer::Stream* stream : streams) stream->feed();
}

bool AudioOutput::Feeder::anyWanted() const {
    return std::any_of(streams.begin(), streams.end(),
                       [this](const AudioPlayer::Stream* stream) { return mixer.wanted(*stream->voice); });
}

AudioOutput::AudioOutput() : feeder(std::make_unique<Feeder>()) {}

AudioOutput::~AudioOutput() {
    // An offline output's thread never waits on a server: its feeder joins it, however long
    // a loaded machine takes.
    if (feeder && feeder->watch) close(closeLimit);
}

std::unique_ptr<AudioOutput> AudioOutput::openDefault() {
    std::unique_ptr<AudioOutput> output(new AudioOutput());
    Mixer& mixer = output->feeder->mixer;
    output->feeder->watch = std::make_unique<OutputWatch>(
        [&mixer]() -> std::unique_ptr<OutputWatch::Device> { return SoundDevice::open(mixer); }, std::cerr);
    output->feeder->start();
    return output;
}

std::unique_ptr<AudioOutput> AudioOutput::openOffline() {
    std::unique_ptr<AudioOutput> output(new AudioOutput());
    output->feeder->start();
    return output;
}

OutputWatch::State AudioOutput::state() const {
    return feeder->watch ? feeder->watch->state() : OutputWatch::State::playing;
}

bool AudioOutput::close(std::chrono::milliseconds within) {
    if (!feeder || feeder->stop(within)) return true;
    // A hung sound server holds the thread in SDL: it keeps what it uses, and the process
    // ends without waiting for it.
    feeder->thread.detach();
    static_cast<void>(feeder.release());
    leftBehind = true;
    return false;
}

bool AudioOutput::threadLeftBehind() { return leftBehind; }

void AudioOutput::render(std::span<float> interleaved) {
    if (feeder->watch) throw AudioError("only an offline output renders");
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

std::string kindOf(std::filesystem::file_type type) {
    switch (type) {
    case std::filesystem::file_type::directory: return "a folder";
    case std::filesystem::file_type::fifo: return "a pipe";
    case std::filesystem::file_type::socket: return "a socket";
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character: return "a device";
    default: return "something else";
    }
}

// Opens the file and checks that it is sound the mixer takes.
void openFile(AudioPlayer::Stream& stream, const std::filesystem::path& path) {
    // Only a plain file is opened: a pipe would hold the decoder until something writes to it.
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        throw AudioError("missing audio file " + stream.shown);
    if (error) throw AudioError(stream.shown + ": " + error.message());
    if (status.type() != std::filesystem::file_type::regular)
        throw AudioError(stream.shown + ": not a sound file but " + kindOf(status.type()));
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
    stream->voice = &feeder->mixer.add(stream->info.frames, loop);
    // The first moments are decoded now, before the decoder knows of the stream, so a file
    // broken from its start fails here.
    while (stream->decodeOne()) {
    }
    if (stream->failed) throw AudioError(shown + ": " + stream->broken);
    {
        std::lock_guard lock(feeder->mutex);
        feeder->streams.push_back(stream.get());
    }
    AudioPlayer player(std::move(stream));
    feeder->mixer.setGain(*player.stream->voice, player.gain);
    return player;
}

AudioPlayer::AudioPlayer(std::unique_ptr<Stream> stream) : stream(std::move(stream)) {}

AudioPlayer::AudioPlayer(AudioPlayer&& other) noexcept = default;
AudioPlayer& AudioPlayer::operator=(AudioPlayer&& other) noexcept = default;

AudioPlayer::~AudioPlayer() {
    if (!stream) return;
    {
        std::lock_guard lock(stream->feeder.mutex);
        auto& streams = stream->feeder.streams;
        streams.erase(std::remove(streams.begin(), streams.end(), stream.get()), streams.end());
    }
    stream.reset();
}

void AudioPlayer::setVolume(float volume) {
    gain = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
    stream->feeder.mixer.setGain(*stream->voice, gain);
}

// The game's thread only marks what it wants in the mixer; the decoder does the reading.
void AudioPlayer::play() {
    if (stream->failed) return;
    Mixer& mixer = stream->feeder.mixer;
    // A one-shot that has played out starts again from its beginning.
    if (mixer.finished(*stream->voice)) mixer.restart(*stream->voice);
    mixer.setWanted(*stream->voice, true);
    stream->feeder.wake.notify_all();
}

// Holds its place, as a paused record does: play() goes on from there.
void AudioPlayer::stop() { stream->feeder.mixer.setWanted(*stream->voice, false); }

void AudioPlayer::rewind() {
    if (stream->failed) return;
    Mixer& mixer = stream->feeder.mixer;
    // A one-shot that has played out waits at its start for play().
    if (mixer.finished(*stream->voice)) mixer.setWanted(*stream->voice, false);
    mixer.restart(*stream->voice);
    stream->feeder.wake.notify_all();
}

bool AudioPlayer::playing() const {
    const Mixer& mixer = stream->feeder.mixer;
    return !stream->failed && mixer.wanted(*stream->voice) && !mixer.finished(*stream->voice);
}

double AudioPlayer::position() const {
    return static_cast<double>(stream->feeder.mixer.heardFrame(*stream->voice)) / Mixer::rate;
}

}  // namespace pellmoor
