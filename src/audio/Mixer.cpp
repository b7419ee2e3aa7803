#include "audio/Mixer.h"

#include <algorithm>
#include <utility>

namespace pellmoor {

// The ring is made before the lock is taken and joins the list by a splice, which moves
// no memory; a removed voice leaves the same way and is freed after the lock is let go.
Mixer::Voice& Mixer::add(int64_t frames, bool loop) {
    std::list<Voice> made;
    made.emplace_back(frames, loop);
    std::lock_guard lock(mutex);
    voices.splice(voices.end(), made);
    return voices.back();
}

void Mixer::remove(Voice& voice) {
    std::list<Voice> gone;
    std::lock_guard lock(mutex);
    const auto at = std::find_if(voices.begin(), voices.end(), [&voice](const Voice& each) { return &each == &voice; });
    if (at != voices.end()) gone.splice(gone.end(), voices, at);
}

namespace {

// Adds `frames` frames of the voice's ring into `out`, the gain gliding from where the last
// block left it to the one asked for, so that a fade heard block by block has no steps.
void sumInto(Mixer::Voice& voice, float* out, size_t frames, size_t blockFrames) {
    const size_t capacity = voice.ring.size() / 2;
    const float from = voice.heardGain;
    const float slope = (voice.gain - from) / static_cast<float>(blockFrames);
    for (size_t i = 0; i < frames; ++i) {
        const float gain = from + slope * static_cast<float>(i + 1);
        const size_t at = ((voice.readAt + i) % capacity) * 2;
        out[i * 2] += voice.ring[at] * gain;
        out[i * 2 + 1] += voice.ring[at + 1] * gain;
    }
    voice.readAt = (voice.readAt + frames) % capacity;
    voice.queued -= frames;
    voice.heard += static_cast<int64_t>(frames);
    if (voice.loop) voice.heard %= voice.frames;
}

}  // namespace

void Mixer::mix(std::span<float> interleaved) {
    std::fill(interleaved.begin(), interleaved.end(), 0.0f);
    const size_t blockFrames = interleaved.size() / 2;
    if (blockFrames == 0) return;
    std::lock_guard lock(mutex);
    for (Voice& voice : voices) {
        if (!voice.wanted || voice.finished || voice.restarted) continue;
        // A ring the decoder has not kept up with plays what it holds, then falls silent.
        sumInto(voice, interleaved.data(), std::min(voice.queued, blockFrames), blockFrames);
        voice.heardGain = voice.gain;
        if (voice.queued == 0 && voice.lastQueued) voice.finished = true;
    }
}

size_t Mixer::room(const Voice& voice) const {
    std::lock_guard lock(mutex);
    return voice.ring.size() / 2 - voice.queued;
}

void Mixer::push(Voice& voice, std::span<const float> stereo, bool last) {
    std::lock_guard lock(mutex);
    if (voice.restarted) return;
    const size_t capacity = voice.ring.size() / 2;
    const size_t frames = std::min(stereo.size() / 2, capacity - voice.queued);
    for (size_t i = 0; i < frames; ++i) {
        const size_t at = ((voice.readAt + voice.queued + i) % capacity) * 2;
        voice.ring[at] = stereo[i * 2];
        voice.ring[at + 1] = stereo[i * 2 + 1];
    }
    voice.queued += frames;
    voice.lastQueued = voice.lastQueued || last;
}

void Mixer::setWanted(Voice& voice, bool wanted) {
    std::lock_guard lock(mutex);
    // A voice that starts is heard at its gain at once; only changes while heard glide.
    if (wanted && !voice.wanted) voice.heardGain = voice.gain;
    voice.wanted = wanted;
}

void Mixer::setGain(Voice& voice, float gain) {
    std::lock_guard lock(mutex);
    voice.gain = gain;
    if (!voice.wanted) voice.heardGain = gain;
}

void Mixer::restart(Voice& voice) {
    std::lock_guard lock(mutex);
    voice.readAt = 0;
    voice.queued = 0;
    voice.heard = 0;
    voice.lastQueued = false;
    voice.finished = false;
    voice.restarted = true;
    voice.heardGain = voice.gain;
}

bool Mixer::takeRestart(Voice& voice) {
    std::lock_guard lock(mutex);
    return std::exchange(voice.restarted, false);
}

bool Mixer::wanted(const Voice& voice) const {
    std::lock_guard lock(mutex);
    return voice.wanted;
}

bool Mixer::finished(const Voice& voice) const {
    std::lock_guard lock(mutex);
    return voice.finished;
}

int64_t Mixer::heardFrame(const Voice& voice) const {
    std::lock_guard lock(mutex);
    return voice.heard;
}

}  // namespace pellmoor
