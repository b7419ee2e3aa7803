// The mixer on its own, fed by hand: what each block holds, where each voice stands.
#include "audio/Mixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace pellmoor {
namespace {

// `frames` stereo frames counting up from `first` on the left, down from it on the right.
std::vector<float> ramp(size_t frames, float first) {
    std::vector<float> samples(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        samples[i * 2] = first + static_cast<float>(i);
        samples[i * 2 + 1] = -(first + static_cast<float>(i));
    }
    return samples;
}

std::vector<float> mixed(Mixer& mixer, size_t frames) {
    std::vector<float> out(frames * 2, 99.0f);  // overwritten, never added to
    mixer.mix(out);
    return out;
}

TEST(Mixer, SumsTheHeardVoicesAtTheirGains) {
    Mixer mixer;
    Mixer::Voice& a = mixer.add(100, true);
    Mixer::Voice& b = mixer.add(100, true);
    Mixer::Voice& quiet = mixer.add(100, true);
    mixer.push(a, ramp(8, 1), false);
    mixer.push(b, ramp(8, 10), false);
    mixer.push(quiet, ramp(8, 1000), false);
    mixer.setGain(a, 0.5f);
    mixer.setGain(b, 0.25f);
    mixer.setWanted(a, true);
    mixer.setWanted(b, true);  // `quiet` is never wanted
    const std::vector<float> out = mixed(mixer, 8);
    for (size_t i = 0; i < 8; ++i) {
        const float expected = 0.5f * (1 + i) + 0.25f * (10 + i);
        EXPECT_FLOAT_EQ(out[i * 2], expected) << i;
        EXPECT_FLOAT_EQ(out[i * 2 + 1], -expected) << i;
    }
    EXPECT_EQ(mixer.heardFrame(a), 8);
    EXPECT_EQ(mixer.heardFrame(quiet), 0) << "an unwanted voice moved on";
}

// A change of gain glides across the next block instead of stepping, and holds after it.
TEST(Mixer, AGainChangeGlidesOverOneBlock) {
    Mixer mixer;
    Mixer::Voice& voice = mixer.add(1000, true);
    std::vector<float> ones(400 * 2, 1.0f);
    mixer.push(voice, ones, false);
    mixer.setWanted(voice, true);
    mixer.setGain(voice, 0.2f);
    mixed(mixer, 100);  // a voice that starts is heard at its gain at once
    mixer.setGain(voice, 0.6f);
    const std::vector<float> glide = mixed(mixer, 100);
    EXPECT_NEAR(glide[0], 0.204f, 1e-5f);
    for (size_t i = 1; i < 100; ++i) EXPECT_GT(glide[i * 2], glide[(i - 1) * 2]) << i;
    EXPECT_FLOAT_EQ(glide[99 * 2], 0.6f);
    const std::vector<float> after = mixed(mixer, 100);
    EXPECT_FLOAT_EQ(after[0], 0.6f);
    EXPECT_FLOAT_EQ(after[99 * 2], 0.6f);
}

// A ring the decoder has not kept up with plays what it holds and then silence; the voice's
// place moves on only by what was heard.
TEST(Mixer, AnEmptiedRingFallsSilentWithoutLosingItsPlace) {
    Mixer mixer;
    Mixer::Voice& voice = mixer.add(1000, true);
    mixer.push(voice, ramp(5, 1), false);
    mixer.setWanted(voice, true);
    const std::vector<float> out = mixed(mixer, 8);
    const std::vector<float> expected{1, -1, 2, -2, 3, -3, 4, -4, 5, -5, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(out, expected);
    EXPECT_EQ(mixer.heardFrame(voice), 5);
    mixer.push(voice, ramp(2, 6), false);
    EXPECT_EQ(mixed(mixer, 2), (std::vector<float>{6, -6, 7, -7}));
    EXPECT_FALSE(mixer.finished(voice)) << "a loop finished";
}

TEST(Mixer, ALoopsPlaceWrapsAndAOneShotFinishesAtItsLastFrame) {
    const struct {
        bool loop;
        int64_t heard;
        bool finished;
    } cases[] = {{true, 2, false}, {false, 6, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loop ? "loop" : "one-shot");
        Mixer mixer;
        Mixer::Voice& voice = mixer.add(6, c.loop);
        mixer.push(voice, ramp(6, 1), !c.loop);
        mixer.setWanted(voice, true);
        mixed(mixer, 5);
        EXPECT_FALSE(mixer.finished(voice)) << "finished before its last frame was heard";
        if (c.loop) mixer.push(voice, ramp(6, 1), false);
        mixed(mixer, 3);
        EXPECT_EQ(mixer.heardFrame(voice), c.heard);
        EXPECT_EQ(mixer.finished(voice), c.finished);
    }
}

TEST(Mixer, ARingTakesNoMoreThanItsRoomAndRestartEmptiesIt) {
    Mixer mixer;
    Mixer::Voice& voice = mixer.add(Mixer::aheadFrames * 4, false);
    EXPECT_EQ(mixer.room(voice), Mixer::aheadFrames);
    mixer.push(voice, std::vector<float>((Mixer::aheadFrames + 10) * 2, 0.5f), false);
    EXPECT_EQ(mixer.room(voice), 0u);
    mixer.setWanted(voice, true);
    mixed(mixer, 10);
    EXPECT_EQ(mixer.room(voice), 10u);
    mixer.restart(voice);
    EXPECT_EQ(mixer.room(voice), Mixer::aheadFrames);
    EXPECT_EQ(mixer.heardFrame(voice), 0);
    EXPECT_EQ(mixed(mixer, 4), std::vector<float>(8, 0.0f)) << "a restarted ring still sounds";
}

TEST(Mixer, ARemovedVoiceIsNoLongerHeard) {
    Mixer mixer;
    Mixer::Voice& gone = mixer.add(100, true);
    Mixer::Voice& kept = mixer.add(100, true);
    mixer.push(gone, ramp(4, 100), false);
    mixer.push(kept, ramp(4, 1), false);
    mixer.setWanted(gone, true);
    mixer.setWanted(kept, true);
    mixer.remove(gone);
    EXPECT_EQ(mixed(mixer, 4), (std::vector<float>{1, -1, 2, -2, 3, -3, 4, -4}));
}

}  // namespace
}  // namespace pellmoor
