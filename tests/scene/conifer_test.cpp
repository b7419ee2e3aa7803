/*
 * Draws small conifers and tall pines into scenes, regroups the resulting vertices into coloured
 * boxes, and compares those with hand-made tables of row extents, trunk rects, tints and sway
 * distances. Draw order is part of what is tested: a conifer is shadow, trunk, then crown, and a
 * tall pine is eight fixed pieces, then fifteen clusters, so the helpers find a part by counting
 * the boxes before it. The breeze and snow tests draw the same tree twice, plain and changed, and
 * check that only the intended boxes differ. Colours can be compared with the palette directly
 * because the scenes use light {1, 1, 1} unless a test sets its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "scene/SceneProbe.h"
#include "scene/SpriteArt.h"

namespace pellmoor {
namespace {

// Rows run from top to bottom, and each pair is the first column and one past the last, counted
// from the crown's left edge. So {2, 3} is the single column 2 and {0, 5} is five columns wide.
const std::vector<RowExtent> youngPineRows{{2, 3}, {0, 5}, {1, 4}, {1, 5}, {2, 3}, {2, 3}};
const std::vector<RowExtent> youngSpruceRows{{2, 3}, {2, 4}, {1, 4}, {1, 5},
                                             {0, 5}, {2, 3}, {2, 3}};
const std::vector<RowExtent> pineSaplingRows{{5, 6},  {4, 7}, {3, 8}, {2, 8}, {2, 10},
                                             {1, 10}, {0, 11}, {2, 9}, {5, 6}, {5, 6}};
const std::vector<RowExtent> spruceSaplingRows{{5, 6}, {5, 7},  {4, 7},  {4, 8},  {3, 8},
                                               {4, 8}, {3, 8},  {2, 10}, {3, 10}, {2, 10},
                                               {1, 11}, {0, 12}, {3, 9}, {5, 6},  {5, 6}};
// With the crown's left edge 9 left of the foot, the bottom row {8, 11} covers x 199 to 201 for a
// foot at x 200, which are the same three columns as the mature trunk.
const std::vector<RowExtent> pineCrownRows{{9, 10}, {7, 11}, {5, 14}, {4, 16}, {3, 17}, {3, 18},
                                           {4, 18}, {2, 17}, {1, 13}, {0, 16}, {1, 17}, {2, 18},
                                           {5, 19}, {9, 17}, {9, 11}, {8, 11}, {8, 11}};
const std::vector<RowExtent> spruceCrownRows{
    {9, 10}, {9, 11}, {8, 11}, {8, 11}, {7, 12}, {6, 12}, {8, 11}, {7, 12}, {6, 13}, {5, 14},
    {6, 14}, {7, 11}, {6, 13}, {5, 14}, {3, 16}, {4, 16}, {6, 13}, {5, 14}, {4, 15}, {3, 16},
    {1, 18}, {2, 17}, {5, 14}, {4, 14}, {3, 16}, {1, 18}, {0, 19}, {1, 17}, {4, 13}, {8, 11},
    {8, 11}};

using art::pineBase, art::pineTrunk, art::spruceBase, art::spruceTrunk;
// Several expected boxes below are written as plain numbers worked out from this point, such as x
// 199 and y 297, so moving it means recalculating them.
constexpr float2 foot{200, 300};

// A conifer as the table of stages describes it: crown left offset g, trunk height f.
struct Shape {
    GrowthStage stage;
    bool spruce;
    // Changes the trunk height of mature trees only. Young and juvenile spruces keep their height
    // whether the tests give seed 0 or another seed.
    int64_t seed;
    float g;
    // The mature values fit 12 + seed % 5 for pine and 4 + seed % 5 for spruce, with C++'s
    // remainder keeping the sign of the seed: 7 gives 14, -3 gives 9 and spruce seed 9 gives 8.
    float f;
    // Not owned; it points at one of the namespace-scope tables above, which live as long as the
    // program.
    const std::vector<RowExtent>* rows;

    // A mature trunk is a body, a strip down its left side and a wider foot; the smaller stages
    // draw a single rect. A change here moves the start of the crown in the tests that use
    // crownStart.
    size_t trunkRects() const { return stage == GrowthStage::mature ? 3 : 1; }
    // Shadow and trunk come before the crown.
    size_t crownStart() const { return 1 + trunkRects(); }
    // Subtracting the row count less two puts the last two crown rows over the top two pixel rows
    // of the trunk. For the mature spruce with seed 0 that is x = 200 - 9 = 191 and y = 300 - 4 -
    // 29 = 267, so its 31 rows end at y 297, while the trunk begins at 296.
    float2 crownOrigin() const {
        return {foot.x - g, foot.y - f - static_cast<float>(rows->size() - 2)};
    }
};

// Other tests pick entries by position (2, 3, 4 and 7), so new shapes belong at the end; inserting
// one earlier would silently point those tests at a different tree.
const Shape shapes[] = {
    {GrowthStage::young, false, 0, 2, 2, &youngPineRows},
    {GrowthStage::young, true, 4, 2, 2, &youngSpruceRows},
    {GrowthStage::juvenile, false, 0, 5, 6, &pineSaplingRows},
    {GrowthStage::juvenile, true, 3, 5, 3, &spruceSaplingRows},
    {GrowthStage::mature, false, 0, 9, 12, &pineCrownRows},
    {GrowthStage::mature, false, 7, 9, 14, &pineCrownRows},
    {GrowthStage::mature, false, -3, 9, 9, &pineCrownRows},
    {GrowthStage::mature, true, 0, 9, 4, &spruceCrownRows},
    {GrowthStage::mature, true, 9, 9, 8, &spruceCrownRows},
};

// Labels failures inside the loops over shapes, where the failing line alone would not tell which
// tree was drawn.
testing::Message describe(const Shape& s) {
    return testing::Message() << (s.spruce ? "spruce" : "pine") << " stage "
                              << static_cast<int>(s.stage) << " seed " << s.seed;
}

// An empty breeze gives the still tree that the sway tests measure against. That differs from step
// 0, which already shifts some rows: the top of the mature spruce moves by 1.
Scene drawn(const Shape& s, bool winter, std::optional<int64_t> breeze,
            float3 light = {1, 1, 1}) {
    Scene scene = blankScene(light);
    scene.drawConifer(foot, winter, s.seed, s.spruce, breeze, s.stage);
    return scene;
}

TEST(Conifer, CrownRowsSitAtTheirOriginWithTheirIndentsAndLengths) {
    for (const Shape& s : shapes) {
        SCOPED_TRACE(describe(s));
        const std::vector<Box> crown = boxesOf(drawn(s, false, std::nullopt), s.crownStart());
        expectRowExtents(crown, s.crownOrigin(), *s.rows);
        // The last crown row lies one pixel below the top of the trunk.
        EXPECT_EQ(s.crownOrigin().y + static_cast<float>(s.rows->size() - 1), foot.y - s.f + 1);
    }
}

// Checks the pieces below the crown against literal boxes. For the mature pine with seed 7 the
// height is 14, so the body starts at y 300 - 14 = 286, the left strip is two pixels shorter at
// 12, and the foot always takes the last two rows from y 298.
TEST(Conifer, ShadowAndTrunkFollowStageAndKind) {
    struct Case {
        float2 at;
        GrowthStage stage;
        bool spruce;
        int64_t seed;
        float shadowWidth, shadowDepth;
        std::vector<Box> trunk;
    };
    const float3 p = pineTrunk, s = spruceTrunk;
    const Case cases[] = {
        {{50, 80}, GrowthStage::young, true, 0, 3, 2, {{50, 78, 1, 2, s}}},
        {{200, 300}, GrowthStage::young, false, 0, 3, 2, {{200, 298, 1, 2, p}}},
        {{200, 300}, GrowthStage::juvenile, false, 0, 6, 2, {{200, 294, 2, 6, p}}},
        {{200, 300}, GrowthStage::juvenile, true, 0, 6, 2, {{200, 297, 2, 3, s}}},
        {{200, 300}, GrowthStage::mature, false, 7, 9, 3,
         {{199, 286, 3, 14, p * 0.72f}, {199, 286, 1, 12, p}, {198, 298, 5, 2, p * 0.62f}}},
        {{200, 300}, GrowthStage::mature, true, 0, 11, 3,
         {{199, 296, 3, 4, s * 0.72f}, {199, 296, 1, 2, s}, {198, 298, 5, 2, s * 0.62f}}},
        {{200, 300}, GrowthStage::mature, true, 13, 11, 3,
         {{199, 293, 3, 7, s * 0.72f}, {199, 293, 1, 5, s}, {198, 298, 5, 2, s * 0.62f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << static_cast<int>(c.stage) << " spruce "
                                        << c.spruce << " seed " << c.seed);
        Scene scene = blankScene();
        scene.drawConifer(c.at, false, c.seed, c.spruce, std::nullopt, c.stage);
        // The expected shadow is drawn by the scene's own shadow call, so this test fixes the
        // width and depth chosen for a stage and kind, not the geometry of the diamond.
        Scene shadow = blankScene();
        shadow.shadow(c.at, c.shadowWidth, c.shadowDepth);
        // At least one vertex must follow the shadow and trunk. This also has to stop the test on
        // failure, because the iterator range below would otherwise run past the end of the boxes.
        ASSERT_GT(scene.vertices.size(), 6 * (1 + c.trunk.size()));
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(scene.vertices[i].position, shadow.vertices[i].position);
            EXPECT_EQ(scene.vertices[i].color, shadow.vertices[i].color);
        }
        const std::vector<Box> boxes = boxesOf(scene, 1);
        EXPECT_EQ(std::vector<Box>(boxes.begin(),
                                   boxes.begin() + static_cast<std::ptrdiff_t>(c.trunk.size())),
                  c.trunk);
    }
}

// Uses a foot other than the shared one to show that the crown follows it: x is 50 - 2 = 48 and y
// is 80 - 2 - (7 - 2) = 73. Skipping two boxes passes the shadow and the single trunk rect.
TEST(Conifer, YoungSpruceCrownCoversItsSevenRows) {
    Scene scene = blankScene();
    scene.drawConifer({50, 80}, false, 0, true, std::nullopt, GrowthStage::young);
    expectRowExtents(boxesOf(scene, 2), {48, 73}, youngSpruceRows);
}

TEST(Conifer, MatureSpruceBottomRowContinuesTheTrunk) {
    // Entry 7 is the mature spruce with seed 0, and the 4 skips its shadow and three trunk rects.
    // The last row then lies at y 300 - 4 + 1 = 297, in three runs one pixel wide because their
    // colours differ.
    const std::vector<Box> crown = boxesOf(drawn(shapes[7], false, std::nullopt), 4);
    const std::vector<Box> last(crown.end() - 3, crown.end());
    const std::vector<Box> expected{{199, 297, 1, 1, spruceTrunk * 1.13f},
                                    {200, 297, 1, 1, spruceTrunk * 0.83f},
                                    {201, 297, 1, 1, spruceBase * 0.62f}};
    EXPECT_EQ(last, expected);
}

TEST(Conifer, CrownPaletteAndSnowOnTheHighlights) {
    const float3 snow{0.64f, 0.72f, 0.70f};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(describe(s));
        const float3 base = s.spruce ? spruceBase : pineBase;
        const float3 trunk = s.spruce ? spruceTrunk : pineTrunk;
        // Highlights are recognised by exact equality, so the drawing code has to arrive at the
        // same float product. A tint that rounds differently would fall into the other branch and
        // fail there as an unknown tone.
        const float3 green = base * 1.42f;
        const std::vector<float3> others{base, base * 0.62f, trunk * 0.83f, trunk * 1.13f};

        const Scene summer = drawn(s, false, std::nullopt);
        const Scene winter = drawn(s, true, std::nullopt);
        const std::vector<Box> before = boxesOf(summer), after = boxesOf(winter);
        ASSERT_EQ(before.size(), after.size());
        // Shadow and trunk are the same in every season.
        for (size_t i = 0; i < s.crownStart(); ++i) EXPECT_EQ(before[i], after[i]);
        size_t highlights = 0;
        for (size_t i = s.crownStart(); i < before.size(); ++i) {
            // Starting from the summer box and replacing only its colour also proves that snow
            // leaves position and size alone.
            Box expected = before[i];
            if (before[i].color == green) {
                ++highlights;
                expected.color = snow;
            } else {
                EXPECT_NE(std::find(others.begin(), others.end(), before[i].color), others.end())
                    << "box " << i;
            }
            EXPECT_EQ(after[i], expected) << "box " << i;
        }
        // Without a highlight in the crown the snow check above would pass without having tested
        // anything.
        EXPECT_GT(highlights, 0u);
    }
}

// Steps outside the 48-step cycle, here -7 and 1000, are included so that neither a negative nor a
// large step can set a young tree moving.
TEST(Conifer, YoungTreesStandStillInTheBreeze) {
    for (const Shape& s : shapes) {
        if (s.stage != GrowthStage::young) continue;
        SCOPED_TRACE(describe(s));
        const Scene still = drawn(s, false, std::nullopt);
        for (const int64_t step : {0, 5, 12, 24, 36, 47, -7, 1000}) {
            const Scene swayed = drawn(s, false, step);
            ASSERT_EQ(swayed.vertices.size(), still.vertices.size()) << "step " << step;
            for (size_t i = 0; i < still.vertices.size(); ++i) {
                EXPECT_EQ(swayed.vertices[i].position, still.vertices[i].position);
            }
        }
    }
}

// How far each crown row moved against the still tree; every run of a row moves alike and
// nothing else about it changes.
std::map<int, float> rowShifts(const Shape& s, const Scene& still, const Scene& swayed) {
    const std::vector<Box> a = boxesOf(still), b = boxesOf(swayed);
    std::map<int, float> shifts;
    EXPECT_EQ(a.size(), b.size());
    // A function that returns a value cannot use the fatal ASSERT macros, so a mismatch is
    // reported above and an empty map is returned. Both callers then stop, one on the map's size
    // and the other on the missing row.
    if (a.size() != b.size()) return shifts;
    for (size_t i = 0; i < s.crownStart(); ++i) EXPECT_EQ(a[i], b[i]);
    for (size_t i = s.crownStart(); i < a.size(); ++i) {
        EXPECT_EQ(a[i].y, b[i].y);
        EXPECT_EQ(a[i].w, b[i].w);
        EXPECT_EQ(a[i].color, b[i].color);
        // The row number comes from the height in the still tree, which works because the breeze
        // moves runs sideways only, as the check on y confirms.
        const int row = static_cast<int>(a[i].y - s.crownOrigin().y);
        const float dx = b[i].x - a[i].x;
        // The first run met in a row records the shift, and emplace leaves that value in place for
        // later runs, which must then match it. A row torn apart by the wind therefore fails here.
        const auto [it, fresh] = shifts.emplace(row, dx);
        if (!fresh) {
            EXPECT_EQ(it->second, dx) << "row " << row;
        }
    }
    return shifts;
}

TEST(Conifer, BreezeSwaysTheTopAndNeverTheLowestFourRows) {
    for (const Shape& s : shapes) {
        if (s.stage == GrowthStage::young) continue;
        SCOPED_TRACE(describe(s));
        const int rows = static_cast<int>(s.rows->size());
        const float reach = s.spruce ? 1 : 2;  // the amplitude, rounded
        const Scene still = drawn(s, false, std::nullopt);
        float leftmost = 0, rightmost = 0;
        for (int64_t step = 0; step < 48; ++step) {
            SCOPED_TRACE(step);
            // With a first argument of 0 the shift is 0 at any step, for both kinds of tree.
            EXPECT_EQ(breezeShift(0, step, s.spruce), 0);
            const std::map<int, float> shifts = rowShifts(s, still, drawn(s, false, step));
            ASSERT_EQ(static_cast<int>(shifts.size()), rows);
            for (const auto& [row, dx] : shifts) {
                // The lowest four rows include the two that overlap the trunk, so any movement
                // here would detach the crown from it.
                if (row >= rows - 4) {
                    EXPECT_EQ(dx, 0) << "row " << row;
                }
                EXPECT_LE(std::abs(dx), reach) << "row " << row;
                // Shifts must be whole pixels, or the rows would leave the pixel grid.
                EXPECT_EQ(dx, std::round(dx));
            }
            leftmost = std::min(leftmost, shifts.at(0));
            rightmost = std::max(rightmost, shifts.at(0));
        }
        // Over one cycle the top swings fully both ways.
        EXPECT_EQ(leftmost, -reach);
        EXPECT_EQ(rightmost, reach);
    }
}

// A step advances the phase by 2 pi / 48. For the mature spruce's top row, step 12 gives 1.15 x
// sin(0.5 + pi / 2) = 1.01, so 1, and step 24 is the negative of step 0. The pine values fit an
// amplitude of 1.8 and a phase of -0.4 at the top: step 0 gives 1.8 x sin(-0.4) = -0.70, so -1,
// and step 12 gives 1.66, so 2.
TEST(Conifer, BreezeShiftOfChosenRows) {
    struct Case {
        size_t shape;  // index into shapes
        int64_t step;
        int row;
        float shift;
    };
    // Values worked out by hand from the sway rule, none near a rounding boundary.
    const Case cases[] = {
        {7, 0, 0, 1},     // 1 x sin(-0.4 + 0.9) x 1.15 = 0.551
        {7, 0, 20, 0},    // 0.21
        {7, 24, 0, -1},   // -0.55 rounds away from zero
        {7, 24, 12, 0},   // -0.40
        {7, 12, 0, 1},    // 1.01
        {7, 16, 0, 1},    // 0.60
        {7, 23, 0, 0},    // -0.42
        {4, 0, 0, -1},    // -0.70
        {4, 0, 1, -1},    // -0.60
        {4, 0, 4, 0},     // -0.34
        {4, 5, 0, 0},     // 0.45
        {4, 12, 0, 2},    // 1.66
        {4, 12, 3, 1},    // 1.32
        {4, 12, 8, 1},    // 0.68
        {4, 12, 11, 0},   // 0.28
        {4, 36, 6, -1},   // -0.95
        {2, 12, 2, 1},    // 1.16
        {2, 12, 5, 0},    // 0.30
        {2, 18, 0, 2},    // 1.67: the top row has the full weight 1
        {2, 42, 0, -2},   // -1.67
        {3, 36, 0, -1},   // -1.01
        {3, 36, 4, -1},   // -0.58
        {3, 36, 6, 0},    // -0.39
    };
    for (const Case& c : cases) {
        const Shape& s = shapes[c.shape];
        SCOPED_TRACE(describe(s) << " step " << c.step << " row " << c.row);
        const std::map<int, float> shifts =
            rowShifts(s, drawn(s, false, std::nullopt), drawn(s, false, c.step));
        // Stops before the lookup below, which would throw if the row had no entry.
        ASSERT_TRUE(shifts.count(c.row));
        EXPECT_EQ(shifts.at(c.row), c.shift);
    }
}

TEST(Conifer, EveryPartIsLitAndFogged) {
    // These factors and the fog of 0.5 are powers of two, so the products are exact and the order
    // of multiplication does not matter. Other values could need a tolerance instead of plain
    // equality.
    const float3 light{0.5f, 0.25f, 1.0f};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(describe(s));
        const Scene day = drawn(s, true, 3);
        Scene dusk = blankScene(light);
        // Fog has to be set before drawing, because the vertices already hold the finished colour.
        // Alpha stays 1 whatever the light and fog.
        dusk.fog = 0.5f;
        dusk.drawConifer(foot, true, s.seed, s.spruce, 3, s.stage);
        ASSERT_EQ(dusk.vertices.size(), day.vertices.size());
        for (size_t i = 0; i < day.vertices.size(); ++i) {
            const float4 c = day.vertices[i].color;
            const float4 expected{c.x * light.x * 0.5f, c.y * light.y * 0.5f,
                                  c.z * light.z * 0.5f, 1};
            EXPECT_EQ(dusk.vertices[i].color, expected) << "vertex " << i;
        }
    }
}

// The tall pine: shadow, trunk quad, four bark rects and two branch quads, then the clusters.
constexpr size_t pineFrame = 8;
// Offsets from the foot to the top-left corner of a cluster, in drawing order. The order matters
// because the boxes are compared by index; the first entry's -100 is what makes the tree a hundred
// pixels tall.
constexpr std::array<float2, 15> clusterSpots{{
    {-14, -100}, {-6, -98}, {2, -95},   {-20, -93}, {-27, -88}, {-16, -87}, {-6, -88}, {6, -88},
    {10, -84},   {-27, -81}, {-18, -78}, {-11, -76}, {1, -80},   {11, -79},  {3, -74},
}};
const std::vector<RowExtent> clusterRows{{5, 9},  {3, 12}, {2, 13}, {1, 15},
                                         {0, 16}, {1, 15}, {2, 13}, {4, 9}};

Scene pineAt(float2 at, bool snow, int64_t seed, PellmoorViewport viewport = {{512, 512}}) {
    Scene scene({1, 1, 1}, viewport);
    scene.maturePine(at, snow, seed);
    return scene;
}

TEST(MaturePine, StandsAtLeastAHundredPixelsTall) {
    const Scene standard = pineAt({180, 120}, false, 0, PellmoorViewport::standard());
    // Both start outside the clip range of -1 to 1, so any vertex in view replaces them. Clip y
    // grows upward, so the top is the maximum here, while in the pixel check below it is the
    // minimum.
    float top = -2, bottom = 2;
    for (const Vertex& v : standard.vertices) {
        top = std::max(top, v.position.y);
        bottom = std::min(bottom, v.position.y);
    }
    EXPECT_GE((top - bottom) * 102, 100);

    // From the top of the first cluster down to the front point of the shadow.
    const Scene scene = pineAt(foot, false, 0);
    float highest = 1e9f, lowest = -1e9f;
    for (const Vertex& v : scene.vertices) {
        highest = std::min(highest, pixelOf(v, scene).y);
        lowest = std::max(lowest, pixelOf(v, scene).y);
    }
    EXPECT_EQ(highest, foot.y - 100);
    // The shadow's depth is 5, so its front point lies at y 305, five pixels below the foot.
    EXPECT_EQ(lowest, foot.y + 5);
}

TEST(MaturePine, TrunkAndBranchesFollowTheSeed) {
    struct Case {
        int64_t seed;
        // The values fit 1 - 0.025 x (seed % 5): seed 7 leaves 2 and gives 0.95, seed 5 is back at
        // 1, and -2 keeps its sign and brightens the bark to 1.05.
        float k;  // bark darkening
    };
    const Case cases[] = {{0, 1}, {3, 0.925f}, {5, 1}, {7, 0.95f}, {-2, 1.05f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        const float3 bark{0.49f * c.k, 0.28f * c.k, 0.18f * c.k};
        const auto at = [](float dx, float dy) { return float2{foot.x + dx, foot.y + dy}; };
        // Builds the eight fixed pieces in the order the pine must draw them, since the vertices
        // are compared index by index. Positions must match exactly, while colours allow for
        // rounding because the seed factor and the tint may be multiplied in another order.
        Scene expected = blankScene();
        expected.shadow(foot, 18, 5);
        expected.quad(at(-4, 0), at(-1, -84), at(2, -84), at(4, 0), bark, true, 1);
        expected.rect(at(-3, -45), 2, 44, bark * 1.28f, true);
        expected.rect(at(-1, -28), 1, 22, bark * 0.63f, true);
        expected.rect(at(2, -57), 1, 26, bark * 0.69f, true);
        expected.rect(at(-5, -2), 10, 2, bark * 0.68f, true);
        expected.quad(at(-1, -61), at(-17, -74), at(-16, -76), at(1, -65), bark * 0.82f, true, 1);
        expected.quad(at(1, -67), at(15, -82), at(16, -81), at(3, -65), bark, true, 1);

        const Scene pine = pineAt(foot, false, c.seed);
        ASSERT_GT(pine.vertices.size(), expected.vertices.size());
        for (size_t i = 0; i < expected.vertices.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(pine.vertices[i].position, expected.vertices[i].position);
            const float4 got = pine.vertices[i].color, want = expected.vertices[i].color;
            EXPECT_FLOAT_EQ(got.x, want.x);
            EXPECT_FLOAT_EQ(got.y, want.y);
            EXPECT_FLOAT_EQ(got.z, want.z);
            EXPECT_EQ(got.w, 1);
        }
    }
}

TEST(MaturePine, FifteenClustersInOrderWithSeededNeedles) {
    struct Case {
        int64_t seed;
        // The values fit 1 - 0.025 x (seed % 7), a different cycle from the bark's: seed 9 leaves
        // 2 and gives 0.95, and seed 14 is back at 1.
        float k2;  // needle darkening
    };
    const Case cases[] = {{0, 1}, {5, 0.875f}, {9, 0.95f}, {14, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        const std::vector<Box> boxes = boxesOf(pineAt(foot, false, c.seed), pineFrame);
        ASSERT_EQ(boxes.size() % 15, 0u);
        // Clusters share one pattern, so a fifteenth of the boxes is one cluster, and run i of
        // cluster n sits at n * runs + i.
        const size_t runs = boxes.size() / 15;
        ASSERT_GT(runs, 0u);
        const std::vector<Box> first(boxes.begin(), boxes.begin() + static_cast<std::ptrdiff_t>(runs));
        expectRowExtents(first, foot + clusterSpots[0], clusterRows);

        // Every cluster is the first one moved to its own spot.
        for (size_t n = 0; n < 15; ++n) {
            const float2 move = clusterSpots[n] - clusterSpots[0];
            for (size_t i = 0; i < runs; ++i) {
                Box expected = first[i];
                expected.x += move.x;
                expected.y += move.y;
                EXPECT_EQ(boxes[n * runs + i], expected) << "cluster " << n << " run " << i;
            }
        }

        const float3 needles{0.27f * c.k2, 0.38f * c.k2, 0.25f * c.k2};
        const float3 tones[] = {needles * 1.4f, needles, needles * 0.65f};
        // This loop requires all three tones to appear, and the next one allows no others. Looking
        // at the first cluster is enough, because the comparison above already ties the colours of
        // the rest to it.
        for (const float3 tone : tones) {
            EXPECT_TRUE(std::any_of(first.begin(), first.end(), [&](const Box& b) {
                return std::abs(b.color.x - tone.x) < 1e-6f &&
                       std::abs(b.color.y - tone.y) < 1e-6f &&
                       std::abs(b.color.z - tone.z) < 1e-6f;
            }));
        }
        for (const Box& b : first) {
            EXPECT_TRUE(std::any_of(std::begin(tones), std::end(tones), [&](float3 t) {
                return std::abs(b.color.x - t.x) < 1e-6f && std::abs(b.color.y - t.y) < 1e-6f &&
                       std::abs(b.color.z - t.z) < 1e-6f;
            }));
        }
    }
}

TEST(MaturePine, SnowWhitensOnlyTheHighlights) {
    for (const int64_t seed : {0, 4, 5}) {
        SCOPED_TRACE(seed);
        const std::vector<Box> green = boxesOf(pineAt(foot, false, seed));
        const std::vector<Box> white = boxesOf(pineAt(foot, true, seed));
        ASSERT_EQ(green.size(), white.size());
        ASSERT_GT(green.size(), pineFrame);
        // The first run of every cluster is its top highlight.
        const float3 highlight = green[pineFrame].color;
        size_t snowed = 0;
        for (size_t i = 0; i < green.size(); ++i) {
            Box expected = green[i];
            // The index test keeps the shadow, trunk and branches out of the snow even if one of
            // their colours happened to equal the highlight.
            if (i >= pineFrame && green[i].color == highlight) {
                expected.color = {0.66f, 0.72f, 0.68f};
                ++snowed;
            }
            EXPECT_EQ(white[i], expected) << "box " << i;
        }
        // One top highlight in each of the fifteen clusters is the least that must turn white.
        EXPECT_GE(snowed, 15u);
    }
}

// Five completes the bark's cycle of five but not the needles' cycle of seven, so bark keeps
// factor 1 while needles drop to 0.875. The test would catch both being driven by the same
// remainder.
TEST(MaturePine, SeedFiveSharesBarkWithSeedZeroButNotNeedles) {
    const Scene zero = pineAt(foot, false, 0), five = pineAt(foot, false, 5);
    ASSERT_EQ(zero.vertices.size(), five.vertices.size());
    for (size_t i = 0; i < zero.vertices.size(); ++i) {
        EXPECT_EQ(zero.vertices[i].position, five.vertices[i].position);
        // Each of the eight fixed pieces has six vertices, so the needles begin at vertex 48.
        if (i < pineFrame * 6) {
            EXPECT_EQ(zero.vertices[i].color, five.vertices[i].color) << "vertex " << i;
        } else {
            EXPECT_NE(zero.vertices[i].color, five.vertices[i].color) << "vertex " << i;
        }
    }
}

}  // namespace
}  // namespace pellmoor
