#include "audiogen/Synth.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace pellmoor::audiogen {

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

constexpr double pi = 3.14159265358979323846;
constexpr double rate = sampleRate;
// Peaks stay below this so that the lossy encoding cannot push them over -1 dBFS.
const float peakCeiling = static_cast<float>(std::pow(10.0, -2.0 / 20.0));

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

const SineTable sine;

double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
size_t toFrames(double seconds) { return static_cast<size_t>(std::llround(seconds * rate)); }

struct Pan {
    float left, right;
};
// Equal-power placement, -1 hard left to 1 hard right.
Pan pan(float position) {
    const double angle = (std::clamp(position, -1.0f, 1.0f) + 1.0) * pi / 4.0;
    return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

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
            float position, double attack = 0.004) {
    if (start >= bus.frames()) return;
    struct Ring {
        double step;  // cycles per frame
        float level, fall;
        size_t length, fadeFrom;
    };
    std::vector<Ring> rings;
    size_t longest = 0;
    for (const Partial& partial : partials) {
        const double freq = hz * partial.ratio;
        if (freq > 16000.0) continue;
        const size_t length = toFrames(5.0 * partial.decay);
        rings.push_back({freq / rate, gain * partial.amp,
                         static_cast<float>(std::exp(-1.0 / (partial.decay * rate))), length,
                         length * 4 / 5});
        longest = std::max(longest, length);
    }
    const Pan p = pan(position);
    const size_t attackFrames = std::max<size_t>(1, toFrames(attack));
    const size_t n = std::min(longest, bus.frames() - start);
    float* left = bus.left.data() + start;
    float* right = bus.right.data() + start;
    // Sample by sample over all partials at once: one pass over the mix instead of one each.
    for (size_t i = 0; i < n; ++i) {
        float sum = 0;
        for (Ring& ring : rings) {
            if (i >= ring.length) continue;
            float shape = 1.0f;
            if (i >= ring.fadeFrom)
                shape = static_cast<float>(ring.length - i) / static_cast<float>(ring.length - ring.fadeFrom);
            sum += ring.level * shape * sine(ring.step * static_cast<double>(i));
            ring.level *= ring.fall;
        }
        if (i < attackFrames) sum *= static_cast<float>(i) / static_cast<float>(attackFrames);
        left[i] += sum * p.left;
        right[i] += sum * p.right;
    }
}

// A held tone that swells in and out (raised-cosine attack and release around a hold): two
// slightly detuned voices, one leaning to each side, so it breathes.
void swell(Bus& bus, size_t start, double hz, std::span<const Partial> partials, float gain,
           float position, double attack, double hold, double release, double detuneCents) {
    const size_t a = toFrames(attack), h = toFrames(hold), r = toFrames(release);
    const size_t length = a + h + r;
    const size_t n = start < bus.frames() ? std::min(length, bus.frames() - start) : 0;
    const double spread = std::pow(2.0, detuneCents / 2400.0);
    const Pan sides[2] = {pan(position - 0.35f), pan(position + 0.35f)};
    const double steps[2] = {hz / spread / rate, hz * spread / rate};
    float* left = bus.left.data() + start;
    float* right = bus.right.data() + start;
    for (size_t i = 0; i < n; ++i) {
        // sin^2 of a quarter turn is the raised cosine 0.5 - 0.5 cos(pi x)
        float env = 1.0f;
        if (i < a) env = sine(0.25 * static_cast<double>(i) / static_cast<double>(a));
        else if (i >= a + h) env = sine(0.25 + 0.25 * static_cast<double>(i - a - h) / static_cast<double>(r));
        env = env * env * gain * 0.5f;
        for (int voice = 0; voice < 2; ++voice) {
            const double cycles = steps[voice] * static_cast<double>(i);
            float sum = 0;
            for (const Partial& partial : partials) sum += partial.amp * sine(cycles * partial.ratio);
            left[i] += env * sum * sides[voice].left;
            right[i] += env * sum * sides[voice].right;
        }
    }
}

