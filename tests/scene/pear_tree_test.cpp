/*
 * Draws the pear tree into a blank scene and checks it box by box: trunk and crown outlines,
 * season tones, pears, sideways shift, light and fog. The tests depend on one drawing order, which
 * is shadow, trunk, crown, pears. bareTree supplies the shadow and trunk as a common prefix,
 * crownOf cuts the crown out after that prefix, and pears are read as the last 15 boxes. A change
 * in that order or in the number of runs therefore shows up in several tests at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "scene/SceneProbe.h"
#include "scene/SpriteArt.h"

namespace pellmoor {
namespace {

// Expected coordinates below are worked out from this foot at (100, 200).
Scene drawnTree(Season season, bool fruit, int64_t variant, float3 light = {1, 1, 1}) {
    Scene s = blankScene(light);
    s.tree({100, 200}, season, fruit, variant);
    return s;
}

// The bare tree: its shadow and trunk begin every drawing of the tree.
const std::vector<Box>& bareTree() {
    // Built on first use and kept for the whole run, so iterators into it stay valid between
    // calls.
    static const std::vector<Box> boxes = boxesOf(drawnTree(Season::winter, false, 0));
    return boxes;
}

// The crown's runs, whatever the season: a summer tree without fruit minus the bare tree.
std::vector<Box> crownOf(const Scene& s) {
    const std::vector<Box> all = boxesOf(s);
    const size_t crownRuns = boxesOf(drawnTree(Season::summer, false, 0)).size() - bareTree().size();
    // Relies on the crown having the same number of runs whatever the season. Pass a scene with a
    // crown: for a bare tree the end would lie beyond its boxes.
    return {all.begin() + static_cast<std::ptrdiff_t>(bareTree().size()),
            all.begin() + static_cast<std::ptrdiff_t>(bareTree().size() + crownRuns)};
}

constexpr float3 trunkH = art::pearTrunkPalette[0].color, trunkD = art::pearTrunkPalette[1].color,
                 trunkT = art::pearTrunkPalette[2].color;

TEST(PearTree, TrunkRowsStartAtTheirIndentAndEndAtTheirLength) {
    std::vector<RowExtent> rows{{20, 22}, {17, 22}, {3, 21}, {3, 21}, {4, 20}, {5, 19},
                                {6, 17},  {2, 15},  {3, 15}, {4, 14}, {5, 13}, {6, 13},
                                {7, 13},  {8, 13}};
    // An extent is the first column and the column after the last, so {9, 13} from x 87 covers 96
    // to 99. The 14 rows above, these 12 and the 5 below make 31, and 170 + 30 = 200 is the last
    // y.
    rows.insert(rows.end(), 12, RowExtent{9, 13});
    rows.insert(rows.end(), {{8, 13}, {7, 14}, {6, 15}, {5, 16}, {10, 15}});
    ASSERT_EQ(rows.size(), 31u);
    // Box 0 is the shadow, which would upset the row extents.
    const std::vector<Box> trunk(bareTree().begin() + 1, bareTree().end());
    // The last row lies on the foot's row.
    expectRowExtents(trunk, {87, 170}, rows);
    for (const Box& b : trunk) {
        EXPECT_TRUE(b.color == trunkH || b.color == trunkD || b.color == trunkT);
    }
}

TEST(PearTree, StraightTrunkRowsAreHighlightShadeAndBark) {
    // Rows 14 to 25 are all "         hddt" from origin x 87.
    const std::vector<Box> trunk(bareTree().begin() + 1, bareTree().end());
    for (int r = 14; r <= 25; ++r) {
        const float y = 170.0f + static_cast<float>(r);
        std::vector<Box> row;
        std::copy_if(trunk.begin(), trunk.end(), std::back_inserter(row),
                     [y](const Box& b) { return b.y == y; });
        // Nine blanks put h at 87 + 9 = 96, and the two d pixels merge into one box 2 wide.
        const std::vector<Box> expected{
            {96, y, 1, 1, trunkH}, {97, y, 2, 1, trunkD}, {99, y, 1, 1, trunkT}};
        EXPECT_EQ(row, expected) << "row " << r;
    }
}

TEST(PearTree, CrownRowsStartAtTheirIndentAndEndAtTheirLength) {
    const std::vector<RowExtent> rows{{15, 23}, {10, 26}, {5, 28}, {3, 30}, {2, 32},
                                      {1, 32},  {1, 33},  {0, 32}, {1, 30}, {2, 28},
                                      {2, 27},  {3, 26},  {10, 23}};
    // Thirteen rows from y 163 end at 175, so the crown's last six share their rows with the top
    // of the trunk, which begins at 170.
    expectRowExtents(crownOf(drawnTree(Season::summer, false, 0)), {83, 163}, rows);
}

TEST(PearTree, BareTreeIsItsShadowThenTheTrunk) {
    Scene expected = blankScene();
    expected.shadow({100, 200}, 12, 4);
    const Scene bare = drawnTree(Season::winter, false, 0);
    ASSERT_GT(bare.vertices.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(bare.vertices[i].position, expected.vertices[i].position);
        EXPECT_EQ(bare.vertices[i].color, expected.vertices[i].color);
    }
}

constexpr std::array<float2, 5> pearSpots{{{-12, -28}, {-4, -31}, {4, -27}, {10, -31}, {1, -25}}};

// The three rects of each pear, drawn at a foot of (100 + variant, 200).
std::vector<Box> pearsAt(float footX) {
    std::vector<Box> out;
    for (const float2 d : pearSpots) {
        const float x = footX + d.x, y = 200 + d.y;
        // For the first pear x is 100 - 12 = 88 and y is 200 - 28 = 172, so the stem is at 89 and
        // the body at y 174. The bright pixel comes last because it lies on the body's corner.
        out.push_back({x + 1, y, 1, 2, {0.88f, 0.78f, 0.39f}});
        out.push_back({x, y + 2, 3, 2, {0.86f, 0.70f, 0.25f}});
        out.push_back({x, y + 2, 1, 1, {1.0f, 0.91f, 0.56f}});
    }
    return out;
}

TEST(PearTree, FirstPearHangsWhereTheOrchardExpectsIt) {
    const std::vector<Box> boxes = boxesOf(drawnTree(Season::summer, true, 0));
    // Five pears of three boxes make 15; the check also keeps size() - 15 from wrapping around.
    ASSERT_GE(boxes.size(), 15u);
    const Box stem = boxes[boxes.size() - 15], body = boxes[boxes.size() - 14];
    EXPECT_EQ(stem, (Box{89, 172, 1, 2, {0.88f, 0.78f, 0.39f}}));
    EXPECT_EQ(body, (Box{88, 174, 3, 2, {0.86f, 0.70f, 0.25f}}));
}

TEST(PearTree, SeasonAndFruitDecideCrownAndPears) {
    struct Case {
        Season season;
        bool fruit;
        bool crown;
        float3 base;  // the crown's middle tone
    };
    // Winter without fruit is the one case with no crown; with fruit, winter has a crown in a tone
    // of its own.
    const Case cases[] = {
        {Season::winter, false, false, {}},
        {Season::winter, true, true, {0.44f, 0.55f, 0.38f}},
        {Season::spring, false, true, {0.52f, 0.60f, 0.29f}},
        {Season::spring, true, true, {0.52f, 0.60f, 0.29f}},
        {Season::summer, false, true, {0.36f, 0.47f, 0.23f}},
        {Season::summer, true, true, {0.36f, 0.47f, 0.23f}},
        {Season::autumn, false, true, {0.62f, 0.46f, 0.22f}},
        {Season::autumn, true, true, {0.62f, 0.46f, 0.22f}},
    };
    const size_t crownRuns = crownOf(drawnTree(Season::summer, false, 0)).size();
    ASSERT_GT(crownRuns, 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "season " << static_cast<int>(c.season) << " fruit "
                                        << c.fruit);
        const Scene scene = drawnTree(c.season, c.fruit, 0);
        const std::vector<Box> boxes = boxesOf(scene);
        // Must be fatal, since the slices below rely on these counts.
        ASSERT_EQ(boxes.size(),
                  bareTree().size() + (c.crown ? crownRuns : 0) + (c.fruit ? 15 : 0));
        EXPECT_TRUE(std::equal(bareTree().begin(), bareTree().end(), boxes.begin()));

        if (c.crown) {
            const float3 h = c.base * 1.22f, m = c.base, s = c.base * 0.68f;
            // The check on single boxes would pass even if a tone never occurred, so each tone is
            // also recorded and required.
            bool seen[3] = {false, false, false};
            for (const Box& b : crownOf(scene)) {
                EXPECT_GE(b.y, 163);
                EXPECT_LE(b.y, 175);
                seen[0] |= b.color == h;
                seen[1] |= b.color == m;
                seen[2] |= b.color == s;
                EXPECT_TRUE(b.color == h || b.color == m || b.color == s);
            }
            EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
        }
        if (c.fruit) {
            const std::vector<Box> pears(boxes.end() - 15, boxes.end());
            EXPECT_EQ(pears, pearsAt(100));
        }
    }
}

TEST(PearTree, VariantShiftsEverythingButTheShadow) {
    const Scene base = drawnTree(Season::autumn, true, 0);
    for (const int64_t variant : {-1, 1, 3}) {
        SCOPED_TRACE(variant);
        const Scene shifted = drawnTree(Season::autumn, true, variant);
        ASSERT_EQ(shifted.vertices.size(), base.vertices.size());
        for (size_t i = 0; i < base.vertices.size(); ++i) {
            const float2 was = pixelOf(base.vertices[i], base);
            const float2 now = pixelOf(shifted.vertices[i], shifted);
            // Vertices 0 to 5 are the shadow and stay put; the rest move by variant pixels, to the
            // left for -1.
            const float dx = i < 6 ? 0.0f : static_cast<float>(variant);
            EXPECT_EQ(now.x, was.x + dx) << "vertex " << i;
            EXPECT_EQ(now.y, was.y) << "vertex " << i;
            EXPECT_EQ(shifted.vertices[i].color, base.vertices[i].color);
        }
        const std::vector<Box> boxes = boxesOf(shifted);
        EXPECT_EQ(std::vector<Box>(boxes.end() - 15, boxes.end()),
                  pearsAt(100 + static_cast<float>(variant)));
    }
}

TEST(PearTree, EveryPartIsLitAndFogged) {
    // These factors and the fog are powers of two, so scaling adds no rounding and the exact
    // comparison holds.
    const float3 light{0.5f, 0.25f, 1.0f};
    const Scene day = drawnTree(Season::spring, true, 1);
    Scene dusk = blankScene(light);
    // Has to precede tree(), because colours are fixed as vertices are appended.
    dusk.fog = 0.5f;
    dusk.tree({100, 200}, Season::spring, true, 1);
    ASSERT_EQ(dusk.vertices.size(), day.vertices.size());
    for (size_t i = 0; i < day.vertices.size(); ++i) {
        const float4 c = day.vertices[i].color;
        const float4 expected{c.x * light.x * 0.5f, c.y * light.y * 0.5f, c.z * light.z * 0.5f, 1};
        EXPECT_EQ(dusk.vertices[i].color, expected) << "vertex " << i;
    }
}

}  // namespace
}  // namespace pellmoor
