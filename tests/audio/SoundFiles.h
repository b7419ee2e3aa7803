/*
 * Makes test tones on disk and measures sound in memory. writeTone encodes a sine through
 * libsndfile, and writeToneBundle calls it once for each entry of audiogen::assets to fill an
 * Audio folder. In the other direction, decodeFile turns a file into interleaved floats and mix
 * takes the same layout straight from an AudioOutput, so rms and peak accept either. Their result
 * is a linear level, which dbfs turns into decibels.
 */
#pragma once
// Helpers for the audio tests: bundles of short tones, and reading sound back.
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "audio/AudioPlayer.h"
#include "audiogen/Synth.h"

namespace pellmoor::testing {

// Mixes `seconds` of the loopback output; returns the interleaved samples.
inline std::vector<float> mix(AudioOutput& output, double seconds) {
    // The frame count is truncated before it is doubled, so the buffer holds whole left and right
    // pairs even for a fractional length.
    std::vector<float> out(static_cast<size_t>(seconds * AudioOutput::rate) * 2);
    output.render(out);
    return out;
}

// A steady stereo sine tone as Ogg Vorbis, 44.1 kHz unless told.
inline void writeTone(const std::filesystem::path& file, double seconds, double hz = 440.0,
                      float amplitude = 0.5f, int rate = 44100) {
    const auto frames = static_cast<sf_count_t>(seconds * rate);
    std::vector<float> samples(static_cast<size_t>(frames) * 2);
    for (sf_count_t i = 0; i < frames; ++i) {
        const float x = amplitude * static_cast<float>(std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate));
        samples[2 * static_cast<size_t>(i)] = x;
        samples[2 * static_cast<size_t>(i) + 1] = x;
    }
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    // With no handle to ask, sf_strerror(nullptr) gives the reason of the failed open.
    if (out == nullptr) throw std::runtime_error(sf_strerror(nullptr));
    sf_writef_float(out, samples.data(), frames);
    sf_close(out);
}

inline void writeBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A bundle holding every sound of the game as a short tone; the release sound is `releaseSeconds` long.
inline void writeToneBundle(const std::filesystem::path& bundle, double releaseSeconds = 0.4) {
    std::filesystem::create_directories(bundle / "Audio");
    double hz = 220;
    for (const audiogen::Asset& asset : audiogen::assets) {
        const auto file = bundle / "Audio" / (std::string(asset.name) + ".ogg");
        // One-shot sounds all get 880 Hz and skip the step in pitch below. Loops last half a
        // second and climb by 1.25, so the first three are at 220, 275 and 343.75 Hz.
        if (!asset.loops) {
            writeTone(file, releaseSeconds, 880);
            continue;
        }
        writeTone(file, 0.5, hz);
        hz *= 1.25;
    }
}

struct Decoded {
    SF_INFO info{};
    std::vector<float> samples;  // interleaved
};

inline Decoded decodeFile(const std::filesystem::path& file) {
    Decoded d;
    SNDFILE* in = sf_open(file.c_str(), SFM_READ, &d.info);
    if (in == nullptr) throw std::runtime_error(file.string() + ": " + sf_strerror(nullptr));
    d.samples.resize(static_cast<size_t>(d.info.frames * d.info.channels));
    const sf_count_t got = sf_readf_float(in, d.samples.data(), d.info.frames);
    sf_close(in);
    // Cuts the buffer from the length the header promised to the frames that were really decoded.
    d.samples.resize(static_cast<size_t>(got * d.info.channels));
    return d;
}

inline double rms(std::span<const float> x) {
    double power = 0;
    for (float v : x) power += static_cast<double>(v) * v;
    return x.empty() ? 0.0 : std::sqrt(power / static_cast<double>(x.size()));
}

inline double peak(std::span<const float> x) {
    double p = 0;
    for (float v : x) p = std::max(p, static_cast<double>(std::fabs(v)));
    return p;
}

// A level of 1.0 gives 0 dB, 0.5 about -6 dB, and silence minus infinity.
inline double dbfs(double level) { return 20.0 * std::log10(level); }

}  // namespace pellmoor::testing