// A whistle gliding from one pitch to another under a sine-squared envelope: bird calls and
// cricket pulses.
void glide(Bus& bus, size_t start, double fromHz, double toHz, double seconds, float gain,
           float position, float overtone = 0.0f) {
    const Pan p = pan(position);
    const size_t length = toFrames(seconds);
    const size_t n = start < bus.frames() ? std::min(length, bus.frames() - start) : 0;
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(length);
        const double env = std::sin(pi * u);
        phase += (fromHz + (toHz - fromHz) * u) / rate;
        const float tone = sine(phase) + overtone * sine(2.0 * phase);
        bus.add(start + i, static_cast<float>(env * env) * gain * tone, p);
    }
}

// A bubble bursting in running water: a damped sine whose pitch rises as it rings.
void bubble(Bus& bus, size_t start, double hz, double decay, float gain, float position) {
    const Pan p = pan(position);
    const size_t length = toFrames(5.0 * decay);
    const size_t n = start < bus.frames() ? std::min(length, bus.frames() - start) : 0;
    const float fall = static_cast<float>(std::exp(-1.0 / (decay * rate)));
    const size_t attack = toFrames(0.001);
    double phase = 0;
    float level = gain;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        phase += hz * (1.0 + 0.5 * t / decay) / rate;
        const float shape = i < attack ? static_cast<float>(i) / static_cast<float>(attack)
                                       : static_cast<float>(length - i) / static_cast<float>(length);
        bus.add(start + i, level * shape * sine(phase), p);
        level *= fall;
    }
}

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
std::vector<float> periodicNoise(size_t period, uint64_t seed) {
    Rng rng(seed);
    std::vector<float> noise(period);
    for (float& x : noise) x = rng.bipolar();
    return noise;
}

