#pragma once
// The sound output and its players: each player's file is decoded (libsndfile) a fraction of
// a second ahead into the game's mixer by one decoder thread that the output runs.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "audio/Mixer.h"
#include "audio/OutputWatch.h"

namespace pellmoor {

// Why sound could not be set up; what() is the description the game prints.
class AudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the mixed sound goes: the system's default output, or an offline output that mixes
// only when asked to render (no sound card needed). Only one output lives at a time. It runs
// the thread that keeps every player's ring filled, and stops and joins it when it goes.
// That thread alone opens and closes the system's output: when there is none, at the start
// or mid-play, the game plays on silent and the thread looks for it again every two seconds.
class AudioOutput {
public:
    static constexpr int rate = Mixer::rate;

    // Never waits on the sound server: the output is opened on the output's own thread.
    static std::unique_ptr<AudioOutput> openDefault();
    static std::unique_ptr<AudioOutput> openOffline();

    // Whether the system's output is playing, missing, or not yet tried. Offline: playing.
    OutputWatch::State state() const;
    // How long letting go of the system's output waits for its thread. A running server lets
    // it go in a few milliseconds; a hung one never does, and the player asked to quit.
    static constexpr std::chrono::milliseconds closeLimit{200};

    // Ends the output's thread, waiting at most `within`. False when a hung sound server holds
    // it: the thread is then left to the end of the process, with what it uses, and nothing
    // else of SDL's may be ended meanwhile. The players made on the output stay usable.
    bool close(std::chrono::milliseconds within);
    // Whether close() ever left an output's thread to a hung server, in this process.
    static bool threadLeftBehind();

    // The system's output, if not closed yet, is closed as close(closeLimit) does: one let go
    // because the sound files failed never waits on a hung server longer than a quit.
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Mixes the next frames into `interleaved` (stereo float, 44.1 kHz). Offline only.
    void render(std::span<float> interleaved);

    struct Feeder;

private:
    AudioOutput();
    std::unique_ptr<Feeder> feeder;
};

// One sound file on its own voice of the mixer, streamed from the file. Needs a live AudioOutput.
// A file that breaks while it plays (cut short, unreadable) silences this player only, with
// one line on standard error.
class AudioPlayer {
public:
    // Opens <bundle>/Audio/<name>.ogg and decodes its first moments. Throws AudioError:
    // "missing audio file Audio/<name>.ogg" when there is no such file, or the path and
    // the reason when it is no plain file, cannot be decoded or is not at the mixer's rate.
    static AudioPlayer load(const std::filesystem::path& bundle, std::string_view name, bool loop);

    AudioPlayer(AudioPlayer&& other) noexcept;
    AudioPlayer& operator=(AudioPlayer&& other) noexcept;
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;
    ~AudioPlayer();

    float volume() const { return gain; }
    // Clamped to 0...1.
    void setVolume(float volume);
    // Starts playing; a player that is already playing goes on undisturbed.
    void play();
    void stop();
    // Back to the start; a player that was playing plays on from there.
    void rewind();
    bool playing() const;
    // Seconds into the sound.
    double position() const;

    struct Stream;

private:
    explicit AudioPlayer(std::unique_ptr<Stream> stream);

    std::unique_ptr<Stream> stream;
    float gain = 1.0f;
};

}  // namespace pellmoor
