// Ground tiles, their small details, the channel, the dry basin bed and the hand-placed landmarks.
#include "scene/Ground.h"

namespace pellmoor {

namespace {

constexpr int64_t mapEdge = valleySize - 1;
constexpr float skirtDepth = 4;

float3 minus(float3 c, float s) { return {c.x - s, c.y - s, c.z - s}; }

// Fold a colour towards a tint: k * c + add on each channel.
float3 blend(float3 c, float k, float3 add) {
    return {k * c.x + add.x, k * c.y + add.y, k * c.z + add.z};
}

// Two small per-cell numbers that keep neighbouring tiles from looking alike: m7 changes in
// blocks of 3 x 4 cells, m9 from cell to cell.
int64_t blockVariation(Cell c) { return ((c.x / 3) * 11 + (c.y / 4) * 17) % 7; }
int64_t cellVariation(Cell c) { return (19 * c.x + 13 * c.y + c.x * c.y) % 9; }

// Darker for the block and cell variation and for slopes facing away: each unit by which the
// top corner stands above the bottom, or the left above the right, adds 7 art pixels.
float tileShade(const GroundCell& g) {
    const auto [top, right, bottom, left] = g.corners;
    return 0.009f * static_cast<float>(blockVariation(g.cell)) +
           0.004f * static_cast<float>(cellVariation(g.cell)) +
           0.013f * ((bottom.y - top.y) - 11) + 0.013f * (right.y - left.y);
}

// The world's front edges show an earthen face under their outer border so the valley reads as
// a block of land rather than a sheet: row 47 under its left-to-bottom edge, column 47 under its
// bottom-to-right edge (in shadow, so darker). The row's face carries two stones, one of them
// hanging just below the face.
void edgeSkirts(Scene& scene, const GroundCell& g) {
    const auto [top, right, bottom, left] = g.corners;
    const float2 down{0, skirtDepth};
    if (g.cell.y == mapEdge) {
        scene.quad(left, bottom, bottom + down, left + down, {0.34f, 0.30f, 0.22f}, true, 1);
        const float2 p = bottom + 0.43f * (left - bottom);
        scene.rect(p + float2{-3, 2}, 3, 1, {0.4522f, 0.399f, 0.2926f}, true);
        scene.rect(p + float2{0, 5}, 2, 1, {0.204f, 0.18f, 0.132f}, true);
    }
    if (g.cell.x == mapEdge) {
        scene.quad(bottom, right, right + down, bottom + down, {0.2516f, 0.222f, 0.1628f}, true,
                   1);
    }
}

bool inOrchardCorner(Cell c) { return c.x < 15 && c.y < 15; }

void rock(Scene& scene, float2 a) {
    scene.rect(a + float2{-4, -1}, 7, 3, {0.253f, 0.2585f, 0.231f}, true);
    scene.rect(a + float2{-3, -3}, 5, 3, {0.46f, 0.47f, 0.42f}, true);
    scene.rect(a + float2{-2, -3}, 3, 1, {0.5704f, 0.5828f, 0.5208f}, true);
}

// A tuft in shades of the season's ground, so it keeps its colour on shore and marsh tints.
void grassTuft(Scene& scene, float2 a, Cell c, int64_t k, float3 base) {
    const float2 t = a + float2{static_cast<float>(2 * k - 5),
                                static_cast<float>((c.x + c.y) % 3 - 1)};
    scene.rect(t, 2, 1, base * 0.76f, true);
    scene.rect(t + float2{1, -1}, 1, 1, base * 1.19f, true);
    scene.rect(t + float2{5, -1}, 1, 1, base * 0.82f, true);
}

void pebbles(Scene& scene, float2 a) {
    scene.rect(a + float2{2, 0}, 2, 1, {0.55f, 0.51f, 0.40f}, true);
    scene.rect(a + float2{1, 1}, 3, 1, {0.4125f, 0.3825f, 0.30f}, true);
}

// A strip along the channel's length, half-width w cells either side of its column.
void channelStrip(Scene& scene, const Camera& camera, float2 anchor, float y, float w,
                  float3 color) {
    const float column = static_cast<float>(World::channelColumn);
    const float l = column - w, r = column + w, up = y - 0.5f, down = y + 0.5f;
    scene.quad(artPoint(camera, anchor, {l, up}), artPoint(camera, anchor, {r, up}),
               artPoint(camera, anchor, {r, down}), artPoint(camera, anchor, {l, down}), color,
               true, 1);
}

}  // namespace

float3 seasonGround(Season season) {
    switch (season) {
        case Season::spring: return {0.34f, 0.53f, 0.31f};
        case Season::summer: return {0.43f, 0.54f, 0.28f};
        case Season::autumn: return {0.45f, 0.47f, 0.29f};
        case Season::winter: return {0.72f, 0.79f, 0.79f};
    }
    return {};
}

float3 coverTint(float3 base, World::Cover cover, bool onTrail) {
    switch (cover) {
        case World::Cover::shore: return blend(base, 0.46f, {0.34f, 0.29f, 0.19f});
        case World::Cover::marsh: return blend(base, 0.75f, {0.03f, 0.06f, 0.03f});
        default: return onTrail ? blend(base, 0.65f, {0.21f, 0.17f, 0.10f}) : base;
    }
}

float2 artPoint(const Camera& camera, float2 anchor, float2 w) {
    return anchor + (camera.screen(w, World::elevation(w)) - anchor) * 0.5f;
}

void groundTile(Scene& scene, const GroundCell& g, Season season, const World& world,
                const Camera& camera, int64_t frame) {
    const Cell c = g.cell;
    const float2 a = g.anchor;
    const bool onTrail = g.trail;
    const float3 base = minus(seasonGround(season), tileShade(g));

    edgeSkirts(scene, g);
    const auto [top, right, bottom, left] = g.corners;
    scene.quad(top, right, bottom, left, coverTint(base, g.cover, onTrail), true, 1);

    if (!inOrchardCorner(c) && !onTrail && g.seed % 17 == 0) rock(scene, a);
    if (const int64_t k = (7 * c.x + 11 * c.y) % 5; k <= 2) grassTuft(scene, a, c, k, base);
    if ((13 * c.x + 7 * c.y) % 11 == 1) pebbles(scene, a);
    if (World::channel(c)) channelCell(scene, g, world, camera, frame);
}

void channelCell(Scene& scene, const GroundCell& g, const World& world, const Camera& camera,
                 int64_t frame) {
    const float2 a = g.anchor;
    const float x = static_cast<float>(g.cell.x), y = static_cast<float>(g.cell.y);
    channelStrip(scene, camera, a, y, 0.16f, {0.24f, 0.22f, 0.18f});
    for (const float dy : {-0.31f, 0.16f}) {
        scene.rect(artPoint(camera, a, {x + -0.19f, y + dy}), 2, 1, {0.4437f, 0.4263f, 0.3219f},
                   true);
        scene.rect(artPoint(camera, a, {x + 0.18f, y + dy}), 2, 1, {0.51f, 0.49f, 0.37f}, true);
    }
    if (!world.channelHasWater(g.cell)) return;
    channelStrip(scene, camera, a, y, 0.105f, {0.23f, 0.57f, 0.65f});
    // The glint drifts downstream a twelfth of a cell every 6 frames, each row three steps
    // behind the one above.
    const int64_t k = (3 * (World::basinInlet.y - g.cell.y) + frame / 6) % 12;
    scene.rect(artPoint(camera, a, {x, y - 0.5f + static_cast<float>(k) / 12}), 1, 1,
               {0.72f, 0.95f, 0.74f}, false);
}

void dryBasinBed(Scene& scene, const GroundCell& g) {
    const float k = 1 - 0.018f * static_cast<float>(g.seed % 9);
    const float3 mud{0.47f * k, 0.38f * k, 0.27f * k};
    const auto [top, right, bottom, left] = g.corners;
    scene.quad(top, right, bottom, left, mud, true, 1);
    const float3 crack = mud * 0.68f;
    const float2 a = g.anchor;
    scene.rect(a + float2{-3, -1}, 4, 1, crack, true);
    scene.rect(a, 2, 1, crack, true);
    scene.rect(a + float2{1, 1}, 1, 1, crack, true);
    if (g.cover == World::Cover::shallowWater && g.seed % 5 == 0) {
        scene.reeds(a + float2{2, 1}, true, g.seed);
    }
}

void stakeGroup(Scene& scene, float2 a) {
    const float3 foot{0.38f, 0.26f, 0.16f}, pole{0.73f, 0.61f, 0.32f};
    // Three stakes rising to the upper right; each pole starts three rows above its foot.
    const std::array<std::array<float2, 2>, 3> stakes{{{float2{-5, 0}, float2{-5, -3}},
                                                       {float2{-2, -1.5f}, float2{-2, -4.5f}},
                                                       {float2{1, -3}, float2{1, -6}}}};
    for (const auto& [footAt, poleAt] : stakes) {
        scene.rect(a + footAt, 2, 3, foot, true);
        scene.rect(a + poleAt, 1, 4, pole, true);
    }
}

void sluiceFrame(Scene& scene, float2 a, bool opened) {
    const float3 beam{0.37f, 0.25f, 0.17f}, post{0.49f, 0.34f, 0.24f};
    scene.rect(a + float2{-4, -6}, 8, 2, beam, true);
    scene.rect(a + float2{-4, -6}, 2, 7, post, true);
    scene.rect(a + float2{3, -6}, 2, 7, post, true);
    // Once opened the board is gone and the channel's water shows through the frame.
    if (!opened) scene.rect(a + float2{-2, -4}, 5, 5, beam, true);
}

// The fire and flame ignore the light of the hour, so the hearth glows at night.
void hearth(Scene& scene, float2 a, int64_t frame) {
    scene.rect(a + float2{-5, -1}, 10, 4, {0.38f, 0.34f, 0.31f}, true);
    scene.rect(a + float2{-2, -5}, 5, 6, {1.0f, 0.52f, 0.16f}, false);
    const float f = static_cast<float>((frame / 12) % 2);
    scene.rect(a + float2{0, -7 - f}, 2, 6, {1.0f, 0.79f, 0.31f}, false);
}

}  // namespace pellmoor
