/*
 * Turns the player's mute choice and two volumes into a mix, and follows a change through
 * SoundControl to the callback that applies it and through Preferences to the settings file. What
 * was stored is checked by reading the file anew, not by asking the object that wrote it.
 */
#include "app/Sound.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Preferences.h"
#include "support/SettingsFile.h"

namespace pellmoor {
namespace {

TEST(SoundChoices, VolumesScaleTheirOwnGroupAndMuteSilencesBoth) {
    EXPECT_EQ(mixFor({}), (SoundMix{1, 1}));
    // The choices are muted, music and effects, in percent: 25 / 100 = 0.25. Quarters are exact in
    // a float, so the mixes can be compared for equality.
    EXPECT_EQ(mixFor({false, 25, 75}), (SoundMix{0.25f, 0.75f}));
    EXPECT_EQ(mixFor({false, 0, 100}), (SoundMix{0, 1}));
    EXPECT_EQ(mixFor({true, 50, 100}), (SoundMix{0, 0}));
}

struct SoundSettings : testing::Test, SettingsFile {
    SoundChoices load() const { return Preferences(Settings(file), std::cerr).choices().sound; }
};

TEST_F(SoundSettings, GarbledOrMissingKeysReadAsNotMutedAtFullVolume) {
    EXPECT_EQ(load(), SoundChoices{});  // no file
    // Each key is bad in its own way: a word that is not true or false, a word for a number, and
    // 101, just over the limit.
    write("[Pellmoor]\npellmoorMuted=yes\npellmoorMusicVolume=loud\npellmoorEffectsVolume=101\n");
    EXPECT_EQ(load(), SoundChoices{});
    write("\x01\x02[[[garbage");
    EXPECT_EQ(load(), SoundChoices{});
    write("[Pellmoor]\npellmoorMuted=true\npellmoorMusicVolume=25\npellmoorEffectsVolume=0\n");
    EXPECT_EQ(load(), (SoundChoices{true, 25, 0}));
}

TEST_F(SoundSettings, AChangeIsAppliedAtOnceAndRememberedBesideTheOtherKeys) {
    write("# mine\n[Pellmoor]\npellmoorLanguage=uk\nzoom=2\n[Other]\nkey=value\n");
    std::ostringstream errors;
    Preferences preferences(Settings(file), errors);
    std::vector<SoundMix> applied;
    SoundControl control(preferences, [&](SoundMix mix) { applied.push_back(mix); });

    EXPECT_TRUE(control.setMusic(50));
    EXPECT_TRUE(control.setEffects(25));
    control.setMuted(true);
    // Each change hands over the whole mix: the first still has effects at 1, and muting gives
    // zeros while the volumes stay stored.
    EXPECT_EQ(applied, (std::vector<SoundMix>{{0.5f, 1}, {0.5f, 0.25f}, {0, 0}}));
    // Not one of the steps: nothing changes, nothing is stored.
    EXPECT_FALSE(control.setMusic(60));
    EXPECT_FALSE(control.setEffects(-25));
    EXPECT_EQ(applied.size(), 3u);
    control.setMuted(false);
    EXPECT_EQ(applied.back(), (SoundMix{0.5f, 0.25f}));  // unmuting brings the volumes back

    EXPECT_EQ(load(), (SoundChoices{false, 50, 25}));
    const std::string kept = read();
    // Saving must keep comments, unknown keys and other sections.
    for (const char* line : {"# mine", "pellmoorLanguage=uk", "zoom=2", "[Other]", "key=value"}) {
        EXPECT_NE(kept.find(line), std::string::npos) << line << " lost:\n" << kept;
    }
    EXPECT_EQ(errors.str(), "");
}

}  // namespace
}  // namespace pellmoor
