/*
 * Loads the player's choices through a table of keys, each with a reader and a writer, and stores
 * them through the same table. The constructor runs each reader once over the file; after that the
 * setters change the choices in memory and call `remember`, which writes out the one row that
 * changed. The choices in memory are what the game reads, so a missing file or a failed store
 * doesn't undo a change.
 */
#include "app/Preferences.h"

#include <algorithm>
#include <iostream>

namespace pellmoor {

namespace {

bool isStep(int percent) {
    return std::find(volumeSteps.begin(), volumeSteps.end(), percent) != volumeSteps.end();
}

// A stored volume: exactly one of the steps, anything else (or nothing) full volume.
int volumeFrom(std::optional<std::string_view> raw) {
    // Compared as text and not parsed, so a step written with a leading zero or a blank matches
    // nothing. An empty optional equals no string, which sends a missing value to the fallback
    // too.
    for (int step : volumeSteps) {
        if (raw == std::to_string(step)) return step;
    }
    return 100;
}

// The readers below compare with these exact words, so the two must change together or stored
// choices stop being recognised.
std::string written(bool on) { return on ? "true" : "false"; }

}  // namespace

// A stored value counts only when it is exactly one the game writes; anything else, or no
// value, leaves the choice at its default.
constexpr std::array<ChoiceKey, 7> choiceKeys{{
    {Choice::language, "pellmoorLanguage", "language",
     [](Choices& c, std::optional<std::string_view> raw) { c.language = startingLanguage(raw); },
     [](const Choices& c) { return std::string(rawValue(c.language)); }},
    {Choice::muted, "pellmoorMuted", "sound choice",
     [](Choices& c, std::optional<std::string_view> raw) { c.sound.muted = raw == "true"; },
     [](const Choices& c) { return written(c.sound.muted); }},
    {Choice::musicVolume, "pellmoorMusicVolume", "sound choice",
     [](Choices& c, std::optional<std::string_view> raw) { c.sound.music = volumeFrom(raw); },
     [](const Choices& c) { return std::to_string(c.sound.music); }},
    {Choice::effectsVolume, "pellmoorEffectsVolume", "sound choice",
     [](Choices& c, std::optional<std::string_view> raw) { c.sound.effects = volumeFrom(raw); },
     [](const Choices& c) { return std::to_string(c.sound.effects); }},
    {Choice::pixelPerfect, "pixelPerfect", "picture choice",
     [](Choices& c, std::optional<std::string_view> raw) { c.pixelPerfect = raw == "true"; },
     [](const Choices& c) { return written(c.pixelPerfect); }},
    {Choice::figureSilhouette, "figureSilhouette", "figure choice",
     [](Choices& c, std::optional<std::string_view> raw) { c.figureSilhouette = raw != "false"; },
     [](const Choices& c) { return written(c.figureSilhouette); }},
    {Choice::continueWalk, "continueWalk", "walk choice",
     [](Choices& c, std::optional<std::string_view> raw) { c.continueWalk = raw == "true"; },
     [](const Choices& c) { return written(c.continueWalk); }},
}};

// Each choice has its row at its own place in the table, and no two share a key.
static_assert([] {
    // `keyOf` indexes the table by the enum's value, so a row out of place would store one choice
    // under another's key; here it stops the build.
    for (size_t row = 0; row < choiceKeys.size(); ++row) {
        if (choiceKeys[row].choice != Choice(row)) return false;
        // Looking only at earlier rows still compares each pair once.
        for (size_t other = 0; other < row; ++other) {
            if (choiceKeys[other].key == choiceKeys[row].key) return false;
        }
    }
    return true;
}());

const ChoiceKey& keyOf(Choice choice) { return choiceKeys[static_cast<size_t>(choice)]; }

// Only the stream's address is kept, so `errors` must outlive this object and any copy of it.
Preferences::Preferences(Settings file, std::ostream& errors) : file_(std::move(file)), errors_(&errors) {
    for (const ChoiceKey& key : choiceKeys) {
        const std::optional<std::string> raw = file_->value(key.key);
        // Readers run for missing keys too, and each sets its own default. The view points into
        // `raw`, which lives until the reader has returned.
        key.read(choices_, raw ? std::optional<std::string_view>(*raw) : std::nullopt);
    }
}

Preferences Preferences::standard() { return Preferences(Settings::standard(), std::cerr); }

void Preferences::setLanguage(PellmoorLanguage language) {
    // The change comes before `remember`, which takes the value to write from `choices_`.
    choices_.language = language;
    remember(Choice::language);
}

void Preferences::setMuted(bool muted) {
    choices_.sound.muted = muted;
    remember(Choice::muted);
}

bool Preferences::setMusicVolume(int percent) {
    // Refused before anything changes, so neither the choice nor the file is touched. True means
    // the step was accepted, even if storing it then fails.
    if (!isStep(percent)) return false;
    choices_.sound.music = percent;
    remember(Choice::musicVolume);
    return true;
}

bool Preferences::setEffectsVolume(int percent) {
    if (!isStep(percent)) return false;
    choices_.sound.effects = percent;
    remember(Choice::effectsVolume);
    return true;
}

void Preferences::setPixelPerfect(bool on) {
    choices_.pixelPerfect = on;
    remember(Choice::pixelPerfect);
}

void Preferences::setFigureSilhouette(bool on) {
    choices_.figureSilhouette = on;
    remember(Choice::figureSilhouette);
}

void Preferences::setContinueWalk(bool on) {
    choices_.continueWalk = on;
    remember(Choice::continueWalk);
}

void Preferences::remember(Choice choice) const {
    // With no file `errors_` is null as well, so this return also guards the write to it below.
    if (!file_) return;
    const ChoiceKey& key = keyOf(choice);
    if (auto error = file_->store(key.key, key.write(choices_))) {
        *errors_ << "Pellmoor could not remember the " << key.what << ": " << *error << std::endl;
    }
}

}  // namespace pellmoor
