#pragma once
// The sound output and its players: each player's file is decoded (libsndfile) a fraction of
// a second ahead into the game's mixer by one decoder thread that the output runs.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "audio/Mixer.h"

namespace pellmoor {

// Why sound could not be set up; what() is the description the game prints.
class AudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the mixed sound goes: the system's default output, or an offline output that mixes
// only when asked to render (no sound card needed). Only one output lives at a time. It runs
// the thread that keeps every player's ring filled, and stops and joins it when it goes.
// When the output goes away mid-play the thread says so in one line, the game plays on
// silent, and every two seconds it tries the default output again.
class AudioOutput {
public:
    static constexpr int rate = Mixer::rate;

    // Throws AudioError when there is no output (no sound card, no sound server).
    static std::unique_ptr<AudioOutput> openDefault();
    static std::unique_ptr<AudioOutput> openOffline();

    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Mixes the next frames into `interleaved` (stereo float, 44.1 kHz). Offline only.
    void render(std::span<float> interleaved);

    struct Feeder;

private:
    explicit AudioOutput(bool offline);
    std::unique_ptr<Feeder> feeder;
};

// One sound file on its own voice of the mixer, streamed from the file. Needs a live AudioOutput.
// A file that breaks while it plays (cut short, unreadable) silences this player only, with
// one line on standard error.
class AudioPlayer {
public:
    // Opens <bundle>/Audio/<name>.ogg and decodes its first moments. Throws AudioError:
    // "missing audio file Audio/<name>.ogg" when there is no such file, or the path and
    // the reason when it cannot be decoded or is not at the mixer's rate.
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
