#pragma once
// The game's ambient sound, synthesized from code: there are no recordings. Every asset is a
// deterministic function of its name, so every build writes the same files.
#include <array>
#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

namespace pellmoor::audiogen {

inline constexpr int sampleRate = 44100;
inline constexpr int channelCount = 2;

// Interleaved stereo samples, left first.
using Samples = std::vector<float>;

struct Asset {
    std::string_view name;
    double seconds;     // the loop period, or the whole length of a one-shot
    bool loops;
    double rmsDb;       // loudness the file is scaled to (dBFS)
    double quality;     // Vorbis quality 0..1: noisy beds cost bits, so they get less
};

extern const std::array<Asset, 7> assets;

const Asset& asset(std::string_view name);
size_t frameCount(const Asset& asset);

// `periods` back-to-back periods of an asset played as one continuous performance, unscaled:
// every event recurs once per period and its tail rings on into the next period, and the
// noise and filters run straight through.
Samples perform(const Asset& asset, int periods);

// The content of the asset's file. A loop is the second period of a two-period performance:
// by then the tails of the first period have wrapped into it and every filter has settled, so
// it joins itself without a seam. Scaled to its loudness, peaks kept at or below -2 dBFS.
Samples render(const Asset& asset);

// Writes Ogg Vorbis, 44.1 kHz stereo. Throws std::runtime_error with libsndfile's reason.
void writeOgg(const Samples& samples, double quality, const std::filesystem::path& path);

}  // namespace pellmoor::audiogen
