#pragma once
// The player's sound choices: mute, and music and effects volumes in steps of a quarter. They
// scale the gains the game's sound computes, so fades and the approach to water keep their
// shape at any volume.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pellmoor {

inline constexpr std::array volumeSteps{0, 25, 50, 75, 100};

// The keys in the settings file.
inline constexpr std::string_view mutedKey = "pellmoorMuted";
inline constexpr std::string_view musicVolumeKey = "pellmoorMusicVolume";
inline constexpr std::string_view effectsVolumeKey = "pellmoorEffectsVolume";

struct SoundChoices {
    bool muted = false;
    int music = 100;  // percent, one of volumeSteps
    int effects = 100;
    friend bool operator==(const SoundChoices&, const SoundChoices&) = default;
};

// A stored volume: exactly one of the steps, anything else (or nothing) full volume.
int volumeFromRaw(std::optional<std::string_view> raw);
// A stored mute: only "true" mutes.
bool mutedFromRaw(std::optional<std::string_view> raw);
// The choices from the settings file, read key by key.
using StoredValue = std::function<std::optional<std::string>(std::string_view key)>;
SoundChoices readSoundChoices(const StoredValue& value);

// What multiplies the music (air and cues) and the effects (water and the release sound).
struct SoundMix {
    float music = 1;
    float effects = 1;
    friend bool operator==(const SoundMix&, const SoundMix&) = default;
};
SoundMix mixFor(const SoundChoices& choices);

// The sound menu's state: a change is applied to the sound at once and remembered.
class SoundControl {
public:
    SoundChoices choices;
    // Both optional: without sound nothing is applied, without a settings file nothing kept.
    std::function<void(SoundMix)> apply;
    std::function<void(std::string_view key, std::string_view raw)> store;

    void setMuted(bool muted);
    // A percentage that is not one of the steps is ignored (false).
    bool setMusic(int percent);
    bool setEffects(int percent);
    // Applies the current choices, as at the start.
    void applyNow() const;

private:
    bool setVolume(int& volume, std::string_view key, int percent);
};

}  // namespace pellmoor
