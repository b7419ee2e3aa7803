/*
 * Checks how the figure of the scale study walks: its speed, its limits, the trunk it cannot
 * enter, and the facing and stride that go with its steps. Each test places a ScalePreview, calls
 * move with a direction and a time in seconds, and reads the player, facing and stride back.
 * Results carry over from one move to the next, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "preview/Preview.h"

namespace pellmoor {
namespace {

ScalePreview at(float2 player, int64_t facing = 1, float stride = 0) {
    ScalePreview preview;
    preview.player = player;
    preview.facing = facing;
    preview.stride = stride;
    return preview;
}

TEST(ScalePreview, TrunkIsAnOpenEllipseAroundThePine) {
    struct Case {
        float2 point;
        bool inside;
    };
    // The ellipse is centred on (180, 126) and reaches 6 pixels across and 4 down. Points on the
    // edge are outside, so x 185.9 hits and 186 does not. For (184, 128) the sum is (4/6)² +
    // (2/4)² = 0.69, below 1, so it is inside.
    const Case cases[] = {
        {ScalePreview::pine, true},  {{185.9f, 126}, true}, {{186, 126}, false},
        {{174, 126}, false},         {{180, 129.9f}, true}, {{180, 130}, false},
        {{180, 122}, false},         {{184, 128}, true},    {{133, 133}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScalePreview::hitsTrunk(c.point), c.inside) << c.point.x << ", " << c.point.y;
    }
}

TEST(ScalePreview, NoDirectionStandsStill) {
    // Nothing held, and W with S held together, both sum to no direction.
    ScalePreview preview = at({150, 120}, -1, 2.5f);
    preview.move({0, 0}, 0.05f);
    EXPECT_EQ(preview.player, (float2{150, 120}));
    EXPECT_EQ(preview.facing, -1);
    EXPECT_EQ(preview.stride, 0);
}

TEST(ScalePreview, WalksAtItsSpeedWithTheVerticalScaled) {
    struct Case {
        float2 direction;
        float seconds;
        float2 expected;
    };
    // Only the direction's angle counts, not its length: (-2, 0) covers the same 2.8 pixels in
    // 0.05 seconds as a unit step. Vertical travel is scaled by 0.65, so (3, 4) gives 0.6 * 2.8 =
    // 1.68 across and 0.8 * 2.8 * 0.65 = 1.456 down.
    const Case cases[] = {
        {{1, 0}, 0.05f, {152.8f, 120}},
        {{-2, 0}, 0.05f, {147.2f, 120}},
        {{0, 1}, 0.05f, {150, 121.82f}},
        {{0, -1}, 0.5f, {150, 101.8f}},
        {{3, 4}, 0.05f, {151.68f, 121.456f}},
    };
    for (const Case& c : cases) {
        ScalePreview preview = at({150, 120});
        preview.move(c.direction, c.seconds);
        EXPECT_NEAR(preview.player.x, c.expected.x, 1e-4) << c.direction.x << "," << c.direction.y;
        EXPECT_NEAR(preview.player.y, c.expected.y, 1e-4) << c.direction.x << "," << c.direction.y;
    }
}

TEST(ScalePreview, StopsAtTheTrunkWhenWalkingStraightIntoIt) {
    ScalePreview preview = at({160, 126});
    // Two seconds of walking is far more than the 14 pixels to the edge, so the last moves are all
    // refused, which leaves the stride at zero.
    for (int i = 0; i < 120; ++i) {
        preview.move({1, 0}, 1.0f / 60);
        ASSERT_FALSE(ScalePreview::hitsTrunk(preview.player));
    }
    EXPECT_EQ(preview.player.y, 126);
    EXPECT_LE(preview.player.x, 174);
    // The refused step is less than one step short of the ellipse.
    EXPECT_GT(preview.player.x, 174 - ScalePreview::walkSpeed / 60);
    EXPECT_EQ(preview.stride, 0);
    EXPECT_EQ(preview.facing, 1);
}

TEST(ScalePreview, DiagonalIntoTheTrunkSlidesAlongTheFreeAxis) {
    // At the ellipse's left edge: the x step would enter it, the y step does not.
    ScalePreview preview = at({174, 126}, -1);
    preview.move({1, 1}, 1.0f / 60);
    EXPECT_EQ(preview.player.x, 174);
    EXPECT_GT(preview.player.y, 126);
    // Facing follows the movement that took place, and the refused x step does not turn the
    // figure.
    EXPECT_EQ(preview.facing, -1);
    EXPECT_GT(preview.stride, 0);

    // Above the trunk walking down-right: y is refused, x goes on.
    preview = at({178, 121.9f});
    preview.move({1, 1}, 1.0f / 60);
    EXPECT_GT(preview.player.x, 178);
    EXPECT_EQ(preview.player.y, 121.9f);
    EXPECT_FALSE(ScalePreview::hitsTrunk(preview.player));
}

TEST(ScalePreview, StaysInsideTheWalkingArea) {
    struct Case {
        float2 start;
        float2 direction;
        float2 expected;
        bool moved;
    };
    constexpr float left = ScalePreview::minX, right = ScalePreview::maxX;
    constexpr float top = ScalePreview::minY, bottom = ScalePreview::maxY;
    // A step past a limit is cut to end on the limit, unlike a step into the trunk, which is
    // refused: from one pixel short of the right side, half a second would cover 28 pixels but
    // moves only one.
    const Case cases[] = {
        {{right, bottom}, {1, 1}, {right, bottom}, false},
        {{left, top}, {-1, -1}, {left, top}, false},
        {{left, 120}, {-1, 0}, {left, 120}, false},
        {{right - 1, 100}, {1, 0}, {right, 100}, true},
        {{200, top + 1}, {0, -1}, {200, top}, true},
        {{100, bottom}, {1, 1}, {100 + ScalePreview::walkSpeed * 0.5f / std::sqrt(2.0f), bottom}, true},
    };
    for (const Case& c : cases) {
        ScalePreview preview = at(c.start, 1, 1.5f);
        preview.move(c.direction, 0.5f);
        EXPECT_NEAR(preview.player.x, c.expected.x, 1e-4) << c.start.x << "," << c.start.y;
        EXPECT_NEAR(preview.player.y, c.expected.y, 1e-4) << c.start.x << "," << c.start.y;
        // The stride drops to zero only when neither axis could move, and a slide along one side
        // still counts as walking.
        EXPECT_EQ(preview.stride == 0, !c.moved) << c.start.x << "," << c.start.y;
    }
}

TEST(ScalePreview, FacingFollowsHorizontalMovementOnly) {
    ScalePreview preview = at({150, 110});
    preview.move({-1, 0}, 1.0f / 60);
    EXPECT_EQ(preview.facing, -1);
    preview.move({0, -1}, 1.0f / 60);
    EXPECT_EQ(preview.facing, -1);
    preview.move({0, 1}, 1.0f / 60);
    EXPECT_EQ(preview.facing, -1);
    // A diagonal step has a horizontal part, so it turns the figure.
    preview.move({1, -1}, 1.0f / 60);
    EXPECT_EQ(preview.facing, 1);
    preview.move({0, 0}, 1.0f / 60);
    EXPECT_EQ(preview.facing, 1);
}

TEST(ScalePreview, StrideAdvancesOneUnitPerThreePixelsAndWraps) {
    ScalePreview preview = at({150, 110}, 1, 3.9f);
    preview.move({1, 0}, 1.0f / 60);  // 0.9333 pixels
    constexpr float perPixel = 1 / ScalePreview::pixelsPerStride, cycle = ScalePreview::strideCycle;
    const float across = ScalePreview::walkSpeed / 60;
    // This step carries the stride past the end of its cycle, and the excess is kept rather than
    // dropped to zero.
    EXPECT_NEAR(preview.stride, 3.9f + across * perPixel - cycle, 1e-5);
    preview.move({0, 1}, 0.05f);  // 1.82 pixels down
    // The stride counts pixels after the vertical scaling, 1.82 here and not 2.8.
    EXPECT_NEAR(preview.stride, 3.9f + across * perPixel - cycle + 1.82f * perPixel, 1e-5);
}

TEST(ScalePreview, WalkingRightFromTheStartPassesBesideThePine) {
    ScalePreview preview;
    // Sixty steps make one second, about 56 pixels of walking.
    for (int i = 0; i < 60; ++i) preview.move({1, 0}, 1.0f / 60);
    EXPECT_GT(preview.player.x, 133);
    EXPECT_FALSE(ScalePreview::hitsTrunk(preview.player));
    EXPECT_EQ(preview.facing, 1);
    preview.move({-1, 0}, 1.0f / 60);
    EXPECT_EQ(preview.facing, -1);
    preview.move({0, 0}, 1.0f / 60);
    EXPECT_EQ(preview.facing, -1);
    EXPECT_EQ(preview.stride, 0);
}

}  // namespace
}  // namespace pellmoor
