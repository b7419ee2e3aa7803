#pragma once
// The game's mixer: every player's decoded sound waits in a ring of its own, a fraction of a
// second ahead, and is summed into the output at the player's volume. Plain computation: it
// knows neither files nor devices. The output's thread calls mix(); the decoder thread pushes;
// the game's thread plays, stops and sets volumes. One lock guards it all and is only ever
// held to copy or sum a block: never while a file is read, and never while a ring is made or
// freed, so the output's pull never waits on an allocation.
#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <span>
#include <vector>

namespace pellmoor {

class Mixer {
public:
    static constexpr int rate = 44100;
    // Each ring holds this much sound ahead of what is heard.
    static constexpr size_t aheadFrames = rate / 2;

    // One player's place in the mix. Made and ended by the mixer; the handle stays valid
    // until remove().
    struct Voice;

    // `frames` is the length of the whole sound; a loop's heard place wraps at it.
    Voice& add(int64_t frames, bool loop);
    void remove(Voice& voice);

    // Sums every heard voice into `interleaved` (stereo float), overwriting it.
    void mix(std::span<float> interleaved);

    // Frames the ring can take now.
    size_t room(const Voice& voice) const;
    // Appends stereo frames, as many as `stereo` holds pairs. `last` marks a one-shot's end.
    void push(Voice& voice, std::span<const float> stereo, bool last);

    // Heard or not; a stopped voice keeps its place and its ring.
    void setWanted(Voice& voice, bool wanted);
    void setGain(Voice& voice, float gain);
    // Empties the ring and puts the heard place back at the first frame. The decoder learns
    // of it through takeRestart(); until then the voice is silent and takes no frames, so a
    // piece decoded from the old place never reaches the new start.
    void restart(Voice& voice);
    // True once after each restart(): the decoder must begin again at the file's first frame.
    bool takeRestart(Voice& voice);

    bool wanted(const Voice& voice) const;
    // A one-shot heard to its end.
    bool finished(const Voice& voice) const;
    // The frame of the sound heard next.
    int64_t heardFrame(const Voice& voice) const;

private:
    mutable std::mutex mutex;
    std::list<Voice> voices;
};

struct Mixer::Voice {
    Voice(int64_t frames, bool loop) : frames(frames), loop(loop), ring(aheadFrames * 2) {}

    int64_t frames;
    bool loop;
    std::vector<float> ring;  // interleaved stereo
    size_t readAt = 0;        // frame index into the ring
    size_t queued = 0;        // frames waiting in the ring
    int64_t heard = 0;
    bool wanted = false;
    bool lastQueued = false;  // a one-shot's final frame is in the ring
    bool finished = false;
    bool restarted = false;  // emptied, and the decoder not yet told
    float gain = 1;
    float heardGain = 1;  // the gain the previous block ended at: changes glide over a block
};

}  // namespace pellmoor
