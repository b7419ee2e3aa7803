/*
 * Checks the vertices that lake() and reeds() add to a Scene against expected pixel outlines and
 * colours, one primitive after another. A primitive here is six vertices, so vertex 6 starts the
 * second one and vertex 12 the third, and the drawing order is pinned along with the shapes: the
 * water surface, then the ripples and sparkle of enchanted open water, then the highlight and last
 * the streak. Tables of frames and seeds drive the cases, and each case draws into a fresh Scene
 * so that its first primitive starts at vertex 0.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "scene/SceneProbe.h"
#include "scene/SpriteArt.h"

namespace pellmoor {
namespace {

// The water colours come from the art constants instead of being repeated, so retuning one does
// not break these tests. What they pin is which colour each primitive takes and the factor applied
// to it.
constexpr float3 ice = art::iceColor;
constexpr float3 shallowWater = art::shallowColor;
constexpr float3 deepWater = art::deepColor;
constexpr float3 ripple = art::rippleColor;
constexpr float3 sparkle = art::sparkleColor;

// rgb is the final colour, so the caller multiplies in any light or fog it expects.
void expectColor(const Vertex& v, float3 rgb, float alpha) {
    EXPECT_NEAR(v.color.x, rgb.x, 1e-6f);
    EXPECT_NEAR(v.color.y, rgb.y, 1e-6f);
    EXPECT_NEAR(v.color.z, rgb.z, 1e-6f);
    EXPECT_NEAR(v.color.w, alpha, 1e-6f);
}

// The primitive starting at vertex `first` has outline a, b, c, d (triangles a-b-c, a-c-d).
void expectOutline(const Scene& s, size_t first, std::array<float2, 4> outline) {
    // A failed ASSERT leaves only this helper, not the test that called it. Callers therefore
    // assert the vertex count themselves before they index into the scene for a colour.
    ASSERT_LE(first + 6, s.vertices.size());
    const auto [a, b, c, d] = outline;
    const std::array<float2, 6> expected{a, b, c, a, c, d};
    for (size_t i = 0; i < 6; ++i) {
        const float2 p = pixelOf(s.vertices[first + i], s);
        EXPECT_NEAR(p.x, expected[i].x, 1e-4f) << "vertex " << first + i;
        EXPECT_NEAR(p.y, expected[i].y, 1e-4f) << "vertex " << first + i;
    }
}

void expectRect(const Scene& s, size_t first, float2 at, float w, float h) {
    // The corners run clockwise on the screen from the top left, with y growing downward, which
    // puts the shared edge a-c on the diagonal from top left to bottom right.
    expectOutline(s, first, {at, {at.x + w, at.y}, {at.x + w, at.y + h}, {at.x, at.y + h}});
}

// ---- Lake ------------------------------------------------------------------------------------

// Plain water: the surface, the highlight stepping every 18 frames (still on ice) and the darker
// streak on seeds divisible by 3. Ripples never appear here.
TEST(Lake, SurfaceHighlightAndStreak) {
    struct Case {
        bool shallow, frozen, enchanted;
        int64_t frame, seed;
        float3 water;
        float highlightX;  // offset from at.x
        bool streak;
    };
    // The highlight offsets follow -4 + (seed + frame / 18) % 4 on open water. Seed 9 starts at 9
    // % 4 = 1, giving -3; frame 17 is still in that step, frame 18 gives -2, and frame 54 wraps
    // round to -4. On ice the frame drops out, so seed 6 stays at -2.
    const Case cases[] = {
        {false, false, false, 0, 9, deepWater, -3, true},
        {false, false, false, 18, 9, deepWater, -2, true},
        {false, false, false, 36, 9, deepWater, -1, true},
        {false, false, false, 54, 9, deepWater, -4, true},
        {false, false, false, 17, 9, deepWater, -3, true},
        {true, false, false, 0, 10, shallowWater, -2, false},
        {true, false, false, 90, 10, shallowWater, -1, false},
        {true, true, false, 0, 6, ice, -2, true},
        {true, true, false, 18, 6, ice, -2, true},
        {false, true, false, 54, 7, ice, -1, false},
        {false, true, true, 0, 0, ice, -4, true},
        {false, true, true, 18, 0, ice, -4, true},
        {true, true, true, 1000, 11, ice, -1, false},
    };
    const float2 at{100, 60};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shallow " << c.shallow << " frozen " << c.frozen
                                        << " enchanted " << c.enchanted << " frame " << c.frame
                                        << " seed " << c.seed);
        Scene s(noon, square);
        s.lake(at, c.shallow, c.frozen, c.frame, c.seed, c.enchanted);
        // Two or three primitives and no more, so this count is also what proves that ice and
        // plain water have no ripples or sparkle.
        ASSERT_EQ(s.vertices.size(), c.streak ? 18u : 12u);
        expectOutline(s, 0, {{{100, 54.5f}, {111, 60}, {100, 65.5f}, {89, 60}}});
        expectColor(s.vertices[0], c.water, 1);
        expectRect(s, 6, {at.x + c.highlightX, at.y - 1}, 3, 1);
        expectColor(s.vertices[6], c.water * 1.17f, 1);
        if (c.streak) {
            expectRect(s, 12, {at.x + 2, at.y + 2}, 3, 1);
            expectColor(s.vertices[12], c.water * 0.83f, 1);
        }
    }
}

// Enchanted open water: each cell runs a 108-frame cycle of 12 steps from its own step; the
// ripples widen from 3 pixels and fade from 0.2, the sparkle shows in the first half only.
TEST(Lake, EnchantedRipplesAndSparkleOverTheCycle) {
    struct Case {
        int64_t frame, seed;
        float halfWidth, alpha;
        bool sparkle;
        float2 sparkleOffset;
    };
    // The rows follow step = (seed + frame / 9) % 12, half width 3 + 5 * step / 12 and alpha 0.2 *
    // (1 - step / 12). Frame 27 with seed 7 is step 3 + 7 = 10, hence 50 / 12 and 2 / 12. While
    // step is below 6 the sparkle sinks a quarter pixel per step, from -2; its x depends on the
    // seed alone.
    const Case cases[] = {
        {0, 0, 3, 0.2f, true, {-3, -2}},
        {8, 0, 3, 0.2f, true, {-3, -2}},
        {9, 0, 3 + 5.0f / 12, 0.2f * 11 / 12, true, {-3, -1.75f}},
        {53, 0, 3 + 25.0f / 12, 0.2f * 7 / 12, true, {-3, -0.75f}},
        {54, 0, 5.5f, 0.1f, false, {}},
        {99, 0, 3 + 55.0f / 12, 0.2f / 12, false, {}},
        {108, 0, 3, 0.2f, true, {-3, -2}},
        {0, 13, 3 + 5.0f / 12, 0.2f * 11 / 12, true, {3, -1.75f}},
        {99, 1, 3, 0.2f, true, {-2, -2}},
        {0, 6, 5.5f, 0.1f, false, {}},
        {27, 7, 3 + 50.0f / 12, 0.2f * 2 / 12, false, {}},
    };
    const float2 at{100, 60};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << " seed " << c.seed);
        // At night the lit surface dims but the unlit ripples and sparkle keep their colour.
        Scene s(night, square);
        s.lake(at, true, false, c.frame, c.seed, true);
        const bool streak = c.seed % 3 == 0;
        // Four primitives are present in each case: the surface, two ripples and the highlight.
        ASSERT_EQ(s.vertices.size(), 6u * (4 + c.sparkle + streak));
        expectColor(s.vertices[0], shallowWater * night, 1);
        size_t next = 6;
        // Two rings share one alpha, the inner at 0.65 of the outer's size, and each is a third as
        // high as it is wide. Their outline starts at the left corner, while the surface starts at
        // the top.
        for (float k : {1.0f, 0.65f}) {
            const float r = c.halfWidth * k;
            expectOutline(s, next, {{{at.x - r, at.y}, {at.x, at.y - r / 3}, {at.x + r, at.y},
                                     {at.x, at.y + r / 3}}});
            expectColor(s.vertices[next], ripple, c.alpha);
            next += 6;
        }
        if (c.sparkle) {
            expectRect(s, next, at + c.sparkleOffset, 1, 1);
            expectColor(s.vertices[next], sparkle, 1);
            next += 6;
        }
        expectColor(s.vertices[next], shallowWater * 1.17f * night, 1);
    }
}

// Fog darkens the ripples like everything else, light does not.
TEST(Lake, RipplesAreFoggedButNotLit) {
    Scene s(night, square);
    s.fog = 0.5f;
    s.lake({100, 60}, false, false, 0, 0, true);
    ASSERT_GE(s.vertices.size(), 12u);
    // Vertex 6 opens the first ripple. Fog scales the colour only, so alpha keeps the 0.2 of step
    // 0.
    expectColor(s.vertices[6], ripple * 0.5f, 0.2f);
}

// ---- Reeds -----------------------------------------------------------------------------------

TEST(Reeds, HeightsFromTheSeed) {
    struct Case {
        int64_t seed;
        std::array<float, 4> heights;
    };
    // The heights follow 3 + (seed % 7 + 2 * i) % 5 for stem i. Seed 13 counts as 6, so its first
    // stem is 3 + 6 % 5 = 4, the same as for seed 1.
    const Case cases[] = {
        {0, {3, 5, 7, 4}}, {7, {3, 5, 7, 4}},   {3, {6, 3, 5, 7}},
        {1, {4, 6, 3, 5}}, {13, {4, 6, 3, 5}}, {2, {5, 7, 4, 6}},
    };
    const float2 at{100, 60};
    const std::array<float2, 4> stems{{{-5, 0}, {-2, 1}, {1, 0}, {4, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed);
        Scene s(noon, square);
        s.reeds(at, false, c.seed);
        ASSERT_EQ(s.vertices.size(), 48u);
        // A stem's foot is fixed and its top rises with the height; the head sits at the top,
        // starting one pixel left of the stem. Stem and head alternate, twelve vertices to a pair.
        for (size_t i = 0; i < 4; ++i) {
            const float h = c.heights[i];
            const float2 top{at.x + stems[i].x, at.y + stems[i].y - h};
            expectRect(s, 12 * i, top, 1, h);
            expectRect(s, 12 * i + 6, {top.x - 1, top.y}, 2, 2);
        }
    }
}

TEST(Reeds, WinterWithersStemsAndHeads) {
    struct Case {
        bool winter;
        float3 stem, head;
    };
    // Each head is its stem's colour times 0.66, for example 0.56 * 0.66 = 0.3696.
    const Case cases[] = {
        {true, {0.56f, 0.44f, 0.28f}, {0.3696f, 0.2904f, 0.1848f}},
        {false, {0.44f, 0.47f, 0.23f}, {0.2904f, 0.3102f, 0.1518f}},
    };
    for (const Case& c : cases) {
        Scene s(noon, square);
        s.reeds({100, 60}, c.winter, 0);
        ASSERT_EQ(s.vertices.size(), 48u);
        for (size_t i = 0; i < 4; ++i) {
            expectColor(s.vertices[12 * i], c.stem, 1);
            expectColor(s.vertices[12 * i + 6], c.head, 1);
        }
    }
}

}  // namespace
}  // namespace pellmoor
