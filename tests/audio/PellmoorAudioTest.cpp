/*
 * Drives the game's sound player through scripted worlds and checks which sounds play, how loud
 * and from where. The fixture builds players over generated tones and an offline output, and tests
 * that need a world step it with frame(). Two kinds of time stay apart: the fixture's clock moves
 * the fades, while mix() moves the playing positions. The last two tests leave the fixture, one
 * loading the built sounds and one opening the default output.
 */
#include "audio/PellmoorAudio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "audio/SoundFiles.h"
#include "platform/Clock.h"
#include "platform/Resources.h"
#include "support/TempDir.h"

namespace pellmoor {
namespace {

using Cue = PellmoorAudio::Cue;
using testing::mix;

// Each season's first minute, counted from the start of the year: autumn comes first, so winter
// begins one season length in and summer three.
constexpr int64_t autumn = 0, winter = minutesPerSeason, spring = 2 * minutesPerSeason,
                  summer = 3 * minutesPerSeason;
int64_t at(int64_t season, int64_t hour) { return season + hour * minutesPerHour; }

class PellmoorAudioTest : public ::testing::Test {
protected:
    PellmoorAudioTest() { testing::writeToneBundle(bundle()); }

    std::filesystem::path bundle() const { return scratch / "Pellmoor_Pellmoor.bundle"; }
    // The player keeps reading now through this lambda, which holds a pointer to the fixture, so a
    // player must not outlive its test.
    std::unique_ptr<PellmoorAudio> make() {
        return std::make_unique<PellmoorAudio>(AudioOutput::openOffline(), bundle(),
                                               [this] { return now; });
    }
    // One frame, `seconds` after the previous one.
    void frame(PellmoorAudio& audio, const World& world, double seconds) {
        // The clock moves before the update, so the very first update already sees the given
        // seconds as elapsed since the player was built.
        now += seconds;
        audio.update(world);
    }

