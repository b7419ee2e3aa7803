/*
 * Checks the playback clock and the status line of an art preview. Tables of cases set the public
 * fields of a fresh ArtPreview, run update or status on it and compare the outcome. Time that does
 * not fill a whole frame is carried in elapsed, so the effect of a tick depends on the ticks
 * before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "preview/Preview.h"

namespace pellmoor {
namespace {

constexpr double period = ArtPreview::framePeriod;

TEST(ArtPreview, StartsAsAMatureGrowthStudyInDaylight) {
    const ArtPreview preview;
    // An empty scaleStudy is what makes the preview a growth study.
    EXPECT_FALSE(preview.scaleStudy.has_value());
    EXPECT_EQ(preview.stage, GrowthStage::mature);
    EXPECT_EQ(preview.lighting, PreviewLighting::daylight);
    EXPECT_EQ(preview.frame, 0);
    EXPECT_TRUE(preview.playing);
    EXPECT_EQ(preview.elapsed, 0);
}

TEST(ArtPreview, UpdateStepsTwelveFramesASecondAndWraps) {
    struct Case {
        const char* name;
        int64_t frame;
        double elapsed;
        bool playing;
        std::vector<double> ticks;
        int64_t expectedFrame;
        double expectedElapsed;
    };
    // A period is a twelfth of a second, about 0.0833. Two ticks of 0.05 make 0.1, which is one
    // frame with about 0.0167 left over. From frame 40, one second adds 12 to give 52, and taking
    // off the loop of 48 leaves 4.
    const Case cases[] = {
        {"half a second", 0, 0, true, {0.5}, 6, 0},
        {"two short ticks", 0, 0, true, {0.05, 0.05}, 1, 0.1 - period},
        {"one second", 0, 0, true, {1.0}, 12, 0},
        {"wraps past the loop end", 40, 0, true, {1.0}, 4, 0},
        {"last frame to first", 47, 0.05, true, {0.05}, 0, 0.1 - period},
        {"paused keeps frame and elapsed", 47, 0.03, false, {1.0, 0.5}, 47, 0.03},
        {"no time", 5, 0.04, true, {0.0}, 5, 0.04},
        {"a step back moves nothing", 5, 0.04, true, {-0.5, -1e9}, 5, 0.04},
        {"garbage readings move nothing", 5, 0.04, true,
         {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()},
         5, 0.04},
        {"frames go on after garbage", 0, 0, true, {std::nan(""), 0.5}, 6, 0},
    };
    for (const Case& c : cases) {
        ArtPreview preview;
        preview.frame = c.frame;
        preview.elapsed = c.elapsed;
        preview.playing = c.playing;
        for (double seconds : c.ticks) preview.update(seconds);
        EXPECT_EQ(preview.frame, c.expectedFrame) << c.name;
        // A twelfth has no exact binary form, so the leftover is compared within a tolerance while
        // the frame must be exact: rounding may not turn six frames into five.
        EXPECT_NEAR(preview.elapsed, c.expectedElapsed, 1e-9) << c.name;
        EXPECT_EQ(preview.playing, c.playing) << c.name;
    }
}

TEST(ArtPreview, FrameAndElapsedStayInRangeOverUnevenTicks) {
    ArtPreview preview;
    // Uneven frame times, as a busy machine delivers them, over about a minute.
    const double ticks[] = {0.016, 0.017, 0.034, 0.0001, 0.25, 0.0833, 1.3};
    // The ticks run from far below one period to 1.3 seconds, about fifteen frames at once, so
    // both the carrying and the stepping of several frames are exercised.
    for (int i = 0; i < 400; ++i) {
        preview.update(ticks[i % std::size(ticks)]);
        ASSERT_GE(preview.frame, 0);
        ASSERT_LT(preview.frame, ArtPreview::loopLength);
        ASSERT_GE(preview.elapsed, 0);
        ASSERT_LT(preview.elapsed, period);
    }
}

TEST(ArtPreview, StatusNamesStageLightingFrameAndPlayback) {
    struct Case {
        GrowthStage stage;
        PreviewLighting lighting;
        int64_t frame;
        bool playing;
        std::string_view expected;
    };
    // Frames count from 0 in the field but from 1 in the text, so frame 47 reads 48/48.
    const Case cases[] = {
        {GrowthStage::mature, PreviewLighting::daylight, 0, true,
         "Growth study  ·  Mature / adult  ·  Daylight  ·  Frame 1/48  ·  Playing"},
        {GrowthStage::young, PreviewLighting::dusk, 47, false,
         "Growth study  ·  Seedling / leveret  ·  Dusk  ·  Frame 48/48  ·  Paused"},
        {GrowthStage::juvenile, PreviewLighting::snow, 9, true,
         "Growth study  ·  Sapling / juvenile  ·  Snow  ·  Frame 10/48  ·  Playing"},
    };
    for (const Case& c : cases) {
        ArtPreview preview;
        preview.stage = c.stage;
        preview.lighting = c.lighting;
        preview.frame = c.frame;
        preview.playing = c.playing;
        EXPECT_EQ(preview.status(), c.expected);
    }
}

}  // namespace
}  // namespace pellmoor
