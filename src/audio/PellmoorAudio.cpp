/*
 * Turns the state of the world into player volumes. Each update measures the time passed, moves
 * the music and water gains toward what hour, season and distance ask for, then hands them on
 * through applyGains(), the one place where the player's own volumes are multiplied in. The stored
 * gains leave those volumes out, so setMix() can change them mid-fade.
 */
#include "audio/PellmoorAudio.h"

#include <algorithm>
#include <utility>


namespace pellmoor {

namespace {

constexpr float musicFadeRate = 0.2f;  // volume per second
constexpr float longestFadeStep = 0.1f;  // seconds; a stalled frame must not jump the fade
constexpr double waterApproachRate = 6.0;  // per second

PellmoorAudio::Cue cueFor(const World& world) {
    // Night goes before season: hours 6 to 19 take the season's cue, 20 to 5 are night all year.
    const int64_t hour = hourOfDay(world.minute);
    if (hour < 6 || hour >= 20) return PellmoorAudio::Cue::night;
    switch (world.season()) {
    case Season::spring: return PellmoorAudio::Cue::spring;
    case Season::summer:
    case Season::autumn: return PellmoorAudio::Cue::orchard;
    case Season::winter: return PellmoorAudio::Cue::winter;
    }
    return PellmoorAudio::Cue::orchard;
}

}  // namespace

std::string_view PellmoorAudio::assetName(Cue cue) {
    switch (cue) {
    case Cue::orchard: return "orchard-music";
    case Cue::spring: return "spring-phrase";
    case Cue::winter: return "winter-phrase";
    case Cue::night: return "night-phrase";
    }
    return "orchard-music";
}

// The parameter clock is already moved from when lastUpdate is set, hence this->clock().
PellmoorAudio::PellmoorAudio(std::unique_ptr<AudioOutput> output,
                             const std::filesystem::path& bundle, Clock clock)
    : output(std::move(output)),
      clock(std::move(clock)),
      lastUpdate(this->clock()),
      air(load(bundle, "orchard-air", true)),
      music(loadMusic(bundle)),
      water(load(bundle, "channel-water", true)),
      sluiceRelease(load(bundle, "dusk-reversal", false)) {
    // Every cue needs an entry before applyGains(), whose at() throws on a missing one.
    for (Cue cue : allCues) musicGain[cue] = 0;
    applyGains();
}

void PellmoorAudio::setMix(float musicVolume, float effectsVolume) {
    musicScale = musicVolume;
    effectsScale = effectsVolume;
    applyGains();
}

void PellmoorAudio::applyGains() {
    air.setVolume(airVolume * musicScale);
    for (auto& [cue, player] : music) player.setVolume(musicGain.at(cue) * musicScale);
    water.setVolume(waterLevel * effectsScale);
    sluiceRelease.setVolume(releaseGain * effectsScale);
}

AudioPlayer PellmoorAudio::load(const std::filesystem::path& bundle, std::string_view name,
                                bool loop) {
    return AudioPlayer::load(bundle, name, loop);
}

std::map<PellmoorAudio::Cue, AudioPlayer> PellmoorAudio::loadMusic(
    const std::filesystem::path& bundle) {
    std::map<Cue, AudioPlayer> players;
    for (Cue cue : allCues) {
        players.emplace(cue, load(bundle, assetName(cue), true));
    }
    return players;
}

void PellmoorAudio::startAmbience() {
    air.play();
    water.play();
}

void PellmoorAudio::update(const World& world) {
    const double now = clock();
    const double elapsed = now - lastUpdate;
    lastUpdate = now;
    updateMusic(cueFor(world), static_cast<float>(elapsed));
    const float target = waterGain(world);
    // The share of the gap closed grows with the time passed but never exceeds 1, so a long frame
    // cannot overshoot: about 0.095 after 1/60 s, 0.45 after 0.1 s.
    const float approach = static_cast<float>(1.0 - std::exp(-waterApproachRate * elapsed));
    waterLevel += approach * (target - waterLevel);
    const bool released = world.sluiceOpenedAt.has_value() && !wasFlowing;
    // Set once per opening, from the target and not the lagging waterLevel: a target of 0.4 gives
    // 0.3, while 0.1 gives 0.075 and is raised to 0.14.
    if (released) releaseGain = std::max(releaseShare * target, quietestRelease);
    applyGains();
    if (released) {
        sluiceRelease.rewind();
        sluiceRelease.play();
    }
    wasFlowing = world.sluiceOpenedAt.has_value();
}

void PellmoorAudio::updateMusic(Cue cue, float elapsed) {
    if (currentCue != cue) {
        currentCue = cue;
        // A cue that faded out was rewound, so it starts from its beginning.
        music.at(cue).play();
    }
    // At most 0.1 * 0.2 = 0.02 a call; at ordinary frame rates a rise to 0.48 takes 2.4 seconds.
    const float step = std::min(elapsed, longestFadeStep) * musicFadeRate;
    const float ceiling = cue == Cue::night ? nightCeiling : musicCeiling;
    for (auto& [each, player] : music) {
        // The current cue was started above, so it passes; one brought back mid-fade climbs again
        // from the gain it had.
        if (!player.playing()) continue;
        float& gain = musicGain.at(each);
        if (each == cue) {
            gain = std::min(gain + step, ceiling);
        } else {
            gain = std::max(gain - step, 0.0f);
            if (gain == 0.0f) {
                player.stop();
                player.rewind();
            }
        }
    }
}

float PellmoorAudio::waterGain(const World& world) {
    const float2 p = world.position;
    const float2 pond = centre(World::pondCentre);
    float d = length(p - pond);
    if (const auto front = world.channelFront()) {
        // down from the pond, as far as the channel's water front has run
        const float reach = static_cast<float>(*front);
        // Nearest point of the channel: with the pond at y 5 and the front at 9, a player at y 7
        // measures to 7, one at 12 to 9.
        const float cy = std::min(std::max(p.y, pond.y), reach);
        d = std::min(d, length(p - float2{static_cast<float>(World::channelColumn), cy}));
        if (world.lakeRevived()) d = std::min(d, length(p - centre(World::basinCentre)));
        else if (world.lakeHasWater(World::basinInlet))  // the basin, filling
            d = std::min(d, length(p - centre(World::basinInlet)));
    }
    const float gain = std::max(1.0f - d / hearingDistance, 0.0f);
    // Squared, so it drops quickly near the water: 3.5 cells away gives 0.5 * 0.5 * 0.85, about
    // 0.21.
    return gain * gain * waterCeiling;
}

}  // namespace pellmoor
