// The sound files this build synthesized, measured as the game will decode them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/SoundFiles.h"
#include "audiogen/Synth.h"

namespace pellmoor {
namespace {

using testing::dbfs;

std::filesystem::path audioDir() {
    const char* build = std::getenv("PELLMOOR_BUILD_DIR");
    return std::filesystem::path(build ? build : ".") / "Pellmoor_Pellmoor.bundle" / "Audio";
}

struct Expected {
    const char* name;
    double shortest, longest;  // seconds
    double quietestRms, loudestRms;  // dBFS
};

// Music sits around -21 dBFS; the air and water beds lie under it.
const Expected expected[] = {
    {"orchard-air", 20, 30, -40, -25},   {"orchard-music", 30, 45, -24, -18},
    {"spring-phrase", 15, 45, -24, -18}, {"winter-phrase", 15, 45, -24, -18},
    {"night-phrase", 15, 45, -24, -18},  {"channel-water", 8, 15, -40, -24},
    {"dusk-reversal", 2, 4, -30, -10},
};

// Rough brightness: the RMS frequency of the signal, from the power of its slope.
double brightness(const std::vector<float>& x) {
    double slope = 0, level = 0;
    for (size_t i = 2; i < x.size(); ++i) {
        const double d = x[i] - x[i - 2];  // same channel, one frame apart
        slope += d * d;
        level += static_cast<double>(x[i]) * x[i];
    }
    return std::sqrt(slope / level) * 44100.0 / (2.0 * M_PI);
}

// The roughness of a 64-frame window around frame `centre` of the sound played in a loop: the
// RMS of the second difference, which a click at a bad seam makes stand out.
double roughness(const std::vector<float>& x, long frames, long centre) {
    const auto at = [&](long i, int c) { return x[static_cast<size_t>(((i % frames + frames) % frames) * 2 + c)]; };
    double sum = 0;
    for (long i = centre - 32; i < centre + 32; ++i)
        for (int c = 0; c < 2; ++c) {
            const double e = at(i + 1, c) - 2.0 * at(i, c) + at(i - 1, c);
            sum += e * e;
        }
    return std::sqrt(sum / 128.0);
}

TEST(SoundFiles, AreStereoVorbisAtTheRightLengthAndLevel) {
    uintmax_t bytes = 0;
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        const auto file = audioDir() / (std::string(e.name) + ".ogg");
        ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file;
        bytes += std::filesystem::file_size(file);
        const auto sound = testing::decodeFile(file);
        EXPECT_EQ(sound.info.format, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
        EXPECT_EQ(sound.info.samplerate, 44100);
        EXPECT_EQ(sound.info.channels, 2);
        const double seconds = static_cast<double>(sound.samples.size()) / 2 / 44100;
        EXPECT_GE(seconds, e.shortest);
        EXPECT_LE(seconds, e.longest);
        const double level = dbfs(testing::rms(sound.samples));
        EXPECT_GE(level, e.quietestRms);
        EXPECT_LE(level, e.loudestRms);
        EXPECT_LE(dbfs(testing::peak(sound.samples)), -1.0) << "too close to clipping";
        const auto& a = audiogen::asset(e.name);
        EXPECT_EQ(static_cast<long>(sound.samples.size() / 2), static_cast<long>(audiogen::frameCount(a)))
            << "the decoded length differs from the rendered one";
    }
    EXPECT_LT(bytes, 3u * 1024 * 1024);
}

TEST(SoundFiles, LoopsJoinWithoutAClick) {
    for (const auto& a : audiogen::assets) {
        if (!a.loops) continue;
        SCOPED_TRACE(std::string(a.name));
        const auto sound = testing::decodeFile(audioDir() / (std::string(a.name) + ".ogg"));
        const long frames = static_cast<long>(sound.samples.size() / 2);
        double roughest = 0;
        for (long centre = 64; centre + 64 < frames; centre += 64)
            roughest = std::max(roughest, roughness(sound.samples, frames, centre));
        EXPECT_LE(roughness(sound.samples, frames, 0), roughest)
            << "the seam is the roughest place in the loop";
    }
}

TEST(SoundFiles, TheReleaseSwellsOutOfSilenceAndEndsInIt) {
    const auto sound = testing::decodeFile(audioDir() / "dusk-reversal.ogg");
    const auto& x = sound.samples;
    const size_t second = 2 * 44100;
    const std::vector<float> opening(x.begin(), x.begin() + 2 * 441);  // 10 ms
    const std::vector<float> early(x.begin(), x.begin() + second / 2);
    const std::vector<float> swell(x.begin() + 3 * second / 2, x.begin() + 2 * second);
    const std::vector<float> closing(x.end() - 2 * 441, x.end());
    const double top = dbfs(testing::peak(x));
    EXPECT_LT(dbfs(testing::peak(opening)), top - 45.0);
    EXPECT_LT(dbfs(testing::peak(closing)), top - 45.0);
    EXPECT_GT(dbfs(testing::rms(swell)) - dbfs(testing::rms(early)), 12.0) << "no swell";
}

TEST(SoundFiles, SpringIsBrighterThanTheOrchardAndWinterIsSparser) {
    const auto orchard = testing::decodeFile(audioDir() / "orchard-music.ogg").samples;
    const auto springs = testing::decodeFile(audioDir() / "spring-phrase.ogg").samples;
    EXPECT_GT(brightness(springs), 1.5 * brightness(orchard));
    // Sparse: much of winter's time is quiet, between bells.
    const auto winter = testing::decodeFile(audioDir() / "winter-phrase.ogg").samples;
    const auto quietShare = [](const std::vector<float>& x) {
        const double overall = testing::rms(x);
        size_t quiet = 0, windows = 0;
        for (size_t i = 0; i + 8820 <= x.size(); i += 8820, ++windows)
            if (testing::rms(std::span(x).subspan(i, 8820)) < 0.5 * overall) ++quiet;
        return static_cast<double>(quiet) / static_cast<double>(windows);
    };
    EXPECT_GT(quietShare(winter), quietShare(orchard));
}

// Rendering more periods than the file holds: every period after the first is the same as
// the one before, so the stored period repeats into exactly the sound of a longer piece.
TEST(SoundSynthesis, EveryLoopIsOnePeriodOfASteadyPerformance) {
    for (const auto& a : audiogen::assets) {
        if (!a.loops) continue;
        SCOPED_TRACE(std::string(a.name));
        const size_t period = audiogen::frameCount(a) * 2;
        const auto stream = audiogen::perform(a, 3);
        ASSERT_EQ(stream.size(), 3 * period);
        double worst = 0, level = 0;
        for (size_t i = 0; i < period; ++i) {
            worst = std::max(worst, static_cast<double>(std::fabs(stream[period + i] - stream[2 * period + i])));
            level = std::max(level, static_cast<double>(std::fabs(stream[period + i])));
        }
        EXPECT_GT(level, 0.0);
        EXPECT_LE(worst, 1e-5 * level);
    }
}

}  // namespace
}  // namespace pellmoor
