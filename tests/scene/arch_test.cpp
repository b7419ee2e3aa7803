#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "scene/SceneProbe.h"
#include "scene/SpriteArt.h"

namespace pellmoor {
namespace {

// ---- Arch ------------------------------------------------------------------------------------

// The drawn rects, read back into rows of palette letters relative to the top-left of the art;
// the opening and every other space must stay undrawn so the ground shows through.
TEST(Arch, DrawsItsRowsOverItsShadowWithTheOpeningClear) {
    const float2 at{100, 100};
    Scene s(noon, square);
    s.arch(at);
    ASSERT_GE(s.vertices.size(), 6u);

    const std::array<float2, 6> shadow{{{86, 100}, {101, 97}, {114, 99}, {86, 100}, {114, 99},
                                        {101, 103}}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(pixelOf(s.vertices[i], s).x, shadow[i].x);
        EXPECT_FLOAT_EQ(pixelOf(s.vertices[i], s).y, shadow[i].y);
    }

    const std::vector<std::string> expected(art::archRows.begin(), art::archRows.end());
    EXPECT_EQ(pictureOf(s, art::archColors, {at.x - 13, at.y - 25}), expected);

    // The top row's four stones and the foot row, in viewport pixels.
    const float2 first = pixelOf(s.vertices[6], s), firstEnd = pixelOf(s.vertices[8], s);
    EXPECT_FLOAT_EQ(first.x, 97);
    EXPECT_FLOAT_EQ(firstEnd.x, 101);
    EXPECT_FLOAT_EQ(first.y, 75);
    EXPECT_FLOAT_EQ(pixelOf(s.vertices[s.vertices.size() - 6], s).y, 100);
}

// ---- Interaction glow ------------------------------------------------------------------------

// A two-second triangle wave between 0.06 and 0.095.
TEST(InteractionGlow, AlphaPulsesOverOneHundredTwentyFrames) {
    struct Case {
        int64_t frame;
        float alpha;
    };
    const Case cases[] = {
        {0, 0.06f},   {30, 0.0775f}, {60, 0.095f},  {90, 0.0775f},
        {119, 0.06f + 0.035f / 60}, {120, 0.06f}, {180, 0.095f}, {1230, 0.0775f},
    };
    const float2 at{100, 60};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame);
        Scene s(noon, square);
        s.interactionGlow(at, c.frame);
        ASSERT_EQ(s.vertices.size(), 18u);
        for (const Vertex& v : s.vertices) EXPECT_NEAR(v.color.w, c.alpha, 1e-6f);
    }
}

// Three nested diamonds, widest first, each 9k by 4k about the anchor.
TEST(InteractionGlow, NestedDiamonds) {
    const float2 at{100, 60};
    Scene s(noon, square);
    s.interactionGlow(at, 0);
    ASSERT_EQ(s.vertices.size(), 18u);
    const std::array<float, 3> scales{1, 0.76f, 0.52f};
    for (size_t q = 0; q < 3; ++q) {
        const float k = scales[q];
        const float2 a{at.x - 9 * k, at.y}, b{at.x, at.y - 4 * k}, c{at.x + 9 * k, at.y},
            d{at.x, at.y + 4 * k};
        const std::array<float2, 6> expected{a, b, c, a, c, d};
        for (size_t i = 0; i < 6; ++i) {
            const float2 p = pixelOf(s.vertices[6 * q + i], s);
            EXPECT_NEAR(p.x, expected[i].x, 1e-4f) << "quad " << q << " vertex " << i;
            EXPECT_NEAR(p.y, expected[i].y, 1e-4f) << "quad " << q << " vertex " << i;
        }
    }
}

// The glow ignores the hour's light; only the distance fog darkens it.
TEST(InteractionGlow, UnlitButFogged) {
    struct Case {
        float3 light;
        float fog;
        float3 color;
    };
    const Case cases[] = {
        {noon, 1, {0.95f, 0.77f, 0.42f}},
        {night, 1, {0.95f, 0.77f, 0.42f}},
        {night, 0.27f, {0.2565f, 0.2079f, 0.1134f}},
    };
    for (const Case& c : cases) {
        Scene s(c.light, square);
        s.fog = c.fog;
        s.interactionGlow({100, 60}, 30);
        ASSERT_EQ(s.vertices.size(), 18u);
        for (const Vertex& v : s.vertices) {
            EXPECT_NEAR(v.color.x, c.color.x, 1e-6f);
            EXPECT_NEAR(v.color.y, c.color.y, 1e-6f);
            EXPECT_NEAR(v.color.z, c.color.z, 1e-6f);
            EXPECT_NEAR(v.color.w, 0.0775f, 1e-6f);
        }
    }
}

}  // namespace
}  // namespace pellmoor
