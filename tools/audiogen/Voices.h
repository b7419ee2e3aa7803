#pragma once
// The instruments every sound of the game is played on: random numbers fixed across
// compilers, a sine table, a stereo mix, struck, swelling, gliding and bubbling tones, a
// filter, noise that loops, and melodies and chords placed on them.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "audiogen/Synth.h"

namespace pellmoor::audiogen {

inline constexpr double pi = 3.14159265358979323846;
inline constexpr double rate = sampleRate;

// The generator's own random numbers (splitmix64): fixed across compilers and libraries.
class Rng {
public:
    explicit Rng(uint64_t seed) : state(seed) {}
    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double between(double low, double high) { return low + (high - low) * uniform(); }
    int below(int n) { return static_cast<int>(uniform() * n); }
    float bipolar() { return static_cast<float>(uniform() * 2.0 - 1.0); }

private:
    uint64_t state;
};

// One cycle of a sine, looked up with linear interpolation: cheap enough for thousands of
// partials, and far more exact than the 16 bits the ear gets.
class SineTable {
public:
    SineTable() {
        for (int i = 0; i <= size; ++i) table[i] = static_cast<float>(std::sin(2.0 * pi * i / size));
    }
    // `cycles` is never negative.
    float operator()(double cycles) const {
        const double x = (cycles - static_cast<double>(static_cast<int64_t>(cycles))) * size;
        const int i = static_cast<int>(x);
        const float frac = static_cast<float>(x - i);
        return table[i] + (table[i + 1] - table[i]) * frac;
    }

private:
    static constexpr int size = 4096;
    std::array<float, size + 1> table{};
};

inline const SineTable sine;

inline double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
inline size_t toFrames(double seconds) { return static_cast<size_t>(std::llround(seconds * rate)); }

struct Pan {
    float left, right;
};
// Equal-power placement, -1 hard left to 1 hard right.
Pan pan(float position);

// A stereo mix; sounds running past its end are cut there.
struct Bus {
    explicit Bus(size_t frames) : left(frames), right(frames) {}
    size_t frames() const { return left.size(); }
    void add(size_t i, float value, Pan p) {
        left[i] += value * p.left;
        right[i] += value * p.right;
    }
    std::vector<float> left, right;
};

struct Partial {
    double ratio;  // of the fundamental
    float amp;
    double decay;  // seconds to fall by 1/e; ignored by held tones
};

// A plucked or struck tone: each partial rings down at its own rate after a short attack,
// and is faded out over the last fifth of its five time constants (about -43 dB).
void strike(Bus& bus, size_t start, double hz, std::span<const Partial> partials, float gain,
            float position, double attack = 0.004);

// A held tone that swells in and out (raised-cosine attack and release around a hold): two
// slightly detuned voices, one leaning to each side, so it breathes.
void swell(Bus& bus, size_t start, double hz, std::span<const Partial> partials, float gain,
           float position, double attack, double hold, double release, double detuneCents);

// A whistle gliding from one pitch to another under a sine-squared envelope: bird calls and
// cricket pulses.
void glide(Bus& bus, size_t start, double fromHz, double toHz, double seconds, float gain,
           float position, float overtone = 0.0f);

// A bubble bursting in running water: a damped sine whose pitch rises as it rings.
void bubble(Bus& bus, size_t start, double hz, double decay, float gain, float position);

// A state-variable filter in trapezoidal form: stays well-behaved while its cutoff moves.
struct Svf {
    struct Out {
        float low, band;
    };
    static float tune(double hz) { return static_cast<float>(std::tan(pi * hz / rate)); }
    Out step(float x, float g, float k) {
        const float a1 = 1.0f / (1.0f + g * (g + k));
        const float a2 = g * a1;
        const float a3 = g * a2;
        const float v3 = x - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        return {v2, v1};
    }
    float ic1 = 0, ic2 = 0;
};

// White noise that repeats every `period` frames, so anything made from it loops.
std::vector<float> periodicNoise(size_t period, uint64_t seed);

// Where frame n stands within its period, 0..1, for slow movements that repeat exactly.
inline double phaseOf(size_t n, size_t period) {
    return static_cast<double>(n % period) / static_cast<double>(period);
}

// Places the same events in every period. They are rendered once, into a scratch mix two
// periods long (the second holds their tails), and added at the start of every period: the
// tails of one period ring on into the next, and the last period's tails are cut off.
template <class Place>
void everyPeriod(Bus& bus, size_t period, uint64_t seed, Place place) {
    Bus once(std::min(2 * period, bus.frames()));
    Rng rng(seed);
    place(once, rng);
    for (size_t start = 0; start < bus.frames(); start += period) {
        const size_t n = std::min(once.frames(), bus.frames() - start);
        for (size_t i = 0; i < n; ++i) {
            bus.left[start + i] += once.left[i];
            bus.right[start + i] += once.right[i];
        }
    }
}

// A wandering melody on a scale: a step of one or two scale notes at a time, kept inside
// the scale, on a grid of eighth notes; each chord's block ends with a breath.
struct Melody {
    std::span<const double> scale;
    size_t startIndex;
    double beat;           // seconds
    int beats;             // per period
    int beatsPerChord;
    double onBeat, offBeat;  // chance of a note on and between the beats
    std::span<const Partial> timbre;
    float gain;
    double echo;           // delay of the soft answering echo, in beats (0: none)
};

void playMelody(Bus& bus, Rng& rng, const Melody& m);

struct Chord {
    std::array<double, 4> notes;
};

// Chords held one after another, each crossing into the next, every voice a swell.
void padChords(Bus& bus, std::span<const Chord> chords, double chordSeconds,
               std::span<const Partial> timbre, float gain, double attack, double release,
               double detune);

}  // namespace pellmoor::audiogen
