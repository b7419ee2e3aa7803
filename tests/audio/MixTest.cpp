// The player's volumes through the loopback device: what is heard follows them, and mute is
// silence that leaves every sound where it was.
#include <gtest/gtest.h>

#include <memory>

#include "audio/PellmoorAudio.h"
#include "audio/SoundFiles.h"
#include "support/TempDir.h"

namespace pellmoor {
namespace {

using testing::mix;
using testing::rms;

class MixTest : public ::testing::Test {
protected:
    MixTest() {
        testing::writeToneBundle(bundle);
        audio = std::make_unique<PellmoorAudio>(AudioOutput::openOffline(), bundle, [this] { return now; });
        audio->startAmbience();
        world.position = {7, 1};  // at the pond, on an autumn afternoon: water and orchard music
        frames(40);
    }
    // Frames of a tenth of a second, the sound mixed along.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            now += 0.1;
            audio->update(world);
            mix(audio->audioOutput(), 0.1);
        }
    }
    // The level of one whole loop, after the gain change has settled.
    double level(float music, float effects) {
        audio->setMix(music, effects);
        mix(audio->audioOutput(), 0.05);
        return rms(mix(audio->audioOutput(), 0.5));
    }

    TempDir scratch;
    const std::filesystem::path bundle = scratch / "Pellmoor_Pellmoor.bundle";
    double now = 100;
    World world;
    std::unique_ptr<PellmoorAudio> audio;
};

TEST_F(MixTest, EachVolumeScalesTheLevelOfItsOwnSounds) {
    ASSERT_EQ(audio->chosenCue(), PellmoorAudio::Cue::orchard);
    const double music = level(1, 0), effects = level(0, 1);
    ASSERT_GT(music, 0.05) << "the air and music are not heard";
    ASSERT_GT(effects, 0.05) << "the water is not heard";
    for (float volume : {0.75f, 0.5f, 0.25f}) {
        SCOPED_TRACE(volume);
        EXPECT_NEAR(level(volume, 0) / music, volume, 0.02);
        EXPECT_NEAR(level(0, volume) / effects, volume, 0.02);
    }
    // The measured levels, for the record.
    const double quarter = level(0.25f, 0);
    RecordProperty("musicLevelFull", std::to_string(music));
    RecordProperty("musicLevelQuarter", std::to_string(quarter));
    RecordProperty("effectsLevelFull", std::to_string(effects));
    // The game's own gains are untouched underneath.
    EXPECT_FLOAT_EQ(audio->musicPlayer(PellmoorAudio::Cue::orchard).volume(), PellmoorAudio::musicCeiling * 0.25f);
    audio->setMix(1, 1);
    EXPECT_FLOAT_EQ(audio->musicPlayer(PellmoorAudio::Cue::orchard).volume(), PellmoorAudio::musicCeiling);
}

TEST_F(MixTest, MuteIsSilenceAndUnmuteResumesWhereEverythingWas) {
    const double before = level(1, 1);
    ASSERT_GT(before, 0.05);
    EXPECT_EQ(level(0, 0), 0.0);
    // Muted, the evening comes: the music still cross-fades to the night cue underneath.
    const double airAt = audio->airPlayer().position();
    world.minute += 5 * 60;
    frames(31);  // not a whole number of loops, so a moving sound is somewhere else
    EXPECT_EQ(rms(mix(audio->audioOutput(), 0.5)), 0.0);
    EXPECT_TRUE(audio->airPlayer().playing());
    EXPECT_NE(audio->airPlayer().position(), airAt) << "the air stopped while muted";
    EXPECT_EQ(audio->chosenCue(), PellmoorAudio::Cue::night);
    EXPECT_TRUE(audio->musicPlayer(PellmoorAudio::Cue::night).playing());

    const double after = level(1, 1);
    EXPECT_GT(after, 0.05) << "nothing heard after unmuting";
    EXPECT_NEAR(audio->musicPlayer(PellmoorAudio::Cue::night).volume(), PellmoorAudio::nightCeiling, 1e-6);
    EXPECT_FALSE(audio->musicPlayer(PellmoorAudio::Cue::orchard).playing());
}

}  // namespace
}  // namespace pellmoor
