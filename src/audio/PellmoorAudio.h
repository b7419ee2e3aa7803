#pragma once
// The game's sound: the orchard air, four music cues cross-faded by hour and season, running
// water that grows louder near water, and the sound of the sluice letting the water go.
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "audio/AudioPlayer.h"
#include "world/World.h"

namespace pellmoor {

class PellmoorAudio {
public:
    // The levels of the mix, before the player's volumes. Music rises to its ceiling (a quieter
    // one at night); the water is heard within `hearingDistance` cells and loudest beside it;
    // the air bed is steady. A released sluice's rush starts at a share of the water's level,
    // never quieter than `quietestRelease`.
    static constexpr float musicCeiling = 0.48f;
    static constexpr float nightCeiling = 0.32f;
    static constexpr float waterCeiling = 0.85f;
    static constexpr float hearingDistance = 7.0f;
    static constexpr float airVolume = 0.45f;
    static constexpr float releaseShare = 0.75f;
    static constexpr float quietestRelease = 0.14f;

    enum class Cue { orchard, spring, winter, night };
    static constexpr std::array allCues{Cue::orchard, Cue::spring, Cue::winter, Cue::night};
    // The cue's raw value: the name of its sound file.
    static std::string_view assetName(Cue cue);

    // Seconds of system uptime.
    using Clock = std::function<double()>;

    // The game's audio on an output, from a bundle directory's Audio folder, timed by a clock.
    // Throws AudioError, whose what() is the description to print, when a sound file is
    // missing or broken; nothing is left half-built.
    PellmoorAudio(std::unique_ptr<AudioOutput> output, const std::filesystem::path& bundle,
                  Clock clock);

    // Starts the air bed and the water (silent until the player comes near water).
    void startAmbience();
    // Once per frame: music by hour and season, water by nearness, the release sound once.
    void update(const World& world);
    // The player's volumes, 0 to 1: music scales the air and the cues, effects the water and
    // the release sound. They multiply the gains computed here, so fades keep their course
    // underneath; zero silences without stopping anything.
    void setMix(float musicVolume, float effectsVolume);
    // Target volume of the water, 0 to waterCeiling, from the player's distance to the nearest water.
    static float waterGain(const World& world);

    std::optional<Cue> chosenCue() const { return currentCue; }
    const AudioPlayer& airPlayer() const { return air; }
    const AudioPlayer& musicPlayer(Cue cue) const { return music.at(cue); }
    const AudioPlayer& waterPlayer() const { return water; }
    const AudioPlayer& releasePlayer() const { return sluiceRelease; }
    AudioOutput& audioOutput() { return *output; }

private:
    static AudioPlayer load(const std::filesystem::path& bundle, std::string_view name, bool loop);
    static std::map<Cue, AudioPlayer> loadMusic(const std::filesystem::path& bundle);
    void updateMusic(Cue cue, float elapsed);
    void applyGains();

    // Declared first so that it outlives every player made on it.
    std::unique_ptr<AudioOutput> output;
    Clock clock;
    std::optional<Cue> currentCue;
    bool wasFlowing = false;
    double lastUpdate;
    // The game's own gains, before the player's volumes.
    std::map<Cue, float> musicGain;
    float waterLevel = 0;
    float releaseGain = 0;
    float musicScale = 1;
    float effectsScale = 1;
    AudioPlayer air;
    std::map<Cue, AudioPlayer> music;
    AudioPlayer water;
    AudioPlayer sluiceRelease;
};

}  // namespace pellmoor
