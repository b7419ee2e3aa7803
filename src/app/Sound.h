#pragma once
// The player's sound choices: mute, and music and effects volumes in steps of a quarter. They
// scale the gains the game's sound computes, so fades and the approach to water keep their
// shape at any volume.
#include <array>
#include <functional>
#include <utility>

namespace pellmoor {

inline constexpr std::array volumeSteps{0, 25, 50, 75, 100};

struct SoundChoices {
    bool muted = false;
    int music = 100;  // percent, one of volumeSteps
    int effects = 100;
    friend bool operator==(const SoundChoices&, const SoundChoices&) = default;
};

// What multiplies the music (air and cues) and the effects (water and the release sound).
struct SoundMix {
    float music = 1;
    float effects = 1;
    friend bool operator==(const SoundMix&, const SoundMix&) = default;
};
SoundMix mixFor(const SoundChoices& choices);

class Preferences;

// The sound menu's state: a change is applied to the sound at once and remembered.
class SoundControl {
public:
    // `apply` takes each new mix; without it (no sound) nothing is applied.
    explicit SoundControl(Preferences& preferences, std::function<void(SoundMix)> apply = {})
        : preferences_(preferences), apply_(std::move(apply)) {}

    const SoundChoices& choices() const;

    void setMuted(bool muted);
    // A percentage that is not one of the steps is ignored (false).
    bool setMusic(int percent);
    bool setEffects(int percent);

private:
    void applyNow() const;

    Preferences& preferences_;
    std::function<void(SoundMix)> apply_;
};

}  // namespace pellmoor
