/*
 * Checks PellmoorAudio::waterGain against a table of positions and minutes since the sluice
 * opened. Each row builds its own World, and the expected gain is either the ceiling, zero, or
 * heard() applied to a distance worked out by hand.
 */
#include <gtest/gtest.h>

#include <optional>

#include "audio/PellmoorAudio.h"

namespace pellmoor {
namespace {

// The gain heard at distance d from the nearest water.
float heard(float d) {
    const float g = 1.0f - d / PellmoorAudio::hearingDistance;
    // The sign is tested before squaring, since beyond hearingDistance g is negative and its
    // square would grow again. At half that distance the result is a quarter of the ceiling.
    return g > 0 ? g * g * PellmoorAudio::waterCeiling : 0.0f;
}

TEST(WaterGain, FollowsTheNearestWaterAsTheSluiceRunsAndTheLakeFills) {
    // The front is at y = 3 plus the minutes, up to 13. The distance 4.1231055 is the root of 17,
    // from (11, 15) to the inlet at (7, 14). At 45 minutes, (7, 17) is 4 from the channel's end at
    // (7, 13).
    const struct {
        const char* what;
        float2 position;
        std::optional<int64_t> flowing;  // minutes since the sluice opened
        float expected;
    } cases[] = {
        {"at the pond", {7, 1}, std::nullopt, PellmoorAudio::waterCeiling},
        {"half way to the pond's edge of hearing", {7, 4.5f}, std::nullopt, heard(3.5f)},
        {"exactly out of hearing", {7, 8}, std::nullopt, 0.0f},
        {"out of hearing, sideways", {0, 1}, std::nullopt, 0.0f},
        {"far away", {40, 40}, std::nullopt, 0.0f},
        {"closed sluice: the channel is dry", {7, 6}, std::nullopt, heard(5)},
        {"just opened: the channel reaches y = 3", {7, 3}, 0, PellmoorAudio::waterCeiling},
        {"just opened: below the front", {7, 6}, 0, heard(3)},
        {"beside the front", {9, 3}, 0, heard(2)},
        {"above the pond, the channel starts at y = 1", {7, -2}, 0, heard(3)},
        {"after 9 minutes the front is at y = 12", {7, 13}, 9, heard(1)},
        {"after 10 minutes it reaches y = 13", {7, 13}, 10, PellmoorAudio::waterCeiling},
        {"and stops there", {7, 16}, 100, heard(3)},
        {"beside the channel", {10, 8}, 10, heard(3)},
        {"the inlet is silent before 11 minutes", {7, 16}, 10, heard(3)},
        {"the inlet sounds from 11 minutes", {7, 16}, 11, heard(2)},
        {"at 44 minutes the inlet, not the lake centre", {11, 15}, 44, heard(4.1231055f)},
        {"after 44 minutes the lake centre", {11, 15}, 45, PellmoorAudio::waterCeiling},
        {"the lake centre replaces the inlet", {7, 17}, 45, heard(4)},
        {"the lake centre out of hearing", {18, 15}, 45, 0.0f},
    };
    for (const auto& c : cases) {
        World world;
        world.minute = 9000;
        world.position = c.position;
        if (c.flowing) world.sluiceOpenedAt = world.minute - *c.flowing;
        EXPECT_NEAR(PellmoorAudio::waterGain(world), c.expected, 1e-6f) << c.what;
    }
}

}  // namespace
}  // namespace pellmoor
