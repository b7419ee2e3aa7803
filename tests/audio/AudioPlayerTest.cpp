/*
 * Plays short generated tones through an output opened offline and checks the samples that come
 * back. Each player is loaded from a temporary bundle, and sound moves on as the tests call mix()
 * for a number of seconds, so positions can be compared with the time mixed. Loading failures are
 * judged by the text of the AudioError, playback by playing(), position() and the loudness of the
 * mix. The output is opened before a player is loaded, and the players, being locals of the test
 * bodies, are gone before the output and the bundle are.
 */
#include "audio/AudioPlayer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "audio/SoundFiles.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace pellmoor {
namespace {

using testing::mix;

class AudioPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        output = AudioOutput::openOffline();
        std::filesystem::create_directories(bundle.path() / "Audio");
    }
    // Writes the tone at the path where load() looks for that name, then loads it. A second call
    // with the same name in one test would overwrite the first player's file.
    AudioPlayer tone(std::string_view name, double seconds, bool loop) {
        testing::writeTone(bundle.path() / "Audio" / (std::string(name) + ".ogg"), seconds);
        return AudioPlayer::load(bundle.path(), name, loop);
    }

    // Declared before the output so that it is destroyed after it: the sound files stay in place
    // until the output has closed.
    TempDir bundle;
    std::unique_ptr<AudioOutput> output;
};

TEST_F(AudioPlayerTest, MissingFileIsNamedByItsBundlePath) {
    try {
        AudioPlayer::load(bundle.path(), "orchard-air", true);
        // FAIL returns from the test, so a load that wrongly succeeds is reported instead of
        // slipping past the catch block.
        FAIL() << "loading a missing file succeeded";
    } catch (const AudioError& e) {
        EXPECT_STREQ(e.what(), "missing audio file Audio/orchard-air.ogg");
    }
}

// What stands at a sound file's place but is no file is named for what it is, not "missing",
// and a pipe is never opened: reading one would hold the game's sound until someone writes.
TEST_F(AudioPlayerTest, SomethingOtherThanAFileIsNamedForWhatItIs) {
    const auto audio = bundle.path() / "Audio";
    const auto at = [&](const char* name) { return audio / (std::string(name) + ".ogg"); };
    ASSERT_EQ(::mkfifo(at("orchard-air").c_str(), 0600), 0);
    std::filesystem::create_directory(at("spring-phrase"));
    // A link to itself never leads to a file, so the system gives up following it, and the message
    // carries the system's own words for that.
    std::filesystem::create_symlink(at("winter-phrase"), at("winter-phrase"));
    std::filesystem::create_symlink(audio / "nowhere.ogg", at("night-phrase"));
    const struct {
        const char* name;
        const char* says;
    } cases[] = {
        {"orchard-air", "Audio/orchard-air.ogg: not a sound file but a pipe"},
        {"spring-phrase", "Audio/spring-phrase.ogg: not a sound file but a folder"},
        {"winter-phrase", "Audio/winter-phrase.ogg: Too many levels of symbolic links"},
        // A link to nothing is as good as no file.
        {"night-phrase", "missing audio file Audio/night-phrase.ogg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            AudioPlayer::load(bundle.path(), c.name, true);
            FAIL() << "loaded";
        } catch (const AudioError& e) {
            EXPECT_STREQ(e.what(), c.says);
        }
    }
}

