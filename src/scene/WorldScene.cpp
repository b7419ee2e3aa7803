// The world as the player sees it: the visible cells back to front, each with its ground or
// water, its scenery, the hares standing in it and, in the player's cell, the player.
#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "scene/Ground.h"
#include "scene/Scene.h"

namespace pellmoor {

namespace {

constexpr std::array<Cell, 3> stakeCells{Cell{5, 8}, Cell{6, 7}, Cell{6, 8}};
// Beyond this many cells from the player hares are not drawn.
constexpr float hareRange = 9;
// The valley never holds more hares: three families of at most four.
constexpr size_t maxHares = 12;

// Daylight from 6 to 16, dusk from 17 to 19, night otherwise; the light switches on the hour.
float3 lightOfHour(int64_t minute) {
    const int64_t hour = hourOfDay(minute);
    if (hour >= 6 && hour <= 16) return {1, 1, 1};
    if (hour >= 17 && hour <= 19) return Scene::duskLight;
    return {0.43f, 0.51f, 0.76f};
}

// Full brightness up to 8 cells from the player, then falling to a floor of 0.27.
float distanceFog(float d) { return std::max(std::min((11 - d) / 3, 1.0f), 0.27f); }

bool onScreen(float2 anchor, float2 size) {
    return anchor.x >= -Scene::marginBeside && anchor.x <= size.x + Scene::marginBeside &&
           anchor.y >= -Scene::marginAbove && anchor.y <= size.y + Scene::marginBelow;
}

float cellDistance(Cell c, Cell player) {
    const int64_t dx = c.x - player.x, dy = c.y - player.y;
    return std::sqrt(static_cast<float>(dx * dx + dy * dy));
}

// The valley's geography is a pure function of the cell, so every frame would work out the
// same heights, covers and trees again: they are worked out once, on first use, for the valley's
// cells and the tile corners between them. Cells outside the valley are computed.

struct CellFacts {
    float height;  // elevation at the cell's centre
    World::Cover cover;
    bool trail;
    std::optional<World::Conifer> conifer;
    int64_t seed;  // cellHash
};

CellFacts factsOf(Cell c) {
    return {World::elevation(centre(c)), World::cover(c), World::trail(c), World::conifer(c),
            cellHash(c)};
}

const CellFacts& valleyFacts(Cell c) {
    static const auto table = [] {
        std::array<CellFacts, valleySize * valleySize> t;
        for (int64_t y = 0; y < valleySize; ++y)
            for (int64_t x = 0; x < valleySize; ++x) t[y * valleySize + x] = factsOf({x, y});
        return t;
    }();
    return table[c.y * valleySize + c.x];
}

CellFacts facts(Cell c) { return inValley(c) ? valleyFacts(c) : factsOf(c); }

// The height of the tile corner (x - 0.5, y - 0.5): the top corner of cell (x, y).
float cornerHeightOf(int64_t x, int64_t y) {
    return World::elevation({static_cast<float>(x) - 0.5f, static_cast<float>(y) - 0.5f});
}

float cornerHeight(int64_t x, int64_t y) {
    constexpr int64_t n = valleySize + 1;
    static const auto table = [] {
        std::array<float, n * n> t;
        for (int64_t j = 0; j < n; ++j)
            for (int64_t i = 0; i < n; ++i) t[j * n + i] = cornerHeightOf(i, j);
        return t;
    }();
    const bool inside = x >= 0 && x < n && y >= 0 && y < n;
    return inside ? table[y * n + x] : cornerHeightOf(x, y);
}

// The cell's corners, top, right, bottom, left, at the points the camera gives them, halved
// about the anchor so that the magnification lands them back on those points.
std::array<float2, 4> tileCorners(const Camera& camera, Cell c, float2 anchor) {
    const float x = static_cast<float>(c.x), y = static_cast<float>(c.y);
    auto art = [&](float2 point, float height) {
        return anchor + (camera.screen(point, height) - anchor) * 0.5f;
    };
    return {art({x - 0.5f, y - 0.5f}, cornerHeight(c.x, c.y)),
            art({x + 0.5f, y - 0.5f}, cornerHeight(c.x + 1, c.y)),
            art({x + 0.5f, y + 0.5f}, cornerHeight(c.x + 1, c.y + 1)),
            art({x - 0.5f, y + 0.5f}, cornerHeight(c.x, c.y + 1))};
}

// Everything the cells share, worked out once per frame.
struct FrameValues {
    const World& world;
    const Camera& camera;
    int64_t frame;
    Season season;
    int64_t day;
    std::optional<WorldInteraction> nearby;
    Cell player;
    bool revived;
    // The hares close enough to be drawn, with their cells, in population order.
    std::array<const Hare*, maxHares> hares{};
    std::array<Cell, maxHares> hareCells{};
    size_t hareCount = 0;
    Cell nearbyCell = nearby ? cellOf(*nearby) : Cell{};
    Cell portal = cellOf(WorldInteraction::portal);
    Cell sluice = cellOf(WorldInteraction::sluice);
    Cell hearth = cellOf(WorldInteraction::hearth);
};

void groupNearHares(FrameValues& f) {
    for (const Hare& hare : f.world.hares.animals) {
        const Cell at(hare.position);
        if (cellDistance(at, f.player) > hareRange) continue;
        if (f.hareCount == maxHares) throw std::length_error("more hares than the valley holds");
        f.hares[f.hareCount] = &hare;
        f.hareCells[f.hareCount] = at;
        ++f.hareCount;
    }
}

void drawWater(Scene& scene, const FrameValues& f, const GroundCell& g) {
    const Cell c = g.cell;
    const bool basin = World::orchardBasin(c);
    if (basin && !f.world.lakeHasWater(c)) {
        dryBasinBed(scene, g);
        return;
    }
    // The pond, the inlet and the revived basin carry the sluice's enchanted water; the pond
    // and the inlet keep running through winter while the lakes freeze.
    const bool winter = f.season == Season::winter;
    bool enchanted = true, frozen = false;
    if (!World::pond(c)) {
        enchanted = basin || c == World::gateInlet;
        frozen = winter && c != World::gateInlet;
    }
    const bool shallow = g.cover == World::Cover::shallowWater;
    scene.lake(g.anchor, shallow, frozen, f.frame, g.seed, enchanted);
    if (shallow && g.seed % 5 == 0) scene.reeds(g.anchor + float2{2, 1}, winter && !basin, g.seed);
}

void drawScenery(Scene& scene, const FrameValues& f, const GroundCell& g) {
    const Cell c = g.cell;
    const float2 a = g.anchor;
    const bool winter = f.season == Season::winter;
    if (std::ranges::find(stakeCells, c) != stakeCells.end()) stakeGroup(scene, a);
    if (f.nearby && f.nearbyCell == c) scene.interactionGlow(a, f.frame);
    if (c == f.portal) scene.arch(a);
    if (g.cover == World::Cover::marsh && g.seed % 3 != 0) scene.reeds(a, winter, g.seed);
    const std::optional<World::Conifer> conifer = g.conifer;
    if (conifer == World::Conifer::spruce) {
        scene.drawConifer(a, winter, g.seed, true, std::nullopt, GrowthStage::mature);
    } else if (conifer == World::Conifer::pine) {
        // The mature pine's art is drawn at its own scale.
        scene.artScale = 1;
        scene.maturePine(a, winter, g.seed);
        scene.artScale = 2;
    } else if (std::ranges::find(World::pearTrees, c) != World::pearTrees.end()) {
        // Bare winter trees until the revived lake has fed them for an hour.
        scene.tree(a, f.revived ? f.season : Season::winter, f.revived, c.x % 3 - 1);
    }
    if (c == f.sluice) sluiceFrame(scene, a, f.world.sluiceOpenedAt.has_value());
    if (c == f.hearth) hearth(scene, a, f.frame);
}

void drawHares(Scene& scene, const FrameValues& f, Cell c) {
    for (size_t i = 0; i < f.hareCount; ++i) {
        if (f.hareCells[i] != c) continue;
        const Hare& hare = *f.hares[i];
        const float2 at = f.camera.screen(hare.position, World::elevation(hare.position));
        const int64_t phase = (hare.bornOn * 11 + f.frame + 66) % 24;
        // Lifted in the middle of a hop.
        const float lift = hare.moving && phase >= 5 && phase <= 15 ? 2 : 0;
        scene.hare(at, growthStage(hare.bornOn, f.day), phase, lift, hare.facingLeft);
    }
}

void drawCell(Scene& scene, const FrameValues& f, Cell c, float stride, int64_t facing,
              bool running) {
    const float d = cellDistance(c, f.player);
    scene.fog = distanceFog(d);
    const CellFacts here = facts(c);
    const float2 a = f.camera.screen(centre(c), here.height);
    if (!onScreen(a, scene.viewport.size)) return;
    scene.artAnchor = a;
    scene.artScale = 2;

    const GroundCell g{.cell = c,
                       .anchor = a,
                       .corners = tileCorners(f.camera, c, a),
                       .cover = here.cover,
                       .seed = here.seed,
                       .trail = here.trail,
                       .conifer = here.conifer};

    if (g.cover == World::Cover::shallowWater || g.cover == World::Cover::deepWater) {
        drawWater(scene, f, g);
        return;
    }
    groundTile(scene, g, f.season, f.world, f.camera, f.frame);
    drawScenery(scene, f, g);

    scene.artScale = 1;
    if (d <= hareRange) drawHares(scene, f, c);
    if (c == f.player) {
        const float2 p = f.world.position;
        const float2 at = f.camera.screen(p, World::elevation(p));
        scene.player = scene.worldPerson(at, stride, facing, running);
    }
}

}  // namespace

Scene::Scene(const World& world, int64_t frame, const Camera& camera, std::span<const Cell> cells,
             float stride, int64_t facing, bool running) {
    composeWorld(world, frame, camera, cells, stride, facing, running);
}

void Scene::composeWorld(const World& world, int64_t frame, const Camera& camera,
                         std::span<const Cell> cells, float stride, int64_t facing, bool running) {
    vertices.clear();
    player = {};
    light = lightOfHour(world.minute);
    fog = 1;
    viewport = camera.viewport;
    artAnchor = {0, 0};
    artScale = 1;
    if (cells.empty()) return;

    FrameValues f{.world = world,
                  .camera = camera,
                  .frame = frame,
                  .season = world.season(),
                  .day = dayNumber(world.minute),
                  .nearby = world.nearbyInteraction(),
                  .player = world.player(),
                  .revived = world.pearsRipe()};
    groupNearHares(f);
    for (const Cell c : cells) drawCell(*this, f, c, stride, facing, running);
}

}  // namespace pellmoor
