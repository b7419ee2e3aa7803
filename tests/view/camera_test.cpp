/*
 * Checks the path from a point on the land to the screen and back. Camera::project flattens a
 * ground point and its height, screen shifts the result by the camera's centre and the viewport's
 * anchor, and clip turns pixels into clip space. In the other direction pick and interaction take
 * a pixel and name the tile or object drawn there, choosing only among the cells they are given.
 * Several tests centre the camera on a cell first, which puts that cell at (180, 119).
 */
#include <gtest/gtest.h>

#include <unordered_set>
#include <vector>

#include "view/Camera.h"
#include "view/Exploration.h"
#include "world/World.h"

namespace pellmoor {
namespace {

// A camera centred on a cell's ground point: that cell's centre is drawn exactly at the anchor.
Camera centredOn(Cell c, PellmoorViewport viewport = PellmoorViewport::standard()) {
    // The elevation has to go into the centre too: taken at height 0, it would leave the cell 14
    // pixels off the anchor for each unit of height.
    return Camera{Camera::project(centre(c), World::elevation(centre(c))), viewport};
}

TEST(CameraTest, IsometricProjection) {
    struct Case {
        float2 point;
        float height;
        float2 expected;
    };
    // The rows follow x = 22 (px - py) and y = 11 (px + py) - 14 height. For (4, 9) at 1.5 that is
    // 22 * -5 = -110 and 143 - 21 = 122.
    const Case cases[] = {
        {{0, 0}, 0, {0, 0}},       {{1, 0}, 0, {22, 11}},      {{0, 1}, 0, {-22, 11}},
        {{0, 0}, 1, {0, -14}},     {{4, 9}, 1.5f, {-110, 122}}, {{-2, 3}, -1, {-110, 25}},
        {{0.5f, 0.5f}, 0, {0, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y << " at " << c.height);
        EXPECT_EQ(Camera::project(c.point, c.height), c.expected);
    }
}

TEST(CameraTest, ThePlayersCellIsDrawnAtTheAnchor) {
    const Camera camera = centredOn({4, 9});
    EXPECT_EQ(camera.viewport.playerAnchor(), (float2{180, 119}));
    EXPECT_EQ(camera.screen(Cell{4, 9}), (float2{180, 119}));
    EXPECT_EQ(camera.screen(centre({4, 9}), World::elevation(centre({4, 9}))), (float2{180, 119}));
    // A step in x moves the picture right and down; a step in y left and down.
    const float h = 0.75f;
    const float2 base = camera.screen(float2{4, 9}, h);
    EXPECT_EQ(camera.screen(float2{5, 9}, h) - base, (float2{22, 11}));
    EXPECT_EQ(camera.screen(float2{4, 10}, h) - base, (float2{-22, 11}));
    EXPECT_EQ(camera.screen(float2{4, 9}, h + 1) - base, (float2{0, -14}));
}

TEST(CameraTest, ViewportAnchorAndClipSpace) {
    struct Case {
        float2 size, point, clip;
    };
    // Pixels count downwards but clip space points up, so y flips: (90, 153) in 360 x 204 gives 90
    // / 180 - 1 = -0.5 and 1 - 153 / 102 = -0.5.
    const Case cases[] = {
        {{360, 204}, {0, 0}, {-1, 1}},   {{360, 204}, {360, 204}, {1, -1}},
        {{360, 204}, {180, 102}, {0, 0}}, {{360, 204}, {90, 153}, {-0.5f, -0.5f}},
        {{640, 360}, {640, 360}, {1, -1}}, {{640, 360}, {0, 360}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y << " at " << c.point.x
                                        << ", " << c.point.y);
        EXPECT_EQ(PellmoorViewport{c.size}.clip(c.point), c.clip);
    }
    EXPECT_EQ(PellmoorViewport::standard().size, (float2{360, 204}));
    // The anchor lies 17 pixels below the middle: 360 / 2 + 17 = 197 here, 204 / 2 + 17 = 119 in
    // the standard view.
    EXPECT_EQ((PellmoorViewport{{640, 360}}.playerAnchor()), (float2{320, 197}));
}

// A view of any size in points gives whole art pixels of three points, never an empty raster.
// The camera closes a sixth of its gap in a 60 Hz frame, half of it in the longest step
// a frame takes, and never overshoots however long the frame.
TEST(CameraTest, FollowingEasesByTheFramesLength) {
    const float2 target{500, 300};
    // The rows fit a closed share of ten times the seconds, capped at 1: 0.05 s closes half of
    // (60, -30), 0.1 s and 3 s close all of it, and a frame of no length moves nothing.
    const struct {
        float seconds;
        float2 gap;
    } cases[] = {{1.0f / 60, {50, -25}}, {0.05f, {30, -15}}, {0.1f, {0, 0}}, {3.0f, {0, 0}}, {0, {60, -30}}};
    for (const auto& c : cases) {
        Camera camera;
        camera.center = target + float2{60, -30};
        camera.follow(target, c.seconds);
        EXPECT_NEAR(camera.center.x - target.x, c.gap.x, 1e-3) << c.seconds;
        EXPECT_NEAR(camera.center.y - target.y, c.gap.y, 1e-3) << c.seconds;
    }
}

// Three points make one pixel and the quotient is not rounded, so 721 points give 721 / 3. Each
// side is at least 1: 2 x 900 becomes 1 x 300, and a view of no size 1 x 1.
TEST(CameraTest, ViewportOfAViewInPoints) {
    struct Case {
        float2 points;
        float2 pixels;
    };
    const Case cases[] = {
        {{1080, 612}, {360, 204}}, {{721, 409}, {721.0f / 3, 409.0f / 3}},
        {{2, 900}, {1, 300}},      {{0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points.x << " x " << c.points.y);
        EXPECT_EQ(PellmoorViewport::ofView(c.points.x, c.points.y).size, c.pixels);
    }
    EXPECT_EQ(PellmoorViewport::pixelAt({300, 151}), (float2{100, 151.0f / 3}));
    EXPECT_EQ(PellmoorViewport::pointAt({100, 50.5f}), (float2{300, 151.5f}));
}

TEST(CameraTest, CornersRunTopRightBottomLeftOnTheGround) {
    const Camera camera{{0, 0}};
    // (20, 20) lies on flat land at height 0.
    const std::array<float2, 4> expected{float2{180, 548}, float2{202, 559}, float2{180, 570},
                                         float2{158, 559}};
    EXPECT_EQ(camera.corners({20, 20}), expected);
    // On a slope each corner takes its own height.
    const auto sloped = camera.corners({4, 9});
    // The top corner is half a cell back on both axes. On flat land the bottom one lies 22 pixels
    // lower, so another distance shows that the slope was used.
    const float2 top{3.5f, 8.5f};
    EXPECT_EQ(sloped[0], camera.screen(top, World::elevation(top)));
    EXPECT_NE(sloped[0].y + 22, sloped[2].y);
}

TEST(CameraTest, NeighbouringTilesShareCornersExactly) {
    // A corner's height must depend on its point alone, not on the cell asking, or tiles on a
    // slope would part at their edges. The right corner of a cell and the top of its neighbour in
    // x are both (x + 0.5, y - 0.5).
    const Camera camera = centredOn({4, 9});
    const Cell cells[] = {{4, 9}, {10, 37}, {40, 10}, {17, 12}, {0, 0}, {46, 46}};
    for (Cell c : cells) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        const auto here = camera.corners(c);
        const auto right = camera.corners({c.x + 1, c.y});
        const auto below = camera.corners({c.x, c.y + 1});
        EXPECT_EQ(here[1], right[0]);
        EXPECT_EQ(here[2], right[3]);
        EXPECT_EQ(here[3], below[0]);
        EXPECT_EQ(here[2], below[1]);
    }
}

TEST(CameraTest, PickingTiles) {
    const Camera camera{{0, 0}};
    const Cell a{20, 20}, b{21, 20};
    const auto corners = camera.corners(a);
    // The right and bottom corners of a are the top and left ones of b, so this midpoint lies on
    // both outlines and only the list order can decide.
    const float2 sharedEdge{(corners[1].x + corners[2].x) * 0.5f,
                            (corners[1].y + corners[2].y) * 0.5f};
    struct Case {
        const char* what;
        float2 point;
        std::vector<Cell> from;
        std::optional<Cell> expected;
    };
    // The last listed tile that contains the point wins. The top corner is at y = 548, and the two
    // tolerance rows bracket a margin between 0.0004 and 0.0006 pixels.
    const Case cases[] = {
        {"empty list", camera.screen(a), {}, std::nullopt},
        {"centre", camera.screen(a), {a}, a},
        {"centre, other tile listed", camera.screen(a), {b}, std::nullopt},
        {"shared edge goes to the later", sharedEdge, {a, b}, b},
        {"shared edge, reversed", sharedEdge, {b, a}, a},
        {"just above the top, within tolerance", {180, 548 - 0.0004f}, {a}, a},
        {"above the top, beyond tolerance", {180, 548 - 0.0006f}, {a}, std::nullopt},
        {"far away", {0, 0}, {a, b}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(camera.pick(c.point, c.from), c.expected);
    }
}

TEST(CameraTest, PickingFromTheRevealedTilesAtAnyViewportSize) {
    Exploration exploration;
    exploration.update({4, 9});
    const Camera small{Camera::project({4, 9}, 0)};
    const Camera large{small.center, PellmoorViewport{{640, 360}}};
    EXPECT_EQ(small.screen(Cell{7, 4}) - small.screen(Cell{4, 9}),
              large.screen(Cell{7, 4}) - large.screen(Cell{4, 9}));
    for (const Camera& camera : {small, large}) {
        const float2 point = camera.screen(Cell{7, 4});
        EXPECT_EQ(camera.pick(point, exploration.visible), (Cell{7, 4}));
        EXPECT_EQ(camera.pick(point + float2{10, 0}, exploration.visible), (Cell{7, 4}));
    }
}

struct Box {
    WorldInteraction object;
    float w, t, b;  // half-width, top and bottom in half pixels
};
constexpr Box boxes[] = {{WorldInteraction::sluice, 6, -8, 3},
                         {WorldInteraction::hearth, 6, -8, 3},
                         {WorldInteraction::portal, 12, -26, 2},
                         {WorldInteraction::pear, 14, -37, 2}};

const std::unordered_set<Cell> allObjectCells{{7, 3}, {4, 10}, {3, 4}, {8, 12}};

TEST(CameraTest, ObjectsAreHitWithinTheirBoxes) {
    for (const Box& box : boxes) {
        SCOPED_TRACE(static_cast<int>(box.object));
        const Camera camera = centredOn(cellOf(box.object));
        const float2 s{180, 119};  // the object's cell, by the choice of centre
        struct Offset {
            float2 by;
            bool hit;
        };
        // The edges of a box still hit and one pixel beyond misses. With the factor 2 the sluice
        // reaches 12 pixels to each side, 16 up and 6 down from its cell.
        const Offset offsets[] = {
            {{0, 0}, true},
            {{-2 * box.w, 2 * box.t}, true},       {{2 * box.w, 2 * box.b}, true},
            {{2 * box.w + 1, 0}, false},           {{-2 * box.w - 1, 0}, false},
            {{0, 2 * box.t - 1}, false},           {{0, 2 * box.b + 1}, false},
        };
        for (const Offset& o : offsets) {
            SCOPED_TRACE(testing::Message() << o.by.x << ", " << o.by.y);
            const auto hit = camera.interaction(s + o.by, allObjectCells);
            EXPECT_EQ(hit, o.hit ? std::optional(box.object) : std::nullopt);
        }
    }
}

TEST(CameraTest, UnrevealedObjectsCannotBeHit) {
    const Camera camera = centredOn({3, 4});
    const float2 portal = camera.screen(Cell{3, 4});
    struct Case {
        std::unordered_set<Cell> seen;
        std::optional<WorldInteraction> expected;
    };
    // Only the object's own cell counts: seeing the neighbour (3, 5) and the other three objects'
    // cells does not make the portal at (3, 4) a hit.
    const Case cases[] = {
        {{}, std::nullopt},
        {{{3, 4}}, WorldInteraction::portal},
        {{{7, 3}, {4, 10}, {8, 12}, {3, 5}}, std::nullopt},
        {allObjectCells, WorldInteraction::portal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seen.size() << " cells seen");
        EXPECT_EQ(camera.interaction(portal, c.seen), c.expected);
    }
}

}  // namespace
}  // namespace pellmoor