    TempDir scratch;
    double now = 100.0;
};

TEST_F(PellmoorAudioTest, StartsWithAirAtItsVolumeAndEverythingElseSilent) {
    auto audio = make();
    // The air has its gain before it is started, so the silence checked below comes from the
    // player being stopped and not from a zero volume.
    EXPECT_FLOAT_EQ(audio->airPlayer().volume(), PellmoorAudio::airVolume);
    EXPECT_EQ(audio->waterPlayer().volume(), 0.0f);
    for (Cue cue : PellmoorAudio::allCues) {
        EXPECT_EQ(audio->musicPlayer(cue).volume(), 0.0f);
        EXPECT_FALSE(audio->musicPlayer(cue).playing());
    }
    EXPECT_FALSE(audio->chosenCue().has_value());
    EXPECT_FALSE(audio->airPlayer().playing());
    EXPECT_EQ(testing::rms(mix(audio->audioOutput(), 0.1)), 0.0);

    audio->startAmbience();
    EXPECT_TRUE(audio->airPlayer().playing());
    EXPECT_TRUE(audio->waterPlayer().playing());
    mix(audio->audioOutput(), 0.05);
    EXPECT_GT(testing::rms(mix(audio->audioOutput(), 0.2)), 0.05) << "the air is not heard";
}

TEST_F(PellmoorAudioTest, TheFirstMissingFileInLoadingOrderIsReported) {
    const struct {
        std::vector<const char*> removed;
        const char* reported;
    } cases[] = {
        {{"orchard-air"}, "orchard-air"},
        {{"orchard-music"}, "orchard-music"},
        {{"spring-phrase"}, "spring-phrase"},
        {{"winter-phrase"}, "winter-phrase"},
        {{"night-phrase"}, "night-phrase"},
        {{"channel-water"}, "channel-water"},
        {{"dusk-reversal"}, "dusk-reversal"},
        {{"dusk-reversal", "channel-water", "night-phrase"}, "night-phrase"},
        {{"channel-water", "orchard-air"}, "orchard-air"},
    };
    // Writing the whole bundle anew puts back what the previous case removed. The last two cases
    // take away several files and name them out of loading order, so the report has to follow the
    // loader's order and not the list's.
    for (const auto& c : cases) {
        testing::writeToneBundle(bundle());
        for (const char* name : c.removed)
            std::filesystem::remove(bundle() / "Audio" / (std::string(name) + ".ogg"));
        try {
            make();
            ADD_FAILURE() << "built without " << c.reported;
        } catch (const AudioError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("missing audio file Audio/") + c.reported + ".ogg");
        }
    }
}

TEST_F(PellmoorAudioTest, ABrokenFileIsReportedWithItsPath) {
    testing::writeBytes(bundle() / "Audio" / "winter-phrase.ogg", "OggS but not really");
    try {
        make();
        FAIL() << "built with a broken file";
    } catch (const AudioError& e) {
        // rfind with position 0 matches only at the start, which makes this a prefix test; the
        // wording after the colon is left open.
        EXPECT_EQ(std::string(e.what()).rfind("Audio/winter-phrase.ogg: ", 0), 0u) << e.what();
    }
}

TEST_F(PellmoorAudioTest, TheCueFollowsTheHourAndTheSeason) {
    // Day runs from 6:00 to 19:59 and takes its cue from the season, with summer sharing autumn's
    // orchard; outside those hours it is night whatever the season. The cases sit on both sides of
    // the two borders.
    const struct {
        int64_t minute;
        Cue cue;
    } cases[] = {
        {at(autumn, 0), Cue::night},      {at(autumn, 5), Cue::night},
        {at(autumn, 5) + 59, Cue::night}, {at(autumn, 6), Cue::orchard},
        {at(autumn, 19) + 59, Cue::orchard}, {at(autumn, 20), Cue::night},
        {at(autumn, 23) + 59, Cue::night}, {at(winter, 5), Cue::night},
        {at(winter, 6), Cue::winter},     {at(winter, 19), Cue::winter},
        {at(winter, 20), Cue::night},     {at(spring, 6), Cue::spring},
        {at(spring, 19), Cue::spring},    {at(spring, 20), Cue::night},
        {at(summer, 6), Cue::orchard},    {at(summer, 19), Cue::orchard},
        {at(summer, 5), Cue::night},      {World::startMinute, Cue::orchard},
        {at(spring, 13) + 40320 * 3, Cue::spring},  // a later year
    };
    for (const auto& c : cases) {
        // A fresh player has no earlier cue fading out, which would still count as playing and
        // fail the check on the other cues.
        auto audio = make();
        World world;
        world.minute = c.minute;
        frame(*audio, world, 0.05);
        EXPECT_EQ(audio->chosenCue(), c.cue) << "minute " << c.minute;
        EXPECT_TRUE(audio->musicPlayer(c.cue).playing());
        for (Cue other : PellmoorAudio::allCues) {
            if (other != c.cue) {
                EXPECT_FALSE(audio->musicPlayer(other).playing());
            }
        }
    }
}

TEST_F(PellmoorAudioTest, AStalledFrameMovesMusicALittleAndWaterAlmostAllTheWay) {
    auto audio = make();
    audio->startAmbience();
    World world;
    world.position = {7, 1};  // at the pond: the water's target is its ceiling
    frame(*audio, world, 2.0);
    // Music moves 0.2 a second, but a long frame counts as only 0.1 seconds: 0.02 here, not 0.4.
    // Water closes on its target by the factor exp(-6 t) with no such limit, so two seconds leave
    // exp(-12) of the gap.
    EXPECT_FLOAT_EQ(audio->musicPlayer(Cue::orchard).volume(), 0.02f);
    EXPECT_NEAR(audio->waterPlayer().volume(), PellmoorAudio::waterCeiling * (1 - std::exp(-12.0)), 1e-6);
    EXPECT_LT(audio->waterPlayer().volume(), PellmoorAudio::waterCeiling);

    // A short frame moves the water by its share of the way.
    world.position = {40, 40};  // out of hearing: target 0
    const float before = audio->waterPlayer().volume();
    frame(*audio, world, 0.05);
    // With the target at 0, what remains is the old volume times exp(-6 * 0.05); the music gains
    // 0.2 * 0.05 = 0.01.
    EXPECT_NEAR(audio->waterPlayer().volume(), before * std::exp(-0.3), 1e-5);
    EXPECT_FLOAT_EQ(audio->musicPlayer(Cue::orchard).volume(), 0.02f + 0.01f);
}

TEST_F(PellmoorAudioTest, CuesCrossFadeAtTheFadeRateUpToTheirCeilings) {
    auto audio = make();
    World world;
    world.minute = at(autumn, 19) + 50;
    // Ten frames a second: 0.02 a frame.
    for (int i = 1; i <= 30; ++i) {
        frame(*audio, world, 0.1);
        EXPECT_NEAR(audio->musicPlayer(Cue::orchard).volume(), std::min(0.02f * i, PellmoorAudio::musicCeiling), 1e-5)
            << "frame " << i;
    }
    world.minute = at(autumn, 20);  // night falls
    frame(*audio, world, 0.1);
    EXPECT_EQ(audio->chosenCue(), Cue::night);
    EXPECT_NEAR(audio->musicPlayer(Cue::orchard).volume(), 0.46f, 1e-5);
    EXPECT_NEAR(audio->musicPlayer(Cue::night).volume(), 0.02f, 1e-5);
    // With the frame above this makes 23 night steps: the orchard cue is down to 0.48 - 23 * 0.02
    // = 0.02, one step from silence and still playing.
    for (int i = 2; i <= 23; ++i) frame(*audio, world, 0.1);
    EXPECT_NEAR(audio->musicPlayer(Cue::night).volume(), PellmoorAudio::nightCeiling, 1e-5) << "the night ceiling";
    EXPECT_NEAR(audio->musicPlayer(Cue::orchard).volume(), 0.02f, 1e-5);
    EXPECT_TRUE(audio->musicPlayer(Cue::orchard).playing());
    mix(audio->audioOutput(), 0.2);  // the outgoing cue has moved on from its start
    // Twenty-four steps of 0.02 down from the music's ceiling (0.48); float rounding may leave a crumb for one more.
    frame(*audio, world, 0.1);
    EXPECT_LT(audio->musicPlayer(Cue::orchard).volume(), 1e-6f);
    if (audio->musicPlayer(Cue::orchard).volume() > 0.0f) frame(*audio, world, 0.1);
    EXPECT_EQ(audio->musicPlayer(Cue::orchard).volume(), 0.0f);
    EXPECT_FALSE(audio->musicPlayer(Cue::orchard).playing()) << "faded out but still playing";
    EXPECT_EQ(audio->musicPlayer(Cue::orchard).position(), 0.0) << "faded out but not rewound";

    // Morning: the orchard cue starts again from its beginning.
    world.minute = at(autumn, 6) + minutesPerDay;
    frame(*audio, world, 0.1);
    EXPECT_TRUE(audio->musicPlayer(Cue::orchard).playing());
    EXPECT_LT(audio->musicPlayer(Cue::orchard).position(), 0.01);
    EXPECT_NEAR(audio->musicPlayer(Cue::orchard).volume(), 0.02f, 1e-5);
    EXPECT_LT(audio->musicPlayer(Cue::night).volume(), PellmoorAudio::nightCeiling);
}

TEST_F(PellmoorAudioTest, TheReleaseSoundPlaysOnceWhenTheSluiceOpens) {
    const struct {
        const char* what;
        float2 position;
        float volume;
    } cases[] = {
        {"far from water", {30, 30}, PellmoorAudio::quietestRelease},
        {"at the pond", {7, 1}, PellmoorAudio::releaseShare * PellmoorAudio::waterCeiling},
        {"three cells below the gate", {7, 6}, PellmoorAudio::releaseShare * (4.0f / 7) * (4.0f / 7) * PellmoorAudio::waterCeiling},
        {"where the gain is just under the floor", {7, 9.5f}, PellmoorAudio::quietestRelease},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The tones are asked for at 0.4, shorter than the 0.6 seconds mixed below, so a release
        // sound played once has ended by the last check.
        testing::writeToneBundle(bundle(), 0.4);
        auto audio = make();
        World world;
        world.position = c.position;
        for (int i = 0; i < 3; ++i) frame(*audio, world, 0.1);
        EXPECT_FALSE(audio->releasePlayer().playing()) << "played while the sluice was closed";

        world.sluiceOpenedAt = world.minute;
        frame(*audio, world, 0.1);
        EXPECT_TRUE(audio->releasePlayer().playing());
        // The level comes from what the water is heading for, not from its eased volume: at the
        // pond, four frames of 0.1 seconds could bring that to at most 1 - exp(-2.4), about 0.91,
        // of the target, far outside the tolerance.
        EXPECT_NEAR(audio->releasePlayer().volume(), c.volume, 1e-6);

        mix(audio->audioOutput(), 0.1);
        world.minute += 1;
        frame(*audio, world, 0.1);
        EXPECT_GT(audio->releasePlayer().position(), 0.08) << "started over";
        mix(audio->audioOutput(), 0.5);
        for (int i = 0; i < 3; ++i) frame(*audio, world, 0.1);
        EXPECT_FALSE(audio->releasePlayer().playing()) << "played a second time";
    }
}

TEST_F(PellmoorAudioTest, ASluiceAlreadyOpenAtTheFirstUpdateIsReleasedThen) {
    auto audio = make();
    World world;
    // A player that has never updated holds no earlier opening, so one half an hour old counts as
    // new.
    world.sluiceOpenedAt = world.minute - 30;
    frame(*audio, world, 0.1);
    EXPECT_TRUE(audio->releasePlayer().playing());
}

// The game's own sounds, found the way the game finds them, all load and are heard.
TEST(PellmoorAudioBundle, LoadsAndPlaysTheBuiltSounds) {
    const char* build = std::getenv("PELLMOOR_BUILD_DIR");
    ASSERT_NE(build, nullptr) << "run through CTest, which names the build directory";
    ::setenv("PELLMOOR_RESOURCES", build, 1);
    // The resource variable has to be set before resourceBundle() looks it up. The clock is the
    // real one here, so how far the water has come in varies, and the level is checked against a
    // wide band.
    PellmoorAudio audio(AudioOutput::openOffline(), resourceBundle(), uptimeSeconds);
    audio.startAmbience();
    World world;
    world.position = {7, 1};
    audio.update(world);
    mix(audio.audioOutput(), 0.1);
    const double level = testing::rms(mix(audio.audioOutput(), 0.5));
    // the air bed at 0.45 (about -37 dBFS) with the water coming in
    EXPECT_GT(testing::dbfs(level), -45.0);
    EXPECT_LT(testing::dbfs(level), -20.0);
}

// Without a sound card the default output opens all the same, silent: it says once that
// there is none and goes on looking, and closing it ends its thread at once.
TEST(PellmoorAudioDefaultOutput, WithoutADeviceSaysSoOnceAndKeepsLooking) {
    ::testing::internal::CaptureStderr();
    auto output = AudioOutput::openDefault();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (output->state() == OutputWatch::State::looking && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const OutputWatch::State state = output->state();
    const auto closing = std::chrono::steady_clock::now();
    EXPECT_TRUE(output->close(std::chrono::seconds(5)));
    const auto closed = std::chrono::steady_clock::now() - closing;
    // Read after close(), so that the watching thread has ended and can add nothing more, and
    // before the skip, so that stderr is given back on a machine with sound too.
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (state == OutputWatch::State::playing) GTEST_SKIP() << "this machine has a sound output";
    EXPECT_EQ(state, OutputWatch::State::none);
    EXPECT_NE(said.find("Pellmoor audio unavailable: no sound output device\n"), std::string::npos) << said;
    EXPECT_EQ(said.find("Pellmoor audio unavailable"), said.rfind("Pellmoor audio unavailable")) << said;
    // The watch tries for an output every two seconds, so closing in under one shows that it does
    // not sit out the pause.
    EXPECT_LT(closed, std::chrono::seconds(1));
}

}  // namespace
}  // namespace pellmoor
