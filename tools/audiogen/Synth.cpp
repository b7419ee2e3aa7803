/*
 * Turns a named asset into finished stereo sound. perform picks a generator by name and lets it
 * mix into a Bus, then interleaves the two channels; render runs perform, cuts out the part to
 * keep and scales it; writeOgg encodes samples to disk. The looping generators mix a whole number
 * of periods, and their noise, modulation and events are laid out against the period so that one
 * period can follow another. Random choices come from fixed seed numbers and are drawn in
 * sequence, so adding or removing a draw changes the later ones of that sequence.
 */
#include "audiogen/Synth.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "audiogen/Voices.h"

namespace pellmoor::audiogen {

// The lengths of the musical loops are tied to the tempo and chords in their generators.
// orchard-music is 48 beats of 0.75 s, which makes 36 s, and spring-phrase is 48 beats of 0.625 s,
// which makes 30 s. Change a length here and the beat or chord count there has to follow, or the
// phrase no longer fills its period.
const std::array<Asset, 7> assets{{
    {"orchard-air", 24.0, true, -30.0, 0.15},
    {"orchard-music", 36.0, true, -20.0, 0.4},
    {"spring-phrase", 30.0, true, -20.0, 0.4},
    {"winter-phrase", 40.0, true, -21.0, 0.35},
    {"night-phrase", 32.0, true, -23.0, 0.3},
    {"channel-water", 12.0, true, -27.0, 0.15},
    {"dusk-reversal", 3.0, false, -16.0, 0.5},
}};

namespace {

// Peaks stay below this so that the lossy encoding cannot push them over -1 dBFS.
const float peakCeiling = static_cast<float>(std::pow(10.0, -2.0 / 20.0));

// Light wind through the orchard with a few birds far off.
void orchardAir(Bus& bus, size_t period) {
    // One period of noise per side, from different seeds so that the sides differ. The loop below
    // reads it modulo the period, which makes the wind repeat exactly.
    const auto left = periodicNoise(period, 11), right = periodicNoise(period, 12);
    // The filters keep their state for the whole mix and must not be reset at a period boundary,
    // or the second period would begin with the same settling as the first.
    Svf bandL, bandR, lowL, lowR;
    const float rumble = Svf::tune(110.0);
    for (size_t n = 0; n < bus.frames(); ++n) {
        const double ph = phaseOf(n, period);
        // The multipliers of the phase, here 2 and 5 and below 3, are whole numbers, so each wave
        // completes full cycles in a period and meets itself at the seam. The gust stays between
        // 0.2 and 1.0.
        const double gust = 0.6 + 0.25 * std::sin(2 * pi * (2 * ph + 0.1)) +
                            0.15 * std::sin(2 * pi * (5 * ph + 0.6));
        // The band's centre wanders between 240 and 600 Hz, so it is tuned again for each frame,
        // while the fixed rumble is tuned once before the loop.
        const float centre = Svf::tune(420.0 + 180.0 * std::sin(2 * pi * (3 * ph + 0.3)));
        const size_t i = n % period;
        // Each side borrows a fifth of the other, which keeps the wind wide without leaving the
        // two channels unrelated.
        const float xl = 0.8f * left[i] + 0.2f * right[i];
        const float xr = 0.8f * right[i] + 0.2f * left[i];
        const float l = bandL.step(xl, centre, 1.6f).band + 0.6f * lowL.step(xl, rumble, 1.4f).low;
        const float r = bandR.step(xr, centre, 1.6f).band + 0.6f * lowR.step(xr, rumble, 1.4f).low;
        bus.left[n] += static_cast<float>(gust) * l;
        bus.right[n] += static_cast<float>(gust) * r;
    }
    const double seconds = static_cast<double>(period) / rate;
    // A call may begin right up to the end of the period; its remaining notes then rely on
    // everyPeriod to carry them into the next one.
    everyPeriod(bus, period, 21, [&](Bus& events, Rng& rng) {
        const int calls = 6 + rng.below(3);
        for (int c = 0; c < calls; ++c) {
            double at = rng.between(0.0, seconds);
            const float position = rng.bipolar() * 0.8f;
            const float gain = static_cast<float>(rng.between(0.012, 0.025));
            if (rng.uniform() < 0.5) {
                // a falling two- or three-note whistle
                const int notes = 2 + rng.below(2);
                const double top = rng.between(2800.0, 3600.0);
                for (int k = 0; k < notes; ++k) {
                    // Each note starts 6% of the top pitch lower than the last and sinks to 86% of
                    // its own start. With a top of 3000 Hz the notes run 3000 to 2580, 2820 to
                    // 2425 and 2640 to 2270 Hz. They last 0.13 s and start 0.22 s apart, which
                    // leaves a short gap.
                    const double from = top * (1.0 - 0.06 * k);
                    glide(events, toFrames(at), from, from * 0.86, 0.13, gain, position, 0.15f);
                    at += 0.22;
                }
            } else {
                // a quick rising trill
                const int chirps = 4 + rng.below(4);
                // The base is drawn once for the trill, so its chirps repeat one sweep instead of
                // climbing from chirp to chirp.
                const double base = rng.between(3800.0, 4600.0);
                for (int k = 0; k < chirps; ++k) {
                    glide(events, toFrames(at), base, base * 1.12, 0.045, gain * 0.8f,
                          position, 0.1f);
                    at += 0.075;
                }
            }
        }
    });
}

// The columns are the frequency ratio to the note, the strength, and the decay time in seconds.
// Higher partials die sooner, so a pluck starts bright and mellows.
const Partial warmPluck[] = {
    {1, 1.0f, 1.6}, {2, 0.45f, 0.9}, {3, 0.2f, 0.6}, {4, 0.1f, 0.4}, {5, 0.05f, 0.3}};
// Pads are played by swell, which shapes the sound with its own envelope and never reads the
// decay, hence the zeros.
const Partial softPad[] = {{1, 1.0f, 0}, {2, 0.25f, 0}, {3, 0.08f, 0}};

// Calm plucked melody in F major pentatonic over a warm pad: 12 bars at 80 beats a minute.
void orchardMusic(Bus& bus, size_t period) {
    // Scales and chords are MIDI note numbers, turned into frequencies by midiHz; 69 is A at 440
    // Hz.
    static const double scale[] = {65, 67, 69, 72, 74, 77, 79, 81, 84, 86};
    static const Chord chords[] = {{{53, 57, 60, 65}}, {{50, 57, 62, 65}}, {{46, 53, 58, 62}},
                                   {{48, 55, 60, 64}}, {{53, 57, 60, 65}}, {{48, 55, 62, 64}}};
    static const Partial bass[] = {{1, 1.0f, 1.2}, {2, 0.4f, 0.7}, {3, 0.15f, 0.4}};
    const double beat = 60.0 / 80.0;
    everyPeriod(bus, period, 31, [&](Bus& events, Rng& rng) {
        // Six chords of 8 beats fill the 48 beats of the period. The same 8 is given to playMelody
        // below, so that its rests fall on the last beat of each chord.
        padChords(events, chords, 8 * beat, softPad, 0.05f, 2.0, 3.0, 6.0);
        for (size_t c = 0; c < std::size(chords); ++c) {
            const double at = static_cast<double>(c) * 8 * beat;
            // The bass takes the chord's first note an octave down, 53 becoming 41, and repeats it
            // more softly four beats later. The first note of a chord here must therefore be a
            // real one, not the 0 that other tables use for an unused voice.
            strike(events, toFrames(at), midiHz(chords[c].notes[0] - 12), bass, 0.12f, 0.0f);
            strike(events, toFrames(at + 4 * beat), midiHz(chords[c].notes[0] - 12), bass,
                   0.08f, 0.0f);
        }
        playMelody(events, rng,
                   {scale, 2, beat, 48, 8, 0.6, 0.15, warmPluck, 0.18f, 1.5});
    });
}

// Lighter and brighter: G major pentatonic an octave higher, quicker notes, 96 a minute.
void springPhrase(Bus& bus, size_t period) {
    static const double scale[] = {79, 81, 83, 86, 88, 91, 93, 95};
    static const Chord chords[] = {
        {{67, 71, 74, 79}}, {{64, 71, 76, 79}}, {{60, 67, 72, 76}}, {{62, 69, 74, 78}}};
    static const Partial brightPluck[] = {{1, 1.0f, 0.9},  {2, 0.6f, 0.6},  {3, 0.4f, 0.45},
                                          {4, 0.25f, 0.35}, {5, 0.15f, 0.25}, {6, 0.08f, 0.2}};
    static const Partial airyPad[] = {{1, 1.0f, 0}, {2, 0.35f, 0}, {3, 0.15f, 0}, {4, 0.07f, 0}};
    const double beat = 60.0 / 96.0;
    everyPeriod(bus, period, 41, [&](Bus& events, Rng& rng) {
        // Four chords of 12 beats make up the 48 beats, 7.5 s to a chord.
        padChords(events, chords, 12 * beat, airyPad, 0.035f, 1.5, 2.5, 8.0);
        playMelody(events, rng,
                   {scale, 3, beat, 48, 12, 0.7, 0.45, brightPluck, 0.16f, 0.75});
    });
}

// Sparse, slow bells in A minor over a faint pad.
void winterPhrase(Bus& bus, size_t period) {
    static const double scale[] = {69, 72, 74, 76, 79, 81, 84};
    // A 0 marks an unused voice, which padChords skips.
    static const Chord chords[] = {
        {{57, 60, 64, 0}}, {{53, 57, 60, 64}}, {{52, 55, 59, 0}}, {{50, 57, 60, 65}}};
    // Ratios such as 1.19, 2.52 and 4.07 are not whole multiples of the note, which gives the
    // metallic colour of a bell. The lowest partial decays over 4 s and so sounds for up to 20 s,
    // far beyond the next strike.
    static const Partial bell[] = {{0.5, 0.25f, 4.0},  {1, 1.0f, 3.2},    {1.19, 0.4f, 2.4},
                                   {1.5, 0.3f, 2.0},   {2.0, 0.35f, 1.6}, {2.52, 0.2f, 1.1},
                                   {3.0, 0.12f, 0.8},  {4.07, 0.08f, 0.5}};
    static const Partial hush[] = {{1, 1.0f, 0}, {2, 0.15f, 0}};
    const double seconds = static_cast<double>(period) / rate;
    everyPeriod(bus, period, 51, [&](Bus& events, Rng& rng) {
        padChords(events, chords, seconds / 4, hush, 0.03f, 4.0, 4.0, 5.0);
        int index = 3;
        // No bell starts in the last second, and the first waits at least 0.2 s, so two bells are
        // at least 1.2 s apart across the seam.
        for (double at = rng.between(0.2, 1.0); at < seconds - 1.0; at += rng.between(2.6, 5.0)) {
            static constexpr int steps[] = {-2, -1, 1, 2, -1};
            // A random walk over the scale, held at its ends, where a note may repeat. The step is
            // taken before the strike, so the first bell is one or two places away from index 3.
            // As -1 is listed twice, the walk leans slightly downwards.
            index = std::clamp(index + steps[rng.below(5)], 0, static_cast<int>(std::size(scale)) - 1);
            const float position = static_cast<float>(rng.between(-0.4, 0.4));
            strike(events, toFrames(at), midiHz(scale[index]), bell,
                   static_cast<float>(rng.between(0.14, 0.2)), position, 0.002);
        }
    });
}

// A very quiet low pad under crickets.
void nightPhrase(Bus& bus, size_t period) {
    static const Chord chords[] = {
        {{45, 52, 60, 0}}, {{41, 48, 57, 0}}, {{48, 55, 64, 0}}, {{40, 47, 55, 0}}};
    static const Partial dark[] = {{1, 1.0f, 0}, {2, 0.2f, 0}, {3, 0.05f, 0}};
    const double seconds = static_cast<double>(period) / rate;
    struct Cricket {
        double hz, every, jitter;
        float position;
    };
    // The two insects chirp at different average intervals, 0.9 s and 1.3 s with some jitter, so
    // they keep drifting against each other.
    static const Cricket crickets[] = {{4400, 0.9, 0.15, -0.6f}, {4900, 1.3, 0.2, 0.5f}};
    everyPeriod(bus, period, 61, [&](Bus& events, Rng& rng) {
        padChords(events, chords, seconds / 4, dark, 0.07f, 3.5, 4.0, 5.0);
        for (const Cricket& cricket : crickets) {
            // Stopping 0.2 s early leaves room for a whole chirp: its third pulse ends 0.078 s
            // after the start.
            for (double at = rng.between(0.0, cricket.every); at < seconds - 0.2;
                 at += cricket.every + rng.between(-cricket.jitter, cricket.jitter)) {
                // About one chirp in five is left out. The loop still advances the time, so the
                // insect pauses for a turn without losing its pace.
                if (rng.uniform() < 0.2) continue;
                const float gain = static_cast<float>(rng.between(0.012, 0.02));
                for (int pulse = 0; pulse < 3; ++pulse)
                    glide(events, toFrames(at + 0.032 * pulse), cricket.hz,
                          cricket.hz * 1.01, 0.014, gain, cricket.position);
            }
        }
    });
}

// Running brook water: a flickering rush of filtered noise full of small bubbles.
void channelWater(Bus& bus, size_t period) {
    const auto left = periodicNoise(period, 71), right = periodicNoise(period, 72);
    // One flicker signal drives both sides, so the rush rises and falls as a whole while its
    // texture differs from left to right.
    const auto flicker = periodicNoise(period, 73);
    Svf lowL, highL, lowR, highR, flick;
    const float low = Svf::tune(900.0), high = Svf::tune(2600.0), slow = Svf::tune(6.0);
    for (size_t n = 0; n < bus.frames(); ++n) {
        // The clamp below keeps the flicker between 0.1 and 1.0, so the water never falls silent
        // and the modulation never amplifies.
        const size_t i = n % period;
        // a two-pole low-pass at 6 Hz leaves white noise about a hundredth as strong
        const float mod = std::clamp(0.55f + 30.0f * flick.step(flicker[i], slow, 1.4f).low, 0.1f, 1.0f);
        const float l = lowL.step(left[i], low, 1.2f).band + 0.7f * highL.step(left[i], high, 1.0f).band;
        const float r = lowR.step(right[i], low, 1.2f).band + 0.7f * highR.step(right[i], high, 1.0f).band;
        bus.left[n] += mod * l;
        bus.right[n] += mod * r;
    }
    const double seconds = static_cast<double>(period) / rate;
    everyPeriod(bus, period, 74, [&](Bus& events, Rng& rng) {
        // 45 bubbles a second, which is 540 over the 12 s period.
        const int count = static_cast<int>(seconds * 45);
        for (int b = 0; b < count; ++b) {
            const double at = rng.between(0.0, seconds);
            // Drawn evenly on a logarithmic scale, so each octave gets an equal share; half of the
            // bubbles lie below about 880 Hz. An even draw in Hz would crowd them towards the top.
            const double hz = std::exp(rng.between(std::log(350.0), std::log(2200.0)));
            const double decay = rng.between(0.006, 0.02);
            const float gain = static_cast<float>(rng.between(0.03, 0.09));
            bubble(events, toFrames(at), hz, decay, gain, rng.bipolar() * 0.8f);
        }
    });
}

// A shimmering chord heard backwards, swelling up to a soft struck chord that resolves it.
void duskReversal(Bus& bus) {
    static const double shimmer[] = {74, 78, 81, 86, 90, 93};
    static const double resolve[] = {62, 66, 69, 74};
    static const Partial glass[] = {
        {1, 1.0f, 1.1}, {2.0, 0.4f, 0.6}, {3.0, 0.2f, 0.4}, {4.2, 0.1f, 0.25}};
    static const Partial soft[] = {{1, 1.0f, 0.7}, {2, 0.3f, 0.4}, {3, 0.1f, 0.25}};
    const size_t peak = toFrames(2.1);
    // The buffer ends exactly where the swell must peak. The longest partials would ring for 5.5
    // s, so they are cut off at 2.1 s, and reversed that cut comes first, which is why the fade-in
    // is needed.
    Bus forward(peak);
    for (size_t k = 0; k < std::size(shimmer); ++k) {
        // Neighbouring notes are tuned to 0.998, 1 and 1.002 of their pitch in turn, which makes
        // the chord shimmer.
        const double detune = 1.0 + 0.002 * (static_cast<double>(k % 3) - 1.0);
        // A slow attack, so that backwards the swell stops softly instead of with a click.
        strike(forward, 0, midiHz(shimmer[k]) * detune, glass, 0.12f,
               static_cast<float>(k) / 2.5f - 1.0f, 0.06);
    }
    // Played backwards the tail comes first; it fades in from silence.
    const size_t fadeIn = toFrames(0.4);
    // The last forward frame is read first, so the strike's onset lands on the frame just before
    // the resolving chord enters at the peak.
    for (size_t i = 0; i < peak; ++i) {
        const float in = i < fadeIn ? static_cast<float>(0.5 - 0.5 * std::cos(pi * static_cast<double>(i) / static_cast<double>(fadeIn)))
                                    : 1.0f;
        bus.left[i] += in * forward.left[peak - 1 - i];
        bus.right[i] += in * forward.right[peak - 1 - i];
    }
    for (size_t k = 0; k < std::size(resolve); ++k)
        strike(bus, peak, midiHz(resolve[k]), soft, 0.16f, static_cast<float>(k) / 1.5f - 1.0f,
               0.02);
    // End in silence, the last of the chord fading ever faster.
    const size_t fadeOut = toFrames(0.3);
    // The subtraction is unsigned, so the mix must be at least 0.3 s long; the 3 s asset is.
    const size_t n = bus.frames();
    for (size_t i = n - fadeOut; i < n; ++i) {
        // Here left is the share of the fade still remaining, not the left channel. Squared, it
        // gives a quarter of the level halfway through.
        const float left = static_cast<float>(n - i) / static_cast<float>(fadeOut);
        bus.left[i] *= left * left;
        bus.right[i] *= left * left;
    }
}

}  // namespace

// Returns a reference into the global table, so it stays valid after the call. An unknown name
// throws std::invalid_argument.
const Asset& asset(std::string_view name) {
    for (const Asset& a : assets)
        if (a.name == name) return a;
    throw std::invalid_argument("no audio asset named " + std::string(name));
}

size_t frameCount(const Asset& a) { return toFrames(a.seconds); }

// The name selects the generator, and the last branch takes any name not listed before it, so a
// new asset needs a branch of its own. The number of periods must not be negative, as it is
// converted to an unsigned size.
Samples perform(const Asset& a, int periods) {
    const size_t period = frameCount(a);
    Bus bus(period * static_cast<size_t>(periods));
    if (a.name == "orchard-air") orchardAir(bus, period);
    else if (a.name == "orchard-music") orchardMusic(bus, period);
    else if (a.name == "spring-phrase") springPhrase(bus, period);
    else if (a.name == "winter-phrase") winterPhrase(bus, period);
    else if (a.name == "night-phrase") nightPhrase(bus, period);
    else if (a.name == "channel-water") channelWater(bus, period);
    else duskReversal(bus);
    Samples out(bus.frames() * channelCount);
    for (size_t i = 0; i < bus.frames(); ++i) {
        out[2 * i] = bus.left[i];
        out[2 * i + 1] = bus.right[i];
    }
    return out;
}

Samples render(const Asset& a) {
    const size_t period = frameCount(a);
    const Samples whole = perform(a, a.loops ? 2 : 1);
    // The offset counts samples, not frames, hence the factor of two channels. For the 12 s water
    // loop the second period starts at frame 529200, which is sample 1058400.
    const auto first = whole.begin() + static_cast<std::ptrdiff_t>(a.loops ? period * channelCount : 0);
    Samples out(first, first + static_cast<std::ptrdiff_t>(period * channelCount));
    // Summed in double, because over a million small squares would lose precision in a float.
    double power = 0;
    float peak = 0;
    for (float x : out) {
        power += static_cast<double>(x) * x;
        peak = std::max(peak, std::fabs(x));
    }
    const double rms = std::sqrt(power / static_cast<double>(out.size()));
    // The gain that brings the measured level to the target: -20 dB is 0.1, so a measured 0.05
    // gives a gain of 2.
    float gain = static_cast<float>(std::pow(10.0, a.rmsDb / 20.0) / rms);
    // The ceiling wins over the loudness. With a gain of 2 a peak of 0.5 would reach 1.0, above
    // the ceiling of about 0.794, so the gain drops to about 1.59 and the file ends up quieter
    // than its target.
    if (peak * gain > peakCeiling) gain = peakCeiling / peak;
    for (float& x : out) x *= gain;
    return out;
}

void writeOgg(const Samples& samples, double quality, const std::filesystem::path& path) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channelCount;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // With no handle to ask, libsndfile reports the error of the failed open through a null one.
    if (file == nullptr) throw std::runtime_error(path.string() + ": " + sf_strerror(nullptr));
    // The quality must be set after opening and before the first samples are written, as the
    // encoder is set up by then.
    sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    // In short pieces: the encoder shifts all of its pending input after every block.
    const sf_count_t frames = static_cast<sf_count_t>(samples.size() / channelCount);
    const sf_count_t piece = 4096;
    sf_count_t written = 0;
    // Counts frames, while the data pointer moves by samples. A short write ends the loop and is
    // noticed below, because written then stays less than frames.
    while (written < frames) {
        const sf_count_t n = std::min(piece, frames - written);
        if (sf_writef_float(file, samples.data() + written * channelCount, n) != n) break;
        written += n;
    }
    // Copied before closing, since the handle cannot be asked afterwards.
    const std::string reason = sf_strerror(file);
    // Closing comes first in the condition, so the file is closed even after a short write; a
    // failed close is an error as well.
    if (sf_close(file) != 0 || written != frames)
        throw std::runtime_error(path.string() + ": " + reason);
}

}  // namespace pellmoor::audiogen
