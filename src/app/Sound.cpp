/*
 * Stores each change of a sound choice in the preferences first, then hands the mix worked out
 * from what they now hold to the apply callback.
 */
#include "app/Sound.h"

#include "app/Preferences.h"

namespace pellmoor {

// Percent becomes a factor, 75 giving 0.75; muting zeroes both factors but leaves the chosen
// volumes untouched for later.
SoundMix mixFor(const SoundChoices& choices) {
    if (choices.muted) return {0, 0};
    return {static_cast<float>(choices.music) / 100, static_cast<float>(choices.effects) / 100};
}

const SoundChoices& SoundControl::choices() const { return preferences_.choices().sound; }

void SoundControl::setMuted(bool muted) {
    preferences_.setMuted(muted);
    applyNow();
}

bool SoundControl::setMusic(int percent) {
    if (!preferences_.setMusicVolume(percent)) return false;
    applyNow();
    return true;
}

bool SoundControl::setEffects(int percent) {
    if (!preferences_.setEffectsVolume(percent)) return false;
    applyNow();
    return true;
}

void SoundControl::applyNow() const {
    if (apply_) apply_(mixFor(choices()));
}

}  // namespace pellmoor