TEST_F(AudioPlayerTest, BrokenFilesFailWithThePathAndTheDecodersReason) {
    // The whole and the slow file lie outside Audio because they only supply bytes: each case is
    // written to the same night-phrase.ogg, replacing the one before.
    testing::writeTone(bundle.path() / "whole.ogg", 0.5);
    const std::string whole = readFile(bundle.path() / "whole.ogg");
    testing::writeTone(bundle.path() / "slow.ogg", 0.5, 440.0, 0.5f, 22050);
    const struct {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", ""},
        {"text", "this is not a sound file, only some words in a file named .ogg\n", ""},
        {"cut after the headers", whole.substr(0, 200), ""},
        {"another rate", readFile(bundle.path() / "slow.ogg"), "22050 Hz, only 44100 Hz is played"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::writeBytes(bundle.path() / "Audio" / "night-phrase.ogg", c.bytes);
        try {
            AudioPlayer::load(bundle.path(), "night-phrase", true);
            FAIL() << "a broken file loaded";
        } catch (const AudioError& e) {
            const std::string message = e.what();
            const std::string prefix = "Audio/night-phrase.ogg: ";
            EXPECT_EQ(message.substr(0, prefix.size()), prefix) << message;
            // A message made of the prefix alone would pass the check above, so its length must
            // show that a reason follows.
            EXPECT_GT(message.size(), prefix.size()) << "no reason given";
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
    }
}

TEST_F(AudioPlayerTest, PlayingMakesSoundAndVolumeScalesIt) {
    AudioPlayer player = tone("orchard-air", 1.0, true);
    EXPECT_FALSE(player.playing());
    // Silence is compared with exactly zero: a player that has not started must add nothing at all
    // to the mix.
    EXPECT_EQ(testing::rms(mix(*output, 0.1)), 0.0) << "sound before play";
    player.play();
    EXPECT_TRUE(player.playing());
    mix(*output, 0.05);  // let the start settle
    const double loud = testing::rms(mix(*output, 0.2));
    EXPECT_GT(loud, 0.05);
    player.setVolume(0.25f);
    mix(*output, 0.05);
    const double soft = testing::rms(mix(*output, 0.2));
    // Going to a quarter of the volume divides the loudness by 1 / 0.25 = 4. No volume was set
    // before, so this also holds the starting volume to 1, and a constant gain in the mixer
    // cancels out of the ratio.
    EXPECT_NEAR(loud / soft, 4.0, 0.15);
}

TEST_F(AudioPlayerTest, VolumeIsClampedToZeroThroughOne) {
    AudioPlayer player = tone("orchard-air", 0.2, true);
    const struct {
        float set, read;
    } cases[] = {{0.3f, 0.3f}, {1.7f, 1.0f}, {-0.2f, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        player.setVolume(c.set);
        EXPECT_EQ(player.volume(), c.read) << "set " << c.set;
    }
}

TEST_F(AudioPlayerTest, LoopingPlaysOnAndOnceEnds) {
    AudioPlayer looping = tone("channel-water", 0.2, true);
    AudioPlayer once = tone("dusk-reversal", 0.2, false);
    looping.play();
    once.play();
    // Half a second is two and a half lengths of the 0.2 s tones, so the loop has passed its join
    // twice and the other has run out.
    mix(*output, 0.5);
    EXPECT_TRUE(looping.playing());
    EXPECT_FALSE(once.playing());
    looping.stop();
    EXPECT_EQ(testing::rms(mix(*output, 0.1)), 0.0) << "a finished or stopped player sounds";
}

TEST_F(AudioPlayerTest, PlayDoesNotRestartAPlayingSound) {
    AudioPlayer player = tone("winter-phrase", 2.0, true);
    player.play();
    mix(*output, 0.5);
    player.play();
    // A restart would put the position back near 0 here. The tone lasts 2 s, so neither reading
    // comes near the loop's join.
    EXPECT_NEAR(player.position(), 0.5, 0.03);
    mix(*output, 0.25);
    EXPECT_NEAR(player.position(), 0.75, 0.03);
}

TEST_F(AudioPlayerTest, StopHoldsThePlaceAndRewindReturnsToTheStart) {
    AudioPlayer player = tone("spring-phrase", 2.0, true);
    player.play();
    mix(*output, 0.5);
    player.stop();
    EXPECT_FALSE(player.playing());
    mix(*output, 0.3);
    // The output ran for another 0.3 s, so a player that kept counting while stopped would read
    // about 0.8.
    EXPECT_NEAR(player.position(), 0.5, 0.03) << "a stopped player moved on";

    player.play();  // goes on from where it stood
    mix(*output, 0.2);
    EXPECT_NEAR(player.position(), 0.7, 0.03);

    player.rewind();  // while playing: back to the start, still playing
    EXPECT_TRUE(player.playing());
    EXPECT_LT(player.position(), 0.01);
    mix(*output, 0.3);
    EXPECT_NEAR(player.position(), 0.3, 0.03);

    player.stop();
    player.rewind();  // while stopped: at the start, still silent
    EXPECT_FALSE(player.playing());
    EXPECT_EQ(player.position(), 0.0);
    EXPECT_EQ(testing::rms(mix(*output, 0.1)), 0.0);
}

TEST_F(AudioPlayerTest, AFinishedOneShotPlaysAgainFromTheStart) {
    AudioPlayer once = tone("dusk-reversal", 0.2, false);
    once.play();
    mix(*output, 0.4);
    ASSERT_FALSE(once.playing());
    once.rewind();
    once.play();
    EXPECT_TRUE(once.playing());
    EXPECT_GT(testing::rms(mix(*output, 0.1)), 0.05);
}

// A loop longer than the players' queue, heard through several joins and refills, is the file
// itself over and over: no frame dropped, repeated or left as a gap at a join.
TEST_F(AudioPlayerTest, AStreamedLoopIsTheFileOverAndOverWithoutAGap) {
    // A tone that ends mid-cycle: a slip at the join shows as a jump against the file.
    const auto file = bundle.path() / "Audio" / "orchard-music.ogg";
    // 0.37 s at 523 Hz is about 193.5 cycles, so the end does not meet the start in phase. The
    // loop is some 16,300 frames long, and the 2.5 s heard below cross its join six times.
    testing::writeTone(file, 0.37, 523.0, 0.4f);
    const auto decoded = testing::decodeFile(file);
    const size_t loopFrames = decoded.samples.size() / 2;
    AudioPlayer player = AudioPlayer::load(bundle.path(), "orchard-music", true);
    player.play();
    const std::vector<float> heard = mix(*output, 2.5);
    ASSERT_TRUE(player.playing());

    // The mixer scales the source by a constant; find it away from the start's gain ramp.
    double along = 0, power = 0;
    // The first 4410 frames, 0.1 s, are left out as the start's ramp, and the scale is fitted over
    // the next 0.1 s.
    const size_t from = 4410;
    for (size_t i = from; i < from + 4410; ++i) {
        const double x = decoded.samples[(i % loopFrames) * 2];
        along += x * heard[i * 2];
        power += x * x;
    }
    // The least-squares fit of the file to what was heard: the sum of products divided by the
    // file's own power.
    const double scale = along / power;
    // Without this, silence would pass: its scale would be about 0, and zero times the file
    // matches it perfectly.
    ASSERT_GT(scale, 0.3);
    double worst = 0;
    // The expected frame is counted from the start of play and never realigned, so one dropped or
    // repeated frame shifts everything after it. At 523 Hz that is about 0.075 radian of phase.
    for (size_t i = from; i < heard.size() / 2; ++i)
        worst = std::max(worst, std::abs(heard[i * 2] - scale * decoded.samples[(i % loopFrames) * 2]));
    EXPECT_LT(worst, 2e-3) << "the loop slipped against its file";
}

// A file cut short under a playing player: that player falls silent with one line on standard
// error; the other players and the output go on.
TEST_F(AudioPlayerTest, AFileThatBreaksWhilePlayingSilencesOnlyItsPlayer) {
    AudioPlayer air = tone("orchard-air", 0.5, true);
    AudioPlayer music = tone("night-phrase", 4.0, true);
    const auto file = bundle.path() / "Audio" / "night-phrase.ogg";
    air.play();
    music.play();
    // The other player goes on at volume 0, so that any sound left in the mix must come from the
    // broken one.
    air.setVolume(0.0f);
    // Gets the music under way before its file is cut, so that the failure comes in the middle of
    // playing and not at the load.
    mix(*output, 0.1);
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 3);
    ::testing::internal::CaptureStderr();
    // The file keeps a third of its bytes, and 3 s of a 4 s tone runs well past what is left.
    mix(*output, 3.0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(music.playing());
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.rfind("Pellmoor audio: Audio/night-phrase.ogg: ", 0), 0u) << said;
    EXPECT_EQ(testing::rms(mix(*output, 0.2)), 0.0) << "the broken player still sounds";

    air.setVolume(1.0f);
    mix(*output, 0.05);
    EXPECT_TRUE(air.playing());
    EXPECT_GT(testing::rms(mix(*output, 0.2)), 0.05) << "the other player fell silent too";
    // Being broken lasts: neither play() nor rewind() brings the player back.
    music.play();
    music.rewind();
    EXPECT_FALSE(music.playing()) << "a broken player started again";
}

// Linux lists each thread of the process as an entry in /proc/self/task; a default-made
// directory_iterator is the end of the listing.
size_t threadCount() {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                             std::filesystem::directory_iterator()));
}

// Closing the output while its players stream stops the decoder thread and waits for it.
TEST(AudioOutputThread, EndsWithTheOutputWhilePlayersStream) {
    // Made without the fixture, whose output would already be open and its thread part of the
    // first count.
    TempDir bundle;
    std::filesystem::create_directories(bundle.path() / "Audio");
    testing::writeTone(bundle.path() / "Audio" / "channel-water.ogg", 2.0);
    const size_t before = threadCount();
    {
        auto output = AudioOutput::openOffline();
        EXPECT_GT(threadCount(), before);
        AudioPlayer water = AudioPlayer::load(bundle.path(), "channel-water", true);
        water.play();
        mix(*output, 0.3);
        EXPECT_TRUE(water.playing());
    }
    // Counted straight after the scope closes, so a thread that was only told to stop, without
    // being waited for, could still show up here.
    EXPECT_EQ(threadCount(), before);
}

}  // namespace
}  // namespace pellmoor