// Where frame n stands within its period, 0..1, for slow movements that repeat exactly.
double phaseOf(size_t n, size_t period) {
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

void playMelody(Bus& bus, Rng& rng, const Melody& m) {
    const int last = static_cast<int>(m.scale.size()) - 1;
    int index = static_cast<int>(m.startIndex);
    for (int slot = 0; slot < m.beats * 2; ++slot) {
        const bool downbeat = slot % 2 == 0;
        const int beatInChord = (slot / 2) % m.beatsPerChord;
        if (beatInChord == m.beatsPerChord - 1) continue;
        if (rng.uniform() >= (downbeat ? m.onBeat : m.offBeat)) continue;
        static constexpr int steps[] = {-2, -1, -1, 1, 1, 2, 0};
        index += steps[rng.below(7)];
        if (index < 0) index = 1;
        if (index > last) index = last - 1;
        const double hz = midiHz(m.scale[static_cast<size_t>(index)]);
        const double at = slot * m.beat / 2.0 + rng.between(0.0, 0.015);
        const float velocity = static_cast<float>(rng.between(0.7, 1.0));
        const float position = static_cast<float>(rng.between(-0.3, 0.3));
        strike(bus, toFrames(at), hz, m.timbre, m.gain * velocity, position);
        if (m.echo > 0)
            strike(bus, toFrames(at + m.echo * m.beat), hz, m.timbre,
                   0.3f * m.gain * velocity, -position);
    }
}

struct Chord {
    std::array<double, 4> notes;
};

void padChords(Bus& bus, std::span<const Chord> chords, double chordSeconds,
               std::span<const Partial> timbre, float gain, double attack, double release,
               double detune) {
    for (size_t c = 0; c < chords.size(); ++c) {
        const size_t at = toFrames(static_cast<double>(c) * chordSeconds);
        // This chord releases while the next one swells in, the two crossing halfway.
        const double hold = chordSeconds - 0.5 * attack - 0.5 * release;
        for (size_t v = 0; v < chords[c].notes.size(); ++v) {
            if (chords[c].notes[v] <= 0) continue;
            const float position = static_cast<float>(v) / 3.0f - 0.5f;
            swell(bus, at, midiHz(chords[c].notes[v]), timbre, gain, position, attack,
                  std::max(0.0, hold), release, detune);
        }
    }
}

// Light wind through the orchard with a few birds far off.
void orchardAir(Bus& bus, size_t period) {
    const auto left = periodicNoise(period, 11), right = periodicNoise(period, 12);
    Svf bandL, bandR, lowL, lowR;
    const float rumble = Svf::tune(110.0);
    for (size_t n = 0; n < bus.frames(); ++n) {
        const double ph = phaseOf(n, period);
        const double gust = 0.6 + 0.25 * std::sin(2 * pi * (2 * ph + 0.1)) +
                            0.15 * std::sin(2 * pi * (5 * ph + 0.6));
        const float centre = Svf::tune(420.0 + 180.0 * std::sin(2 * pi * (3 * ph + 0.3)));
        const size_t i = n % period;
        const float xl = 0.8f * left[i] + 0.2f * right[i];
        const float xr = 0.8f * right[i] + 0.2f * left[i];
        const float l = bandL.step(xl, centre, 1.6f).band + 0.6f * lowL.step(xl, rumble, 1.4f).low;
        const float r = bandR.step(xr, centre, 1.6f).band + 0.6f * lowR.step(xr, rumble, 1.4f).low;
        bus.left[n] += static_cast<float>(gust) * l;
        bus.right[n] += static_cast<float>(gust) * r;
    }
    const double seconds = static_cast<double>(period) / rate;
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
                    const double from = top * (1.0 - 0.06 * k);
                    glide(events, toFrames(at), from, from * 0.86, 0.13, gain, position, 0.15f);
                    at += 0.22;
                }
            } else {
                // a quick rising trill
                const int chirps = 4 + rng.below(4);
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

const Partial warmPluck[] = {
    {1, 1.0f, 1.6}, {2, 0.45f, 0.9}, {3, 0.2f, 0.6}, {4, 0.1f, 0.4}, {5, 0.05f, 0.3}};
const Partial softPad[] = {{1, 1.0f, 0}, {2, 0.25f, 0}, {3, 0.08f, 0}};

// Calm plucked melody in F major pentatonic over a warm pad: 12 bars at 80 beats a minute.
void orchardMusic(Bus& bus, size_t period) {
    static const double scale[] = {65, 67, 69, 72, 74, 77, 79, 81, 84, 86};
    static const Chord chords[] = {{{53, 57, 60, 65}}, {{50, 57, 62, 65}}, {{46, 53, 58, 62}},
                                   {{48, 55, 60, 64}}, {{53, 57, 60, 65}}, {{48, 55, 62, 64}}};
    static const Partial bass[] = {{1, 1.0f, 1.2}, {2, 0.4f, 0.7}, {3, 0.15f, 0.4}};
    const double beat = 60.0 / 80.0;
    everyPeriod(bus, period, 31, [&](Bus& events, Rng& rng) {
        padChords(events, chords, 8 * beat, softPad, 0.05f, 2.0, 3.0, 6.0);
        for (size_t c = 0; c < std::size(chords); ++c) {
            const double at = static_cast<double>(c) * 8 * beat;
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
        padChords(events, chords, 12 * beat, airyPad, 0.035f, 1.5, 2.5, 8.0);
        playMelody(events, rng,
                   {scale, 3, beat, 48, 12, 0.7, 0.45, brightPluck, 0.16f, 0.75});
    });
}

// Sparse, slow bells in A minor over a faint pad.
void winterPhrase(Bus& bus, size_t period) {
    static const double scale[] = {69, 72, 74, 76, 79, 81, 84};
    static const Chord chords[] = {
        {{57, 60, 64, 0}}, {{53, 57, 60, 64}}, {{52, 55, 59, 0}}, {{50, 57, 60, 65}}};
    static const Partial bell[] = {{0.5, 0.25f, 4.0},  {1, 1.0f, 3.2},    {1.19, 0.4f, 2.4},
                                   {1.5, 0.3f, 2.0},   {2.0, 0.35f, 1.6}, {2.52, 0.2f, 1.1},
                                   {3.0, 0.12f, 0.8},  {4.07, 0.08f, 0.5}};
    static const Partial hush[] = {{1, 1.0f, 0}, {2, 0.15f, 0}};
    const double seconds = static_cast<double>(period) / rate;
    everyPeriod(bus, period, 51, [&](Bus& events, Rng& rng) {
        padChords(events, chords, seconds / 4, hush, 0.03f, 4.0, 4.0, 5.0);
        int index = 3;
        for (double at = rng.between(0.2, 1.0); at < seconds - 1.0; at += rng.between(2.6, 5.0)) {
            static constexpr int steps[] = {-2, -1, 1, 2, -1};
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
    static const Cricket crickets[] = {{4400, 0.9, 0.15, -0.6f}, {4900, 1.3, 0.2, 0.5f}};
    everyPeriod(bus, period, 61, [&](Bus& events, Rng& rng) {
        padChords(events, chords, seconds / 4, dark, 0.07f, 3.5, 4.0, 5.0);
        for (const Cricket& cricket : crickets) {
            for (double at = rng.between(0.0, cricket.every); at < seconds - 0.2;
                 at += cricket.every + rng.between(-cricket.jitter, cricket.jitter)) {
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
    const auto flicker = periodicNoise(period, 73);
    Svf lowL, highL, lowR, highR, flick;
    const float low = Svf::tune(900.0), high = Svf::tune(2600.0), slow = Svf::tune(6.0);
    for (size_t n = 0; n < bus.frames(); ++n) {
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
        const int count = static_cast<int>(seconds * 45);
        for (int b = 0; b < count; ++b) {
            const double at = rng.between(0.0, seconds);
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
    Bus forward(peak);
    for (size_t k = 0; k < std::size(shimmer); ++k) {
        const double detune = 1.0 + 0.002 * (static_cast<double>(k % 3) - 1.0);
        // A slow attack, so that backwards the swell stops softly instead of with a click.
        strike(forward, 0, midiHz(shimmer[k]) * detune, glass, 0.12f,
               static_cast<float>(k) / 2.5f - 1.0f, 0.06);
    }
    // Played backwards the tail comes first; it fades in from silence.
    const size_t fadeIn = toFrames(0.4);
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
    const size_t n = bus.frames();
    for (size_t i = n - fadeOut; i < n; ++i) {
        const float left = static_cast<float>(n - i) / static_cast<float>(fadeOut);
        bus.left[i] *= left * left;
        bus.right[i] *= left * left;
    }
}

}  // namespace

const Asset& asset(std::string_view name) {
    for (const Asset& a : assets)
        if (a.name == name) return a;
    throw std::invalid_argument("no audio asset named " + std::string(name));
}

size_t frameCount(const Asset& a) { return toFrames(a.seconds); }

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
    const auto first = whole.begin() + static_cast<std::ptrdiff_t>(a.loops ? period * channelCount : 0);
    Samples out(first, first + static_cast<std::ptrdiff_t>(period * channelCount));
    double power = 0;
    float peak = 0;
    for (float x : out) {
        power += static_cast<double>(x) * x;
        peak = std::max(peak, std::fabs(x));
    }
    const double rms = std::sqrt(power / static_cast<double>(out.size()));
    float gain = static_cast<float>(std::pow(10.0, a.rmsDb / 20.0) / rms);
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
    if (file == nullptr) throw std::runtime_error(path.string() + ": " + sf_strerror(nullptr));
    sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    // In short pieces: the encoder shifts all of its pending input after every block.
    const sf_count_t frames = static_cast<sf_count_t>(samples.size() / channelCount);
    const sf_count_t piece = 4096;
    sf_count_t written = 0;
    while (written < frames) {
        const sf_count_t n = std::min(piece, frames - written);
        if (sf_writef_float(file, samples.data() + written * channelCount, n) != n) break;
        written += n;
    }
    const std::string reason = sf_strerror(file);
    if (sf_close(file) != 0 || written != frames)
        throw std::runtime_error(path.string() + ": " + reason);
}

}  // namespace pellmoor::audiogen
