#include "app/Sound.h"

#include <algorithm>

namespace pellmoor {

namespace {

bool isStep(int percent) {
    return std::find(volumeSteps.begin(), volumeSteps.end(), percent) != volumeSteps.end();
}

}  // namespace

int volumeFromRaw(std::optional<std::string_view> raw) {
    for (int step : volumeSteps) {
        if (raw == std::to_string(step)) return step;
    }
    return 100;
}

bool mutedFromRaw(std::optional<std::string_view> raw) { return raw == "true"; }

SoundChoices readSoundChoices(const StoredValue& value) {
    auto read = [&value](std::string_view key) -> std::optional<std::string> {
        return value ? value(key) : std::nullopt;
    };
    const auto muted = read(mutedKey);
    const auto music = read(musicVolumeKey);
    const auto effects = read(effectsVolumeKey);
    auto view = [](const std::optional<std::string>& raw) {
        return raw ? std::optional<std::string_view>(*raw) : std::nullopt;
    };
    return {mutedFromRaw(view(muted)), volumeFromRaw(view(music)), volumeFromRaw(view(effects))};
}

SoundMix mixFor(const SoundChoices& choices) {
    if (choices.muted) return {0, 0};
    return {static_cast<float>(choices.music) / 100, static_cast<float>(choices.effects) / 100};
}

void SoundControl::setMuted(bool muted) {
    choices.muted = muted;
    if (store) store(mutedKey, muted ? "true" : "false");
    applyNow();
}

bool SoundControl::setMusic(int percent) { return setVolume(choices.music, musicVolumeKey, percent); }

bool SoundControl::setEffects(int percent) { return setVolume(choices.effects, effectsVolumeKey, percent); }

bool SoundControl::setVolume(int& volume, std::string_view key, int percent) {
    if (!isStep(percent)) return false;
    volume = percent;
    if (store) store(key, std::to_string(percent));
    applyNow();
    return true;
}

void SoundControl::applyNow() const {
    if (apply) apply(mixFor(choices));
}

}  // namespace pellmoor
