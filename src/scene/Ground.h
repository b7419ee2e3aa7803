#pragma once
// The ground of a dry cell with its small details, the channel below the sluice, the dry bed of
// the orchard basin and the three small landmarks. All of them draw in the art coordinates the
// world scene sets up for the cell: `artAnchor` at the cell's anchor and `artScale` 2.
#include <array>
#include <cstdint>
#include <optional>

#include "scene/Scene.h"

namespace pellmoor {

// One cell as the world scene prepares it.
struct GroundCell {
    Cell cell;
    float2 anchor;
    std::array<float2, 4> corners;  // top, right, bottom, left, in art coordinates
    World::Cover cover;
    int64_t seed;  // cellHash of the cell
    bool trail = false;                      // World::trail of the cell
    std::optional<World::Conifer> conifer;  // World::conifer of the cell
};

// The bare ground colour of a season, before slope and cover.
float3 seasonGround(Season season);
// The tile colour of a shaded season base on a cover (ground, shore or marsh).
float3 coverTint(float3 base, World::Cover cover, bool onTrail);

// The art point of a world point w, for drawing off the cell's centre.
float2 artPoint(const Camera& camera, float2 anchor, float2 w);

// The tile with its edge skirts, rock, grass, pebbles and, on a channel cell, the channel.
void groundTile(Scene& scene, const GroundCell& g, Season season, const World& world,
                const Camera& camera, int64_t frame);
// A channel cell: bed, edge stones and, once released, the water with its glint.
void channelCell(Scene& scene, const GroundCell& g, const World& world, const Camera& camera,
                 int64_t frame);
// A basin cell before the lake returns: cracked mud, withered reeds on the shallow rim.
void dryBasinBed(Scene& scene, const GroundCell& g);

void stakeGroup(Scene& scene, float2 a);
void sluiceFrame(Scene& scene, float2 a, bool opened);
void hearth(Scene& scene, float2 a, int64_t frame);

}  // namespace pellmoor
