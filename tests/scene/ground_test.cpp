/*
 * Renders a map cell at a time and checks the vertices that come out, from ground tints and slopes
 * to the channel, landmarks and map border. The tests build a quiet world for a minute and a
 * player position, pass it with a cell to compose, then find primitives by their place in the
 * vertex list or by exact colour through drawnIn. Place in the list is also drawing order.
 * Expected screen positions come from a second camera on the same cell. Base colours match
 * unchanged just where light and fog are both 1, hence the noon scenes with the player close by.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "scene/Ground.h"
#include "scene/SceneProbe.h"

namespace pellmoor {
namespace {

// Minutes count from midnight of day 0: 21 * 1440 + 720 = 30960.
constexpr int64_t summerNoon = 30960;          // day 21, 12:00
constexpr int64_t summerNight = summerNoon + 600;  // 22:00

// The cell list holds just this cell, so the first vertices belong to it and neighbours can't
// disturb the counts by colour. The frame drives animated parts such as the glint and the flame.
Scene compose(const World& w, Cell cell, int64_t frame = 0) {
    return Scene(w, frame, cameraOn(cell), std::vector<Cell>{cell}, 0, 1, false);
}

void expectColor(float3 actual, float3 expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// Positions go to clip space and back before they are compared, so a thousandth of a pixel is
// allowed for rounding.
void expectNear(float2 actual, float2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The primitives (groups of six vertices) drawn in a colour, in drawing order: their first
// index and their six corners in viewport pixels.
struct Drawn {
    size_t index;
    // Entries 0, 1, 2 and 5 are the four corners; 3 and 4 repeat 0 and 2.
    std::vector<float2> points;
};
// Tests the first vertex of a group with exact float equality, so the expected colour must already
// include light and fog, computed so that it rounds the same way. An empty result means nothing
// was drawn in that colour.
std::vector<Drawn> drawnIn(const Scene& s, float3 color) {
    std::vector<Drawn> out;
    // Written as i + 6 <= size() because size() - 6 would wrap around for an empty scene.
    for (size_t i = 0; i + 6 <= s.vertices.size(); i += 6) {
        if (rgb(s.vertices[i]) != color) continue;
        Drawn d{i, {}};
        for (size_t k = 0; k < 6; ++k) d.points.push_back(pixelOf(s.vertices[i + k], s));
        out.push_back(d);
    }
    return out;
}

TEST(GroundColors, SeasonsAndCovers) {
    struct SeasonCase {
        Season season;
        float3 color;
    };
    const SeasonCase seasons[] = {
        {Season::spring, {0.34f, 0.53f, 0.31f}},
        {Season::summer, {0.43f, 0.54f, 0.28f}},
        {Season::autumn, {0.45f, 0.47f, 0.29f}},
        {Season::winter, {0.72f, 0.79f, 0.79f}},
    };
    for (const SeasonCase& c : seasons) EXPECT_EQ(seasonGround(c.season), c.color);

    struct CoverCase {
        World::Cover cover;
        bool trail;
        float3 color;
    };
    const float3 summer{0.43f, 0.54f, 0.28f};
    const CoverCase covers[] = {
        {World::Cover::ground, false, summer},
        {World::Cover::ground, true, {0.4895f, 0.521f, 0.282f}},
        {World::Cover::marsh, false, {0.3525f, 0.465f, 0.24f}},
        {World::Cover::shore, false, {0.5378f, 0.5384f, 0.3188f}},
        // Shore and marsh keep their tint on the trail.
        {World::Cover::shore, true, {0.5378f, 0.5384f, 0.3188f}},
    };
    for (const CoverCase& c : covers) {
        expectColor(coverTint(summer, c.cover, c.trail), c.color);
    }
}

// Flat cells without block or cell variation show the season's colour itself, lit and fogged.
TEST(GroundTile, FlatCellsDrawTheirCoverColourUnderLightAndFog) {
    struct Case {
        const char* name;
        Cell cell;
        int64_t minute;
        float2 player;
        float3 color;
    };
    // Players one cell away leave fog at 1; nine cells away the colour falls to two thirds, red
    // from 0.43 to about 0.287. Minute 10800 is 7 * 1440 + 720, noon of day 7, which lies in
    // winter.
    const Case cases[] = {
        {"summer ground", {19, 25}, summerNoon, {19, 24}, {0.43f, 0.54f, 0.28f}},
        {"ground at night", {19, 25}, summerNight, {19, 24}, float3{0.43f, 0.54f, 0.28f} * night},
        {"ground 9 away", {19, 25}, summerNoon, {10, 25}, float3{0.43f, 0.54f, 0.28f} * (2.0f / 3)},
        {"raised plateau", {0, 0}, summerNoon, {0, 1}, {0.43f, 0.54f, 0.28f}},
        {"winter plateau", {0, 0}, 10800, {0, 1}, {0.72f, 0.79f, 0.79f}},
        {"summer marsh", {34, 19}, summerNoon, {34, 18}, {0.3525f, 0.465f, 0.24f}},
    };
    for (const Case& c : cases) {
        const Camera camera = cameraOn(c.cell);
        const Scene s = compose(quietWorld(c.minute, c.player), c.cell);
        // Details such as the marsh tuft may follow the tile, so more than six vertices are fine;
        // fewer must stop the test before the loop indexes them.
        ASSERT_GE(s.vertices.size(), 6u) << c.name;
        const auto corners = camera.corners(c.cell);
        // Corners run top, right, bottom, left, and the two triangles share the diagonal from top
        // to bottom.
        const float2 order[] = {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]};
        for (size_t i = 0; i < 6; ++i) {
            expectColor(rgb(s.vertices[i]), c.color, c.name);
            expectNear(pixelOf(s.vertices[i], s), order[i]);
        }
    }
}

// Slopes shade a tile by 0.091 for each unit the top corner stands above the bottom one and
// the left corner above the right one; slopes facing the viewer come out lighter, and a slope
// running along y alone cancels out. Cells chosen without block or cell variation.
TEST(GroundTile, SlopesShadeByTheirCornerHeights) {
    for (const Cell cell : {Cell{3, 33}, Cell{6, 39}, Cell{42, 3}, Cell{46, 7}, Cell{3, 6}}) {
        const float x = centre(cell).x, y = centre(cell).y;
        const float top = World::elevation({x - 0.5f, y - 0.5f}),
                    right = World::elevation({x + 0.5f, y - 0.5f}),
                    bottom = World::elevation({x + 0.5f, y + 0.5f}),
                    left = World::elevation({x - 0.5f, y + 0.5f});
        // The same amount is taken from the three channels. Heights falling by 0.5 along x alone
        // put top and left 0.5 above bottom and right: 0.0455 + 0.0455 = 0.091 darker. Falling
        // along y alone gives 0.0455 - 0.0455 = 0.
        const float darker = 0.091f * (top - bottom) + 0.091f * (left - right);
        const Scene s = compose(quietWorld(summerNoon, centre(cell) + float2{0, 1}), cell);
        const float3 summer{0.43f, 0.54f, 0.28f};
        EXPECT_NEAR(s.vertices[0].color.x, summer.x - darker, 2e-4f) << cell.x << ',' << cell.y;
        EXPECT_NEAR(s.vertices[0].color.y, summer.y - darker, 2e-4f);
        EXPECT_NEAR(s.vertices[0].color.z, summer.z - darker, 2e-4f);
    }
}

TEST(GroundDetails, RocksStayOffTheTrailAndOutOfTheOrchard) {
    const float3 rockBody{0.46f, 0.47f, 0.42f};
    struct Case {
        Cell cell;
        bool rock;
    };
    const Case cases[] = {
        {{17, 25}, true},
        {{0, 40}, true},
        {{17, 21}, false},  // on the trail
        {{10, 8}, false},   // in the orchard corner
        {{19, 25}, false},  // no hash for it
    };
    for (const Case& c : cases) {
        const Scene s = compose(quietWorld(summerNoon, centre(c.cell)), c.cell);
        const auto rocks = drawnIn(s, rockBody);
        EXPECT_EQ(rocks.size(), c.rock ? 1u : 0u) << c.cell.x << ',' << c.cell.y;
        if (c.rock && !rocks.empty()) {
            // 5 x 3 art pixels, up and left of the anchor, at double size.
            const float2 a = cameraOn(c.cell).screen(c.cell);
            // Points 0 and 2 are opposite corners: (-6, -6) to (4, 0) is 10 by 6 pixels, or 5 by 3
            // art pixels at scale 2.
            expectNear(rocks[0].points[0], a + float2{-6, -6});
            expectNear(rocks[0].points[2], a + float2{4, 0});
        }
    }
}

// The tuft takes its shades from the season's ground, not from the marsh tint under it.
TEST(GroundDetails, GrassTuftOnMarshUsesTheSeasonShades) {
    const Cell marsh{34, 19};  // tuft index 2, offset (-1, 1)
    const Scene s = compose(quietWorld(summerNoon, {34, 18}), marsh);
    const float3 summer{0.43f, 0.54f, 0.28f};
    // The exact match tells the two sources apart: the season's red gives 0.43 * 0.76 = 0.3268,
    // while the marsh tint's 0.3525 would give 0.2679 and find nothing.
    const auto dark = drawnIn(s, summer * 0.76f);
    const auto light = drawnIn(s, summer * 1.19f);
    const auto mid = drawnIn(s, summer * 0.82f);
    ASSERT_EQ(dark.size(), 1u);
    ASSERT_EQ(light.size(), 1u);
    ASSERT_EQ(mid.size(), 1u);
    const float2 a = cameraOn(marsh).screen(marsh);
    // Offset (-1, 1) doubles to (-2, 2) pixels. The middle shade starts five art pixels right and
    // one up from there: 2 * (-1 + 5) = 8 and 2 * (1 - 1) = 0.
    expectNear(dark[0].points[0], a + float2{-2, 2});
    expectNear(light[0].points[0], a + float2{0, 0});
    expectNear(mid[0].points[0], a + float2{8, 0});
}

TEST(GroundDetails, PebblesByCell) {
    const float3 pebble{0.55f, 0.51f, 0.40f};
    for (const auto& [cell, expected] : {std::pair{Cell{16, 27}, 1u}, std::pair{Cell{19, 25}, 0u}}) {
        const Scene s = compose(quietWorld(summerNoon, centre(cell)), cell);
        EXPECT_EQ(drawnIn(s, pebble).size(), expected) << cell.x << ',' << cell.y;
    }
}

TEST(Channel, WaterArrivesARowAMinuteAfterTheOpening) {
    const float3 water{0.23f, 0.57f, 0.65f};
    struct Case {
        Cell cell;
        int64_t minute;
        bool water;
    };
    // With the opening at 1000, row 3 is wet at once and row y from 1000 + (y - 3): row 9 is dry
    // at 1005 and wet at 1006, row 13 wet at 1010.
    const Case cases[] = {
        {{7, 9}, 1005, false}, {{7, 9}, 1006, true}, {{7, 3}, 1000, true},
        {{7, 13}, 1009, false}, {{7, 13}, 1010, true},
    };
    for (const Case& c : cases) {
        World world = quietWorld(c.minute, {5, 9});
        world.sluiceOpenedAt = 1000;
        const Scene s = compose(world, c.cell);
        const auto strips = drawnIn(s, water);
        ASSERT_EQ(strips.size(), c.water ? 1u : 0u) << c.cell.y << " at " << c.minute;
        if (c.water) {
            // A strip 0.21 cells wide running the whole length of the cell along y.
            const Camera camera = cameraOn(c.cell);
            const float y = centre(c.cell).y;
            // These four indexes cover the outline. Each corner takes the elevation at its own
            // place, so the strip follows sloping ground.
            for (const auto& [k, w] : {std::pair{0, float2{7 - 0.105f, y - 0.5f}},
                                       std::pair{1, float2{7 + 0.105f, y - 0.5f}},
                                       std::pair{2, float2{7 + 0.105f, y + 0.5f}},
                                       std::pair{5, float2{7 - 0.105f, y + 0.5f}}}) {
                expectNear(strips[0].points[static_cast<size_t>(k)], camera.screen(w, World::elevation(w)));
            }
        }
    }
    // Closed, the channel stays dry.
    EXPECT_TRUE(drawnIn(compose(quietWorld(1100, {5, 9}), {7, 5}), water).empty());
}

TEST(Channel, GlintStepsDownstreamAndWraps) {
    const float3 glint{0.72f, 0.95f, 0.74f};
    struct Case {
        int64_t row;
        int64_t frame;
        float y;  // the glint's world y
    };
    // A step is a twelfth of a cell and lasts 6 frames. The rows fit step = (frame / 6 + 6 - 3 *
    // row) mod 12, with whole division and a non-negative result: row 13 at frame 0 gives -33 mod
    // 12 = 3, so y = 12.5 + 3/12 = 12.75. Row 3 at frame 18 gives 3 + 6 - 9 = 0, its upper edge.
    const Case cases[] = {
        {13, 0, 12.75f},            // a quarter cell below the row's upper edge
        {13, 5, 12.75f},
        {13, 6, 12.5f + 4.0f / 12},
        {13, 72, 12.75f},           // wraps every 72 frames
        {12, 0, 11.5f + 6.0f / 12}, // three steps behind the row above
        {3, 0, 2.5f + 9.0f / 12},
        {3, 18, 2.5f},
    };
    for (const Case& c : cases) {
        World world = quietWorld(2000, {5, 9});
        world.sluiceOpenedAt = 1000;
        const Cell cell{7, c.row};
        const Scene s = compose(world, cell, c.frame);
        const auto glints = drawnIn(s, glint);  // unlit and at full brightness here
        ASSERT_EQ(glints.size(), 1u) << c.row << " frame " << c.frame;
        const float2 w{7, c.y};
        expectNear(glints[0].points[0], cameraOn(cell).screen(w, World::elevation(w)));
    }
}

TEST(DryBasin, CrackedMudAndWitheredRimReeds) {
    struct Case {
        Cell cell;
        float3 mud;
        bool reeds;
    };
    // The rim's mud is the basin's times 0.928: 0.47 * 0.928 = 0.43616.
    const Case cases[] = {
        {{11, 15}, {0.47f, 0.38f, 0.27f}, false},
        {{8, 13}, {0.43616f, 0.35264f, 0.25056f}, true},  // shallow rim
    };
    for (const Case& c : cases) {
        const World world = quietWorld(summerNoon, centre(c.cell) + float2{0, 1});
        const Scene s = compose(world, c.cell);
        const Camera camera = cameraOn(c.cell);
        const auto corners = camera.corners(c.cell);
        expectColor(rgb(s.vertices[0]), c.mud);
        expectNear(pixelOf(s.vertices[0], s), corners[0]);
        expectNear(pixelOf(s.vertices[5], s), corners[3]);
        int cracks = 0;
        // The tile takes vertices 0 to 5 and the three cracks 6 to 23. In a shorter scene the loop
        // stops early and the count reports it.
        for (size_t i = 6; i + 6 <= s.vertices.size() && i < 24; i += 6) {
            expectColor(rgb(s.vertices[i]), c.mud * 0.68f);
            ++cracks;
        }
        EXPECT_EQ(cracks, 3);

        // The reference comes from calling reeds directly on an empty scene. Its fog stays at the
        // initial 1, which fits since the player stands one cell away. Anchor and scale must be
        // set before the call, because vertices are transformed as they are appended.
        Scene reeds(s.light, s.viewport);
        reeds.artAnchor = camera.screen(c.cell);
        reeds.artScale = 2;
        reeds.reeds(camera.screen(c.cell) + float2{2, 1}, true, cellHash(c.cell));
        EXPECT_EQ(s.vertices.size(), 24 + (c.reeds ? reeds.vertices.size() : 0));
        if (c.reeds) {
            EXPECT_TRUE(std::equal(reeds.vertices.begin(), reeds.vertices.end(),
                                   s.vertices.begin() + 24,
                                   [](const Vertex& a, const Vertex& b) {
                                       return a.position == b.position && a.color == b.color;
                                   }));
        }
    }
}

TEST(Landmarks, StakeGroupRisesToTheUpperRight) {
    const float3 foot{0.38f, 0.26f, 0.16f}, pole{0.73f, 0.61f, 0.32f};
    // Three cells of a two by two block carry stakes; the fourth, {5, 7}, is checked at the end to
    // have none.
    for (const Cell cell : {Cell{5, 8}, Cell{6, 7}, Cell{6, 8}}) {
        const Scene s = compose(quietWorld(summerNoon, {10, 10}), cell);
        const auto feet = drawnIn(s, foot), poles = drawnIn(s, pole);
        ASSERT_EQ(feet.size(), 3u);
        ASSERT_EQ(poles.size(), 3u);
        const float2 a = cameraOn(cell).screen(cell);
        const float2 footAt[] = {{-10, 0}, {-4, -3}, {2, -6}};
        for (size_t i = 0; i < 3; ++i) {
            expectNear(feet[i].points[0], a + footAt[i]);
            expectNear(feet[i].points[2], a + footAt[i] + float2{4, 6});
            // The pole is 2 by 8 pixels and starts 6 above the foot's top, so its lowest 2 pixels
            // overlap the foot, which therefore has to come first.
            expectNear(poles[i].points[0], a + footAt[i] + float2{0, -6});
            expectNear(poles[i].points[2], a + footAt[i] + float2{2, 2});
            EXPECT_LT(feet[i].index, poles[i].index);
        }
    }
    EXPECT_TRUE(drawnIn(compose(quietWorld(summerNoon, {10, 10}), {5, 7}), pole).empty());
}

TEST(Landmarks, SluiceBoardIsGoneOnceOpened) {
    const float3 dark{0.37f, 0.25f, 0.17f}, post{0.49f, 0.34f, 0.24f};
    const Cell sluice{7, 3};
    World world = quietWorld(summerNoon, {9, 6});
    const Scene closed = compose(world, sluice);
    EXPECT_EQ(drawnIn(closed, dark).size(), 2u);  // beam and board
    EXPECT_EQ(drawnIn(closed, post).size(), 2u);
    world.sluiceOpenedAt = summerNoon - 5;
    const Scene opened = compose(world, sluice);
    // Beam and board share a colour, so opening lowers the count from 2 to 1; the corners below
    // show that the beam is what remains.
    const auto beams = drawnIn(opened, dark);
    ASSERT_EQ(beams.size(), 1u);
    const float2 a = cameraOn(sluice).screen(sluice);
    expectNear(beams[0].points[0], a + float2{-8, -12});
    expectNear(beams[0].points[2], a + float2{8, -8});
    // The frame stands over the channel and its water.
    EXPECT_GT(beams[0].index, drawnIn(opened, {0.23f, 0.57f, 0.65f}).at(0).index);
}

TEST(Landmarks, HearthFireGlowsAtNightButFades) {
    const Cell hearthCell{4, 10};
    const float3 fire{1.0f, 0.52f, 0.16f}, flame{1.0f, 0.79f, 0.31f},
        stone{0.38f, 0.34f, 0.31f};
    struct Case {
        int64_t minute;
        float2 player;
        float3 light;
        float fog;
    };
    // The third player stands 9 cells off, where fog is 2/3. The fire's expected colour has no
    // light factor, so it is equally bright at noon and at night, while the stones darken.
    const Case cases[] = {
        {summerNight, {4, 9}, night, 1},
        {summerNoon, {4, 9}, {1, 1, 1}, 1},
        {summerNight, {4, 19}, night, 2.0f / 3},
    };
    for (const Case& c : cases) {
        const Scene s = compose(quietWorld(c.minute, c.player), hearthCell);
        const auto fires = drawnIn(s, fire * c.fog);
        // Light is multiplied in before fog, because another order can round differently and miss
        // the exact match.
        const auto stones = drawnIn(s, stone * c.light * c.fog);
        ASSERT_EQ(fires.size(), 1u);
        ASSERT_EQ(stones.size(), 1u);
        EXPECT_LT(stones[0].index, fires[0].index);
        EXPECT_EQ(drawnIn(s, flame * c.fog).size(), 1u);
    }
    // The flame jumps one art pixel every 12 frames.
    const float2 a = cameraOn(hearthCell).screen(hearthCell);
    // The flame is 2 pixels higher when frame / 12 is odd: 11 / 12 = 0 is down, 12 / 12 = 1 up, 24
    // / 12 = 2 down and 36 / 12 = 3 up.
    for (const auto& [frame, lift] : {std::pair{0, 0.0f}, std::pair{11, 0.0f}, std::pair{12, 2.0f},
                                      std::pair{24, 0.0f}, std::pair{36, 2.0f}}) {
        const Scene s = compose(quietWorld(summerNoon, {4, 9}), hearthCell, frame);
        const auto flames = drawnIn(s, flame);
        ASSERT_EQ(flames.size(), 1u);
        expectNear(flames[0].points[0], a + float2{0, -14 - lift});
    }
}

// The valley's front edges show an earthen face 4 art pixels deep under their outer border,
// drawn before the tile.
TEST(MapEdge, SkirtsHangUnderTheFrontBorder) {
    // The column face is the row face times 0.74, as in 0.34 * 0.74 = 0.2516, so colour tells them
    // apart on the corner cell.
    const float3 rowFace{0.34f, 0.30f, 0.22f}, columnFace{0.2516f, 0.222f, 0.1628f};
    struct Case {
        Cell cell;
        bool row;
        bool column;
    };
    // Index 47 is the border on both axes; the cases with 46 show that one cell further in has no
    // skirt.
    const Case cases[] = {
        {{20, 47}, true, false},
        {{47, 20}, false, true},
        {{47, 47}, true, true},
        {{20, 46}, false, false},
        {{46, 20}, false, false},
    };
    for (const Case& c : cases) {
        const Scene s = compose(quietWorld(summerNoon, centre(c.cell)), c.cell);
        const auto [top, right, bottom, left] = cameraOn(c.cell).corners(c.cell);
        const float2 down{0, 8};
        const auto rows = drawnIn(s, rowFace), columns = drawnIn(s, columnFace);
        ASSERT_EQ(rows.size(), c.row ? 1u : 0u) << c.cell.x << ',' << c.cell.y;
        ASSERT_EQ(columns.size(), c.column ? 1u : 0u);
        if (c.row) {
            const float2 expected[] = {left, bottom, bottom + down, left, bottom + down, left + down};
            for (size_t i = 0; i < 6; ++i) expectNear(rows[0].points[i], expected[i]);
            EXPECT_EQ(rows[0].index, 0u);
        }
        if (c.column) {
            const float2 expected[] = {bottom, right, right + down, bottom, right + down,
                                       bottom + down};
            for (size_t i = 0; i < 6; ++i) expectNear(columns[0].points[i], expected[i]);
        }
        // The tile follows the skirts.
        const size_t tile = 6 * ((c.row ? 3u : 0u) + (c.column ? 1u : 0u));
        expectNear(pixelOf(s.vertices[tile], s), top);
    }
}

}  // namespace
}  // namespace pellmoor
