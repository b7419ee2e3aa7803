// The cold stone portal on its cell, and the warm pulsing light under whatever object the
// player can use right now.
#include <array>
#include <cmath>
#include <string_view>

#include "scene/Scene.h"
#include "scene/SpriteArt.h"

namespace pellmoor {

namespace {

constexpr float3 glowColor{0.95f, 0.77f, 0.42f};
// Nested diamonds, widest first: the light is strongest at the centre.
constexpr std::array<float, 3> glowScales{1, 0.76f, 0.52f};

}  // namespace

void Scene::arch(float2 at) {
    shadow(at, 14, 3);
    // The last row lies on the foot's row.
    stamp(art::archRows, art::archColors, {at.x - 13, at.y - 25});
}

void Scene::interactionGlow(float2 at, int64_t frame) {
    // A triangle wave over 120 frames: two seconds from faint to bright and back.
    const float t = static_cast<float>(frame % 120);
    const float pulse = (1 - std::fabs(1 - t / 60)) * 0.035f;
    const float alpha = 0.06f + pulse;
    for (float k : glowScales) {
        quad(at + float2{-9 * k, 0}, at + float2{0, -4 * k}, at + float2{9 * k, 0},
             at + float2{0, 4 * k}, glowColor, false, alpha);
    }
}

}  // namespace pellmoor
