/*
 * Builds single sounds and simple musical patterns by adding samples into a shared stereo Bus.
 * strike, swell, glide and bubble each place one sound at a start frame, cut it at the end of the
 * bus and add to what is already there, so sounds can overlap in any order. playMelody and
 * padChords decide when and at what pitch to call strike and swell. playMelody draws from the
 * caller's Rng, so the order of its draws is part of the result.
 */
#include "audiogen/Voices.h"

namespace pellmoor::audiogen {

// Maps -1 to 1 onto a quarter circle. The squares of the two gains add up to 1, so loudness holds
// as a sound moves; the centre gives about 0.707 each. The clamp matters because swell shifts its
// voices by 0.35 and may pass the ends.
Pan pan(float position) {
    const double angle = (std::clamp(position, -1.0f, 1.0f) + 1.0) * pi / 4.0;
    return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

void strike(Bus& bus, size_t start, double hz, std::span<const Partial> partials, float gain,
            float position, double attack) {
    if (start >= bus.frames()) return;
    // The running state of one partial; level shrinks with each frame, the rest stays fixed.
    struct Ring {
        double step;  // cycles per frame
        float level, fall;
        size_t length, fadeFrom;
    };
    std::vector<Ring> rings;
    size_t longest = 0;
    for (const Partial& partial : partials) {
        const double freq = hz * partial.ratio;
        // Very high partials are dropped, which keeps what is left well below half the sample
        // rate, where it would fold back as false tones.
        if (freq > 16000.0) continue;
        // After five decay times a partial is down to about 0.7% of its level. The last fifth of
        // its length also fades in a straight line to zero, so the cut makes no click. A decay of
        // 1 s gives 220500 frames, fading from frame 176400.
        const size_t length = toFrames(5.0 * partial.decay);
        rings.push_back({freq / rate, gain * partial.amp,
                         static_cast<float>(std::exp(-1.0 / (partial.decay * rate))), length,
                         length * 4 / 5});
        longest = std::max(longest, length);
    }
    const Pan p = pan(position);
    // At least one frame, so that the ramp below never divides by zero.
    const size_t attackFrames = std::max<size_t>(1, toFrames(attack));
    const size_t n = std::min(longest, bus.frames() - start);
    float* left = bus.left.data() + start;
    float* right = bus.right.data() + start;
    // Sample by sample over all partials at once: one pass over the mix instead of one each.
    for (size_t i = 0; i < n; ++i) {
        float sum = 0;
        for (Ring& ring : rings) {
            // Partials end at different times, and without this check the unsigned subtraction
            // below would wrap.
            if (i >= ring.length) continue;
            float shape = 1.0f;
            if (i >= ring.fadeFrom)
                shape = static_cast<float>(ring.length - i) / static_cast<float>(ring.length - ring.fadeFrom);
            // The phase is worked out from the frame number instead of being summed up, so
            // rounding errors do not build up over a long ring.
            sum += ring.level * shape * sine(ring.step * static_cast<double>(i));
            ring.level *= ring.fall;
        }
        if (i < attackFrames) sum *= static_cast<float>(i) / static_cast<float>(attackFrames);
        left[i] += sum * p.left;
        right[i] += sum * p.right;
    }
}

void swell(Bus& bus, size_t start, double hz, std::span<const Partial> partials, float gain,
           float position, double attack, double hold, double release, double detuneCents) {
    const size_t a = toFrames(attack), h = toFrames(hold), r = toFrames(release);
    const size_t length = a + h + r;
    const size_t n = start < bus.frames() ? std::min(length, bus.frames() - start) : 0;
    // Each voice moves by half of the detuning, one down and one up. At 6 cents a 440 Hz note
    // becomes about 439.2 and 440.8 Hz, which beat slowly against each other.
    const double spread = std::pow(2.0, detuneCents / 2400.0);
    const Pan sides[2] = {pan(position - 0.35f), pan(position + 0.35f)};
    const double steps[2] = {hz / spread / rate, hz * spread / rate};
    float* left = bus.left.data() + start;
    float* right = bus.right.data() + start;
    for (size_t i = 0; i < n; ++i) {
        // sin^2 of a quarter turn is the raised cosine 0.5 - 0.5 cos(pi x)
        float env = 1.0f;
        // With an attack or release of zero frames its branch is never reached, so neither
        // division can be by zero.
        if (i < a) env = sine(0.25 * static_cast<double>(i) / static_cast<double>(a));
        else if (i >= a + h) env = sine(0.25 + 0.25 * static_cast<double>(i - a - h) / static_cast<double>(r));
        // Squaring gives the smooth rise and fall, and the half makes up for two voices being
        // added.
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

void glide(Bus& bus, size_t start, double fromHz, double toHz, double seconds, float gain,
           float position, float overtone) {
    const Pan p = pan(position);
    const size_t length = toFrames(seconds);
    const size_t n = start < bus.frames() ? std::min(length, bus.frames() - start) : 0;
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(length);
        // The squared sine starts at zero and returns close to it, so even a pulse of a few
        // milliseconds does not click.
        const double env = std::sin(pi * u);
        // The phase is summed frame by frame because the frequency changes; multiplying the
        // current frequency by the time would sweep too far.
        phase += (fromHz + (toHz - fromHz) * u) / rate;
        const float tone = sine(phase) + overtone * sine(2.0 * phase);
        bus.add(start + i, static_cast<float>(env * env) * gain * tone, p);
    }
}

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
        // The pitch climbs as the bubble dies: 1.5 times the start after one decay time and nearly
        // 3.5 times at the end, after five.
        phase += hz * (1.0 + 0.5 * t / decay) / rate;
        const float shape = i < attack ? static_cast<float>(i) / static_cast<float>(attack)
                                       : static_cast<float>(length - i) / static_cast<float>(length);
        bus.add(start + i, level * shape * sine(phase), p);
        level *= fall;
    }
}

// The same seed and length give the same noise. Callers repeat it by indexing modulo the period.
std::vector<float> periodicNoise(size_t period, uint64_t seed) {
    Rng rng(seed);
    std::vector<float> noise(period);
    for (float& x : noise) x = rng.bipolar();
    return noise;
}

void playMelody(Bus& bus, Rng& rng, const Melody& m) {
    const int last = static_cast<int>(m.scale.size()) - 1;
    int index = static_cast<int>(m.startIndex);
    // A slot is half a beat; even slots fall on the beat and odd ones between beats.
    for (int slot = 0; slot < m.beats * 2; ++slot) {
        const bool downbeat = slot % 2 == 0;
        const int beatInChord = (slot / 2) % m.beatsPerChord;
        // The last beat of each chord stays silent, so the phrase breathes before the harmony
        // changes. It is skipped before any random draw.
        if (beatInChord == m.beatsPerChord - 1) continue;
        if (rng.uniform() >= (downbeat ? m.onBeat : m.offBeat)) continue;
        // Single steps are listed twice and so come up most often; ups and downs balance out.
        static constexpr int steps[] = {-2, -1, -1, 1, 1, 2, 0};
        index += steps[rng.below(7)];
        // A step past either end turns back inside instead of sticking there. This needs a scale
        // of at least two notes.
        if (index < 0) index = 1;
        if (index > last) index = last - 1;
        const double hz = midiHz(m.scale[static_cast<size_t>(index)]);
        // Up to 15 ms late, so that the notes do not sound mechanical.
        const double at = slot * m.beat / 2.0 + rng.between(0.0, 0.015);
        const float velocity = static_cast<float>(rng.between(0.7, 1.0));
        const float position = static_cast<float>(rng.between(-0.3, 0.3));
        strike(bus, toFrames(at), hz, m.timbre, m.gain * velocity, position);
        // The echo is quieter and comes from the opposite side, a given number of beats later;
        // zero turns it off.
        if (m.echo > 0)
            strike(bus, toFrames(at + m.echo * m.beat), hz, m.timbre,
                   0.3f * m.gain * velocity, -position);
    }
}

void padChords(Bus& bus, std::span<const Chord> chords, double chordSeconds,
               std::span<const Partial> timbre, float gain, double attack, double release,
               double detune) {
    for (size_t c = 0; c < chords.size(); ++c) {
        // Chords start a fixed time apart but overlap. With 6 s chords, a 2 s attack and a 3 s
        // release the hold is 3.5 s: the release begins at 5.5 s and is half done at 7 s, just
        // when the next chord, begun at 6 s, is halfway up.
        const size_t at = toFrames(static_cast<double>(c) * chordSeconds);
        // This chord releases while the next one swells in, the two crossing halfway.
        const double hold = chordSeconds - 0.5 * attack - 0.5 * release;
        for (size_t v = 0; v < chords[c].notes.size(); ++v) {
            if (chords[c].notes[v] <= 0) continue;
            // Spreads the four voices evenly from -0.5 to 0.5.
            const float position = static_cast<float>(v) / 3.0f - 0.5f;
            swell(bus, at, midiHz(chords[c].notes[v]), timbre, gain, position, attack,
                  std::max(0.0, hold), release, detune);
        }
    }
}

}  // namespace pellmoor::audiogen
