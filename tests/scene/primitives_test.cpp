/*
 * Checks the building blocks of a scene: splitting text rows into runs, stamping them as rects,
 * and the vertices that rects, shadows and quads append. Tests set the anchor, scale or fog first,
 * then draw, then map vertices back to pixels or read their colours. The order matters, since that
 * state is applied at the moment of appending. Six vertices for each primitive is the rule that
 * the helpers here depend on.
 */
#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

#include "scene/SceneProbe.h"

namespace pellmoor {
namespace {

struct PixelRect {
    float2 topLeft;
    float2 bottomRight;
};

// The rects a scene holds, read from each group of six vertices (corners p0 and p2).
std::vector<PixelRect> rectsOf(const Scene& s) {
    std::vector<PixelRect> out;
    for (size_t i = 0; i + 6 <= s.vertices.size(); i += 6) {
        // In a rect, vertex i + 2 is the corner opposite vertex i, so these two give its full
        // extent.
        out.push_back({pixelOf(s.vertices[i], s), pixelOf(s.vertices[i + 2], s)});
    }
    return out;
}

void expectPoint(float2 actual, float2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST(ChunkedPixels, RunsOfEqualCharacters) {
    struct Case {
        std::string_view text;
        // Qualified because a TEST body is a member of a class derived from testing::Test, whose
        // own Run would be found first.
        std::vector<pellmoor::Run> runs;
    };
    // Blanks form runs too, since stamp needs their width to place what follows. Equal characters
    // merge just when adjacent, so abab stays four runs.
    const Case cases[] = {
        {"", {}},
        {"         hddt", {{' ', 9}, {'h', 1}, {'d', 2}, {'t', 1}}},
        {"a", {{'a', 1}}},
        {"  ", {{' ', 2}}},
        {"abab", {{'a', 1}, {'b', 1}, {'a', 1}, {'b', 1}}},
        {"mm  mm", {{'m', 2}, {' ', 2}, {'m', 2}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chunkedPixels(c.text), c.runs) << '"' << c.text << '"';
    }
}

TEST(Stamp, PartialPalettesSkipRunsButKeepTheirWidth) {
    const std::array<std::string_view, 1> rows{"         hddt"};
    const std::array<PaletteEntry, 3> full{{{'h', {1, 0, 0}}, {'d', {0, 1, 0}}, {'t', {0, 0, 1}}}};
    const std::array<PaletteEntry, 1> onlyD{{{'d', {0, 1, 0}}}};
    struct Case {
        Palette palette;
        std::vector<PixelRect> rects;
        std::vector<float3> colors;
    };
    // Nine blanks put h at 10 + 9 = 19, d at 20 to 22 and t at 22 to 23. Without h in the palette,
    // d still starts at 20.
    const Case cases[] = {
        {full,
         {{{19, 20}, {20, 21}}, {{20, 20}, {22, 21}}, {{22, 20}, {23, 21}}},
         {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {onlyD, {{{20, 20}, {22, 21}}}, {{0, 1, 0}}},
        {Palette{}, {}, {}},
    };
    for (const Case& c : cases) {
        Scene s({1, 1, 1}, PellmoorViewport::standard());
        s.stamp(rows, c.palette, {10, 20});
        const auto rects = rectsOf(s);
        ASSERT_EQ(rects.size(), c.rects.size());
        for (size_t i = 0; i < rects.size(); ++i) {
            expectPoint(rects[i].topLeft, c.rects[i].topLeft);
            expectPoint(rects[i].bottomRight, c.rects[i].bottomRight);
            const float4 col = s.vertices[i * 6].color;
            EXPECT_EQ((float3{col.x, col.y, col.z}), c.colors[i]);
        }
    }
}

TEST(Stamp, RowsGoDownwardAndShiftMovesEachRow) {
    const std::array<std::string_view, 3> rows{"m", " m", "  m"};
    const std::array<PaletteEntry, 1> palette{{{'m', {1, 1, 1}}}};

    Scene plain({1, 1, 1}, PellmoorViewport::standard());
    plain.stamp(rows, palette, {50, 60});
    const auto r = rectsOf(plain);
    ASSERT_EQ(r.size(), 3u);
    expectPoint(r[0].topLeft, {50, 60});
    expectPoint(r[1].topLeft, {51, 61});
    expectPoint(r[2].topLeft, {52, 62});

    // Shifting row r left by r whole pixels stacks the diagonal into a column.
    Scene shifted({1, 1, 1}, PellmoorViewport::standard());
    // The function gets the row index and returns pixels to add to x: row 2 has its m at 50 + 2 -
    // 2 = 50.
    shifted.stamp(rows, palette, {50, 60}, [](int64_t row) { return -row; });
    const auto c = rectsOf(shifted);
    ASSERT_EQ(c.size(), 3u);
    for (size_t i = 0; i < 3; ++i) expectPoint(c[i].topLeft, {50, 60 + static_cast<float>(i)});
}

TEST(Rect, CornerOrderTwoTrianglesSharingTheDiagonal) {
    Scene s({1, 1, 1}, PellmoorViewport::standard());
    s.rect({10, 20}, 4, 3, {1, 1, 1}, true);
    ASSERT_EQ(s.vertices.size(), 6u);
    // Corners run clockwise on screen from the top left, and both triangles contain (10, 20) and
    // (14, 23).
    const float2 expected[] = {{10, 20}, {14, 20}, {14, 23}, {10, 20}, {14, 23}, {10, 23}};
    for (size_t i = 0; i < 6; ++i) expectPoint(pixelOf(s.vertices[i], s), expected[i]);
}

TEST(Rect, ZeroWidthStillAppendsSixVertices) {
    Scene s({1, 1, 1}, PellmoorViewport::standard());
    s.rect({10, 20}, 0, 3, {1, 1, 1}, true);
    // An empty rect still fills its group, so reading in steps of six stays aligned; at width 0
    // the left and right corners coincide.
    ASSERT_EQ(s.vertices.size(), 6u);
    EXPECT_EQ(s.vertices[0].position, s.vertices[1].position);
    EXPECT_EQ(s.vertices[5].position, s.vertices[2].position);
}

TEST(Transform, UnitScaleMapsTheViewportOntoClipSpace) {
    Scene s({1, 1, 1}, {{320, 180}});
    s.rect({0, 0}, 320, 180, {1, 1, 1}, true);
    // x becomes 2 * x / 320 - 1 and y becomes 1 - 2 * y / 180, so the top edge lies at 1 and the
    // bottom at -1.
    EXPECT_EQ(s.vertices[0].position, (float2{-1, 1}));
    EXPECT_EQ(s.vertices[2].position, (float2{1, -1}));
}

TEST(Transform, ScaleMagnifiesAboutTheAnchor) {
    Scene s({1, 1, 1}, PellmoorViewport::standard());
    s.artAnchor = {100, 50};
    s.artScale = 2;
    s.rect({101, 50}, 1, 1, {1, 1, 1}, true);
    // 100 + (101 - 100) * 2 = 102, and the far corner (102, 51) lands on (104, 52).
    expectPoint(pixelOf(s.vertices[0], s), {102, 50});
    expectPoint(pixelOf(s.vertices[2], s), {104, 52});
    // The transform state is read when appending: moving the anchor later moves nothing.
    const Vertex before = s.vertices[0];
    s.artAnchor = {0, 0};
    s.artScale = 1;
    EXPECT_EQ(s.vertices[0].position, before.position);
}

TEST(Shadow, DiamondPointsAndOrder) {
    Scene s({1, 1, 1}, PellmoorViewport::standard());
    s.artAnchor = {0, 0};
    s.shadow({0, 0}, 4, 2);
    ASSERT_EQ(s.vertices.size(), 6u);
    // A leaning diamond: its top and bottom lie 1 to the right of the centre, and its right point
    // 1 above it.
    const float2 L{-4, 0}, T{1, -2}, R{4, -1}, B{1, 2};
    const float2 expected[] = {L, T, R, L, R, B};
    for (size_t i = 0; i < 6; ++i) expectPoint(pixelOf(s.vertices[i], s), expected[i]);
}

TEST(Shadow, AlwaysLitAndFogged) {
    Scene s({0.5f, 0.5f, 1}, PellmoorViewport::standard());
    s.fog = 0.5f;
    s.shadow({50, 50}, 3, 1);
    for (const Vertex& v : s.vertices) {
        // shadow takes no lit flag, so light applies regardless: red is 0.25 * 0.5 * 0.5 = 0.0625.
        EXPECT_FLOAT_EQ(v.color.x, 0.25f * 0.5f * 0.5f);
        EXPECT_FLOAT_EQ(v.color.y, 0.23f * 0.5f * 0.5f);
        EXPECT_FLOAT_EQ(v.color.z, 0.16f * 1 * 0.5f);
        EXPECT_EQ(v.color.w, 1);
    }
}

TEST(Quad, PointOrderAndAlpha) {
    Scene s({1, 1, 1}, PellmoorViewport::standard());
    const float2 a{10, 10}, b{20, 12}, c{18, 30}, d{8, 25};
    // With the colour unlit and fog at 1, the values pass through unchanged and the last argument
    // ends up in w.
    s.quad(a, b, c, d, {0.5f, 0.5f, 0.5f}, false, 0.3f);
    ASSERT_EQ(s.vertices.size(), 6u);
    const float2 expected[] = {a, b, c, a, c, d};
    for (size_t i = 0; i < 6; ++i) {
        expectPoint(pixelOf(s.vertices[i], s), expected[i]);
        EXPECT_EQ(s.vertices[i].color, (float4{0.5f, 0.5f, 0.5f, 0.3f}));
    }
}

// Light multiplies lit colours only; fog darkens both and is read at append time.
TEST(ColorRule, LightThenFog) {
    struct Case {
        bool lit;
        float fog;
        float4 expected;
    };
    // Lit red is 1 * 0.5 = 0.5, and fog 0.5 halves it to 0.25, while alpha stays 1. These values
    // are exact in binary, which allows EXPECT_EQ.
    const Case cases[] = {
        {true, 1, {0.5f, 0.25f, 0.25f, 1}},
        {true, 0.5f, {0.25f, 0.125f, 0.125f, 1}},
        {false, 1, {1, 0.5f, 0.25f, 1}},
        {false, 0.5f, {0.5f, 0.25f, 0.125f, 1}},
    };
    for (const Case& c : cases) {
        Scene s({0.5f, 0.5f, 1}, PellmoorViewport::standard());
        s.fog = c.fog;
        s.rect({0, 0}, 1, 1, {1, 0.5f, 0.25f}, c.lit);
        for (const Vertex& v : s.vertices) EXPECT_EQ(v.color, c.expected) << c.lit << ' ' << c.fog;
        s.fog = 0.1f;
        EXPECT_EQ(s.vertices[0].color, c.expected);
    }
}

TEST(SceneConstants, DuskLightAndInitialState) {
    EXPECT_EQ(Scene::duskLight, (float3{0.95f, 0.70f, 0.58f}));
    const Scene s(Scene::duskLight, {{640, 360}});
    EXPECT_TRUE(s.vertices.empty());
    EXPECT_EQ(s.light, Scene::duskLight);
    // Tests that set no state rely on these values: with anchor 0 and scale 1, drawing coordinates
    // are pixels, and fog 1 leaves colours alone.
    EXPECT_EQ(s.fog, 1);
    EXPECT_EQ(s.viewport.size, (float2{640, 360}));
    EXPECT_EQ(s.artAnchor, (float2{0, 0}));
    EXPECT_EQ(s.artScale, 1);
}

}  // namespace
}  // namespace pellmoor
