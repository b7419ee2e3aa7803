/*
 * Composes the world scene from short cell lists and checks what is drawn, in which order and
 * under which light and fog. Most tests build a World and a Camera, compose a Scene, draw the
 * expected sprite into a second Scene made by reference(), and look for its vertices as one exact
 * run in the first. The place of the run matters as much as its presence: index 0 means drawn
 * first and endsWith means drawn last. That is why many cases stand the player outside the listed
 * cells, where the figure cannot follow the sprite under test. The remaining tests compare vertex
 * counts, colours or the state left on the scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

#include "scene/SceneProbe.h"

namespace pellmoor {
namespace {

// Calendar fixtures: noon of a summer day (day 21) and of a winter day (day 7).
constexpr int64_t summerNoon = 30960;
// Minutes count from midnight of day 0, so this is 7 * 1440 + 720.
constexpr int64_t winterNoon = 10800;

// The last three arguments are the pose of the player's figure, which is fixed here. Tests that
// check the figure call the constructor themselves.
Scene compose(const World& w, const Camera& camera, std::vector<Cell> cells, int64_t frame = 0) {
    return Scene(w, frame, camera, cells, 0, 1, false);
}

// A scene in the state the world scene leaves for drawing a cell's scenery (scale 2) or its
// figures (scale 1), to draw the expected sprite into.
Scene reference(const Scene& composed, float2 anchor, float scale, float fog) {
    // Light and viewport are copied from the composed scene because vertices are compared exactly,
    // colours included. The new scene holds no vertices yet, so whatever is drawn into it is the
    // whole expected run.
    Scene s(composed.light, composed.viewport);
    s.artAnchor = anchor;
    s.artScale = scale;
    s.fog = fog;
    return s;
}

// Whether `part` appears in `whole` as one contiguous run, and where.
std::optional<size_t> find(const std::vector<Vertex>& whole, const std::vector<Vertex>& part) {
    // An empty part counts as not found; otherwise a reference that drew nothing would match
    // everywhere.
    if (part.empty() || part.size() > whole.size()) return std::nullopt;
    for (size_t i = 0; i + part.size() <= whole.size(); ++i) {
        if (std::equal(part.begin(), part.end(), whole.begin() + static_cast<ptrdiff_t>(i),
                       [](const Vertex& a, const Vertex& b) {
                           // Exact equality without a tolerance: the reference must go through the
                           // same arithmetic as the composed scene, with the same anchor, scale,
                           // fog and frame.
                           return a.position == b.position && a.color == b.color;
                       })) {
            return i;
        }
    }
    return std::nullopt;
}

// find reports the first match, so this holds only if the tail has no earlier copy in the scene.
// If the tail is longer than the whole, the subtraction wraps, but find has then returned nothing
// and the comparison is false.
bool endsWith(const std::vector<Vertex>& whole, const std::vector<Vertex>& tail) {
    return !tail.empty() && find(whole, tail) == whole.size() - tail.size();
}

// A flat summer ground cell, off the trail, with no variation, details or conifer: it draws one
// tile of exactly the season's colour.
constexpr Cell plainCell{19, 25};

TEST(WorldScene, EmptyCellListStillTakesTheLightOfTheHour) {
    struct Case {
        int64_t minute;
        float3 light;
    };
    const float3 day = noon;
    // The rows stand on both sides of each change of light: day from 06:00, dusk from 17:00 and
    // night from 20:00 until 05:59. With no cells to draw, fog and art scale must still be left at
    // 1.
    const Case cases[] = {
        {6720, day},                   // the start: 16:00
        {5 * 60 + 59, night},          // 05:59
        {6 * 60, day},                 // 06:00
        {16 * 60 + 59, day},           // 16:59
        {17 * 60, Scene::duskLight},   // 17:00
        {19 * 60 + 59, Scene::duskLight},
        {20 * 60, night},
        {23 * 60, night},
        {1440, night},                 // midnight of day 1
        {summerNoon, day},
    };
    for (const Case& c : cases) {
        const Scene s = compose(quietWorld(c.minute, {4, 9}), cameraOn({4, 9}), {});
        EXPECT_TRUE(s.vertices.empty());
        EXPECT_EQ(s.light, c.light) << "minute " << c.minute;
        EXPECT_EQ(s.fog, 1);
        EXPECT_EQ(s.artScale, 1);
    }
}

TEST(WorldScene, FogFollowsTheDistanceToThePlayer) {
    struct Case {
        float2 player;
        float fog;
    };
    // Fog is 1 up to 8 cells, then 1 - (distance - 8) / 3, and never less than 0.27: at 10 cells
    // it is 1/3, at 11 the formula would reach 0 and the floor takes over. The player's position
    // is rounded to a cell first. Unrounded, (19.4, 16.6) would be about 8.41 away and the tile
    // would already be dimmed.
    const Case cases[] = {
        {{19, 25}, 1},                  // on the cell
        {{19, 17}, 1},                  // 8 away
        {{19.4f, 16.6f}, 1},            // rounds to the cell 8 away
        {{10, 25}, 2.0f / 3},           // 9 away
        {{19, 35}, 1.0f / 3},           // 10 away
        {{8, 25}, 0.27f},               // 11 away
        {{19, 45}, 0.27f},              // 20 away
    };
    for (const Case& c : cases) {
        const Scene s = compose(quietWorld(summerNoon, c.player), cameraOn(plainCell), {plainCell});
        // The tile comes first; the player standing on the cell follows it.
        ASSERT_GE(s.vertices.size(), 6u);
        // Only the ground tile is checked, since the figure's own colours would not match the
        // summer ground.
        for (const Vertex& v : std::span(s.vertices).first(6)) {
            EXPECT_NEAR(v.color.x, 0.43f * c.fog, 1e-6f) << c.player.x << ',' << c.player.y;
            EXPECT_NEAR(v.color.y, 0.54f * c.fog, 1e-6f);
            EXPECT_NEAR(v.color.z, 0.28f * c.fog, 1e-6f);
        }
    }
}

// The cell's anchor is placed exactly on and just past each margin by moving the camera; a cell
// past the margin draws nothing, not even the player and the hare standing in it.
TEST(WorldScene, VisibilityMarginsAroundTheViewport) {
    const float w = PellmoorViewport::standardSize.x, h = PellmoorViewport::standardSize.y;
    const float beside = Scene::marginBeside, above = Scene::marginAbove, below = Scene::marginBelow;
    struct Case {
        float2 anchor;
        bool drawn;
    };
    const Case cases[] = {
        {{w + beside, 100}, true}, {{w + beside + 0.01f, 100}, false},
        {{-beside, 100}, true},    {{-beside - 0.01f, 100}, false},
        {{100, -above}, true},     {{100, -above - 0.01f}, false},
        {{100, h + below}, true},  {{100, h + below + 0.01f}, false},
    };
    World world = quietWorld(summerNoon, centre(plainCell));
    Hare hare;
    hare.position = centre(plainCell);
    world.hares.animals.push_back(hare);
    for (const Case& c : cases) {
        Camera camera = cameraOn(plainCell);
        // Moving the camera one way shifts the cell the other way on the screen, hence the minus
        // sign. The cell starts at the player anchor, so the difference is the exact shift needed
        // to bring it to c.anchor.
        camera.center = camera.center - (c.anchor - camera.viewport.playerAnchor());
        const float2 anchor = camera.screen(plainCell);
        // Makes sure the fixture itself put the anchor on the intended side, margin included,
        // since the rows differ by only a hundredth of a pixel and rounding could tip one over.
        // Without it a misplaced anchor would look like a scene error.
        ASSERT_EQ(anchor.x >= -beside && anchor.x <= w + beside && anchor.y >= -above &&
                      anchor.y <= h + below,
                  c.drawn)
            << "fixture misplaced the anchor at " << anchor.x << ',' << anchor.y;
        const Scene s = compose(world, camera, {plainCell});
        EXPECT_EQ(s.vertices.empty(), !c.drawn) << c.anchor.x << ',' << c.anchor.y;
        if (c.drawn) {
            // The ground tile alone is 6 vertices.
            EXPECT_GT(s.vertices.size(), 6u) << "hare and player are drawn too";
        }
    }
}

TEST(WorldScene, HaresAreDrawnOnlyWithinNineCells) {
    struct Case {
        float2 player;
        bool drawn;
    };
    const Case cases[] = {
        {{10, 25}, true},    // (9, 0) away
        {{19, 16}, true},    // (0, 9) away
        {{10, 24}, false},   // (9, 1) away: the square root of 82
        {{28, 26}, false},
    };
    for (const Case& c : cases) {
        World world = quietWorld(summerNoon, c.player);
        // The same world is composed without and then with the hare. Distance changes the fog but
        // not the number of vertices, so a larger count can only come from the hare.
        const size_t bare = compose(world, cameraOn(plainCell), {plainCell}).vertices.size();
        Hare hare;
        hare.position = centre(plainCell);
        world.hares.animals.push_back(hare);
        const size_t withHare = compose(world, cameraOn(plainCell), {plainCell}).vertices.size();
        EXPECT_EQ(withHare > bare, c.drawn) << c.player.x << ',' << c.player.y;
    }
}

// Each hare is drawn from its position at its age's stage, in the phase of its hop; mid-hop
// (phases 5 to 15 of a moving hare) it is lifted 2 pixels.
TEST(WorldScene, HarePhaseLiftAndStage) {
    struct Case {
        int64_t bornOn;
        int64_t frame;
        bool moving;
        bool facingLeft;
        int64_t phase;
        float lift;
        GrowthStage stage;
    };
    // Day 21 at summer noon.
    const Case cases[] = {
        {0, 0, true, false, 18, 0, GrowthStage::mature},
        {1, 0, true, true, 5, 2, GrowthStage::mature},
        {1, 0, false, false, 5, 0, GrowthStage::mature},
        {0, 10, true, false, 4, 0, GrowthStage::mature},
        {0, 21, true, false, 15, 2, GrowthStage::mature},
        {0, 22, true, false, 16, 0, GrowthStage::mature},
        {-6, 0, true, false, 0, 0, GrowthStage::mature},
        {21, 3, true, false, 12, 2, GrowthStage::young},
        {20, 0, false, true, 2, 0, GrowthStage::young},
        {19, 0, true, false, 11, 2, GrowthStage::juvenile},
        {17, 1, true, false, 14, 2, GrowthStage::juvenile},
        {16, 0, true, false, 2, 0, GrowthStage::mature},
    };
    const float2 position{19.3f, 25.2f};  // mid-hop, still in the plain cell
    for (const Case& c : cases) {
        // The player stands two cells away, near enough for full colour but outside the only
        // listed cell, so the hare is the last thing drawn.
        World world = quietWorld(summerNoon, {17, 25});
        Hare hare;
        hare.bornOn = c.bornOn;
        hare.position = position;
        hare.moving = c.moving;
        hare.facingLeft = c.facingLeft;
        world.hares.animals.push_back(hare);
        const Camera camera = cameraOn(plainCell);
        const Scene s = compose(world, camera, {plainCell}, c.frame);

        const float2 at = camera.screen(position, World::elevation(position));
        Scene expected = reference(s, camera.screen(plainCell), 1, 1);
        expected.hare(at, c.stage, c.phase, c.lift, c.facingLeft);
        EXPECT_TRUE(endsWith(s.vertices, expected.vertices))
            << "born " << c.bornOn << " frame " << c.frame;
        // 2 - lift turns 0 into 2 and 2 into 0. The wrong lift must not match, which shows that
        // the comparison above really depends on it.
        Scene otherLift = reference(s, camera.screen(plainCell), 1, 1);
        otherLift.hare(at, c.stage, c.phase, 2 - c.lift, c.facingLeft);
        EXPECT_FALSE(endsWith(s.vertices, otherLift.vertices));
    }
}

TEST(WorldScene, HaresKeepPopulationOrderWithinACell) {
    World world = quietWorld(summerNoon, {17, 25});
    Hare first, second;
    first.position = {19, 25};
    // Both positions round to cell (19, 25) and have the same depth, x + y = 44, so only the order
    // in the population decides which hare is drawn first.
    second.position = {18.6f, 25.4f};
    second.bornOn = 21;
    world.hares.animals = {first, second};
    const Camera camera = cameraOn(plainCell);
    const Scene s = compose(world, camera, {plainCell});
    Scene expected = reference(s, camera.screen(plainCell), 1, 1);
    expected.hare(camera.screen(first.position, World::elevation(first.position)),
                  GrowthStage::mature, 18, 0, false);
    // The later birth day shows in stage and phase: 21 * 11 + 66 = 297, and 297 % 24 = 9. Phase 9
    // would be lifted in a moving hare, but this one rests, so the lift is 0.
    expected.hare(camera.screen(second.position, World::elevation(second.position)),
                  GrowthStage::young, (21 * 11 + 66) % 24, 0, false);
    EXPECT_TRUE(endsWith(s.vertices, expected.vertices));
}

// Three families of at most four: a thirteenth hare near the player breaks the population's
// invariant and stops the frame rather than being dropped silently.
TEST(WorldScene, MoreHaresThanTheValleyHoldsIsAnError) {
    World world = quietWorld(summerNoon, centre(plainCell));
    Hare hare;
    hare.position = centre(plainCell);
    world.hares.animals.assign(12, hare);
    Hare far = hare;
    far.position = {40, 40};
    world.hares.animals.push_back(far);  // out of range: not grouped, not counted
    const Scene twelve = compose(world, cameraOn(plainCell), {plainCell});
    EXPECT_GT(twelve.vertices.size(), 6u);
    // Now thirteen hares are within range. The one at (40, 40) did not count, which is why the
    // scene above could still be composed with thirteen in the population.
    world.hares.animals.push_back(hare);
    EXPECT_THROW(compose(world, cameraOn(plainCell), {plainCell}), std::length_error);
}

TEST(WorldScene, PlayerIsDrawnInThePlayerCellOnly) {
    const float2 position{19.2f, 24.6f};
    World world = quietWorld(summerNoon, position);
    const Camera camera = cameraOn(plainCell);
    // The position rounds to (19, 25), the listed cell. The figure is still drawn at the exact
    // position, not at the cell's anchor.
    const Scene s(world, 0, camera, std::vector<Cell>{plainCell}, 0.5f, 2, true);
    Scene expected = reference(s, camera.screen(plainCell), 1, 1);
    expected.worldPerson(camera.screen(position, World::elevation(position)), 0.5f, 2, true);
    EXPECT_TRUE(endsWith(s.vertices, expected.vertices));

    // The neighbouring cell is on screen and close to the player, so the figure is missing here
    // only because its own cell is not in the list.
    const Scene elsewhere(world, 0, camera, std::vector<Cell>{Cell{20, 25}}, 0.5f, 2, true);
    EXPECT_FALSE(find(elsewhere.vertices, expected.vertices).has_value());
}

// The renderer finds the figure by this span: exactly the body's own vertices, without its
// shadow, wherever the player's cell falls in the list; empty when that cell is not drawn.
TEST(WorldScene, RecordsWhereThePlayersFigureLies) {
    const float2 position{19.2f, 24.6f};
    World world = quietWorld(summerNoon, position);
    const Camera camera = cameraOn(plainCell);
    // A second cell follows the player's, so the recorded span has to end before the vertices do.
    const Scene s(world, 0, camera, std::vector<Cell>{plainCell, Cell{20, 25}}, 0.5f, -1, false);
    Scene alone = reference(s, camera.screen(plainCell), 1, 1);
    const VertexSpan body =
        alone.worldPerson(camera.screen(position, World::elevation(position)), 0.5f, -1, false);
    ASSERT_GT(body.first, 0u);  // the shadow comes first and is left out
    // The body runs to the end of what worldPerson drew, so everything from body.first onward is
    // the figure.
    ASSERT_EQ(body.first + body.count, alone.vertices.size());
    const std::vector<Vertex> figure(alone.vertices.begin() + static_cast<ptrdiff_t>(body.first),
                                     alone.vertices.end());
    EXPECT_EQ(s.player.count, body.count);
    EXPECT_EQ(find(s.vertices, figure), s.player.first);
    EXPECT_LT(s.player.first + s.player.count, s.vertices.size());  // the next cell follows

    // The copy starts with the filled span of the previous frame. Composing must clear it, or the
    // span would point at vertices that are no longer the player's.
    Scene reused = s;
    reused.composeWorld(world, 0, camera, std::vector<Cell>{Cell{20, 25}}, 0.5f, -1, false);
    EXPECT_EQ(reused.player, VertexSpan{});
    world.position = {40, 40};  // the player's cell is in the list but off screen
    reused.composeWorld(world, 0, camera, std::vector<Cell>{Cell{40, 40}}, 0.5f, -1, false);
    EXPECT_EQ(reused.player, VertexSpan{});
}

TEST(WorldScene, WaterKinds) {
    struct Case {
        const char* name;
        Cell cell;
        int64_t minute;
        bool opened;
        bool frozen;
        bool enchanted;
        std::optional<bool> witheredReeds;  // none: no reeds on this cell
    };
    // Frozen and withered are separate: the inlet stays open in winter although its reeds wither,
    // while the revived basin freezes over and the reeds on its rim stay green.
    const Case cases[] = {
        {"pond in winter", {7, 1}, winterNoon, false, false, true, std::nullopt},
        {"inlet in winter", {7, 2}, winterNoon, false, false, true, true},
        {"inlet in summer", {7, 2}, summerNoon, false, false, true, false},
        {"revived basin in winter", {11, 15}, winterNoon, true, true, true, std::nullopt},
        {"revived basin in summer", {11, 15}, summerNoon, true, false, true, std::nullopt},
        {"revived basin rim in winter", {8, 13}, winterNoon, true, true, true, false},
        {"lake in summer", {30, 24}, summerNoon, false, false, false, std::nullopt},
        {"lake in winter", {30, 24}, winterNoon, false, true, false, std::nullopt},
    };
    for (const Case& c : cases) {
        // Three cells off keeps the player out of the cell under test and still within the 8 cells
        // where fog is 1, as the reference assumes.
        World world = quietWorld(c.minute, centre(c.cell) + float2{0, 3});
        if (c.opened) world.sluiceOpenedAt = c.minute - 100;
        const Camera camera = cameraOn(c.cell);
        const int64_t frame = 40;
        const Scene s = compose(world, camera, {c.cell}, frame);
        const float2 a = camera.screen(c.cell);
        const bool shallow = World::cover(c.cell) == World::Cover::shallowWater;
        const int64_t seed = cellHash(c.cell);

        Scene expected = reference(s, a, 2, 1);
        expected.lake(a, shallow, c.frozen, frame, seed, c.enchanted);
        // The reeds use the same seed as the water and come after it, shifted by (2, 1) from the
        // cell's anchor.
        if (c.witheredReeds) expected.reeds(a + float2{2, 1}, *c.witheredReeds, seed);
        // A match at 0 together with an equal count means the cell draws this water, its reeds if
        // any, and nothing else; in particular no ground tile lies underneath.
        EXPECT_EQ(find(s.vertices, expected.vertices), 0u) << c.name;
        EXPECT_EQ(s.vertices.size(), expected.vertices.size()) << c.name;
    }
}

TEST(WorldScene, DryBasinShowsItsBedUntilTheWaterArrives) {
    const Cell cell{11, 15};  // five steps from the basin's inlet: water 26 minutes after opening
    World world = quietWorld(summerNoon, {11, 18});
    world.sluiceOpenedAt = summerNoon - 25;
    const Camera camera = cameraOn(cell);
    const Scene dry = compose(world, camera, {cell});
    // Drawn once and used for both minutes: 12:00 and 12:01 have the same light, and both scenes
    // are composed at frame 0.
    Scene lake = reference(dry, camera.screen(cell), 2, 1);
    lake.lake(camera.screen(cell), false, false, 0, cellHash(cell), true);
    EXPECT_FALSE(find(dry.vertices, lake.vertices).has_value());

    // 25 minutes have passed since the opening; this makes it 26, the first minute with water in
    // this cell.
    world.minute += 1;
    const Scene wet = compose(world, camera, {cell});
    EXPECT_EQ(find(wet.vertices, lake.vertices), 0u);
}

TEST(WorldScene, PearTreesStayBareUntilAnHourAfterTheOpening) {
    struct Case {
        Cell cell;
        std::optional<int64_t> openedBefore;  // minutes before now
        Season season;
        bool fruit;
    };
    // The trees keep their winter look although the world is at summer noon. The change falls
    // between 59 and 60 minutes after the opening, and an opening in this very minute, 0, must
    // look the same as none at all.
    const Case cases[] = {
        {{8, 12}, std::nullopt, Season::winter, false},
        {{8, 12}, 0, Season::winter, false},
        {{8, 12}, 59, Season::winter, false},
        {{8, 12}, 60, Season::summer, true},
        {{6, 13}, 500, Season::summer, true},
        {{9, 11}, 59, Season::winter, false},
        {{9, 11}, 61, Season::summer, true},
    };
    for (const Case& c : cases) {
        World world = quietWorld(summerNoon, {4, 9});
        if (c.openedBefore) world.sluiceOpenedAt = summerNoon - *c.openedBefore;
        const Camera camera = cameraOn(c.cell);
        const Scene s = compose(world, camera, {c.cell});
        const float2 a = camera.screen(c.cell);
        Scene expected = reference(s, a, 2, 1);
        // The last argument depends on the column: 1 for the trees at x = 8, -1 for those at 6 and
        // 9.
        expected.tree(a, c.season, c.fruit, c.cell.x == 8 ? 1 : -1);
        EXPECT_TRUE(endsWith(s.vertices, expected.vertices))
            << c.cell.x << ',' << c.cell.y << " opened " << c.openedBefore.value_or(-1);
    }
}

// Within the cell the ground comes first, then the glow of the object in reach, then the
// object itself.
TEST(WorldScene, NearbyObjectGlowsBetweenGroundAndObject) {
    const Cell hearthCell{4, 10};
    const World world = quietWorld(summerNoon, {4, 9});
    // The hearth must be the object in reach, or there would be no glow to look for.
    ASSERT_EQ(world.nearbyInteraction(), WorldInteraction::hearth);
    const Camera camera = cameraOn(hearthCell);
    const int64_t frame = 30;
    const Scene s = compose(world, camera, {hearthCell}, frame);
    Scene glow = reference(s, camera.screen(hearthCell), 2, 1);
    glow.interactionGlow(camera.screen(hearthCell), frame);
    const auto at = find(s.vertices, glow.vertices);
    ASSERT_TRUE(at.has_value());
    EXPECT_GT(*at, 0u);
    const float3 stone{0.38f, 0.34f, 0.31f};
    // The first vertex in exactly the hearth's stone colour marks where the object begins. The
    // colour can be compared unscaled because noon light and fog 1 leave it as it is.
    const auto stoneAt = std::ranges::find_if(s.vertices, [&](const Vertex& v) { return rgb(v) == stone; });
    ASSERT_NE(stoneAt, s.vertices.end());
    EXPECT_GE(static_cast<size_t>(stoneAt - s.vertices.begin()), *at + glow.vertices.size());

    // Out of reach the glow is gone.
    const Scene away = compose(quietWorld(summerNoon, {4, 6}), camera, {hearthCell}, frame);
    EXPECT_FALSE(find(away.vertices, glow.vertices).has_value());
}

TEST(WorldScene, ComposingIntoAnOldSceneMatchesAFreshOne) {
    World world;  // the start, with its six hares
    const Camera camera = cameraOn({4, 9});
    std::vector<Cell> cells;
    for (int64_t y = 0; y < 20; ++y)
        for (int64_t x = 0; x < 20; ++x) cells.push_back({x, y});
    // Back to front: by x + y, and by y within one diagonal, so (1, 0) comes before (0, 1). Both
    // scenes get this same list.
    std::ranges::sort(cells, [](Cell a, Cell b) {
        return a.x + a.y != b.x + b.y ? a.x + a.y < b.x + b.y : a.y < b.y;
    });
    const Scene fresh(world, 7, camera, cells, 0.25f, 1, false);

    // Each piece of state that composing has to replace is first set to something else: light,
    // viewport, fog, anchor, scale and a leftover rectangle.
    Scene reused(Scene::duskLight, {{640, 360}});
    reused.fog = 0.1f;
    reused.artAnchor = {5, 5};
    reused.artScale = 3;
    reused.rect({0, 0}, 1, 1, {1, 1, 1}, true);
    reused.composeWorld(world, 7, camera, cells, 0.25f, 1, false);
    ASSERT_EQ(reused.vertices.size(), fresh.vertices.size());
    // With equal sizes, a match at 0 means the two vertex lists are identical.
    EXPECT_TRUE(find(reused.vertices, fresh.vertices) == 0u);
    EXPECT_EQ(reused.light, fresh.light);
    EXPECT_EQ(reused.viewport.size, camera.viewport.size);

    // With no cells nothing is drawn afterwards to overwrite the drawing state, so the defaults
    // seen here come from the reset itself.
    reused.composeWorld(world, 7, camera, {}, 0.25f, 1, false);
    EXPECT_TRUE(reused.vertices.empty());
    EXPECT_EQ(reused.fog, 1);
    EXPECT_EQ(reused.artAnchor, (float2{0, 0}));
    EXPECT_EQ(reused.artScale, 1);
}

}  // namespace
}  // namespace pellmoor
