// One cell of water, and the clumps of reeds on marsh, at the water's rim and on the dry basin.
#include <array>

#include "scene/Scene.h"
#include "scene/SpriteArt.h"

namespace pellmoor {

namespace {

using art::deepColor, art::iceColor, art::rippleColor, art::shallowColor, art::sparkleColor;
// The larger ripple first; the smaller one overlaps it and brightens the centre.
constexpr std::array<float, 2> rippleScales{1, 0.65f};

constexpr float3 witheredStem{0.56f, 0.44f, 0.28f};
constexpr float3 greenStem{0.44f, 0.47f, 0.23f};

// Where each reed of a clump stands, and the step its height takes from the seed.
struct Reed {
    float dx;
    float by;
    int64_t heightStep;
};
constexpr std::array<Reed, 4> reedLayout{{{-5, 0, 0}, {-2, 1, 2}, {1, 0, 4}, {4, 1, 6}}};

float3 waterColor(bool shallow, bool frozen) {
    if (frozen) return iceColor;
    return shallow ? shallowColor : deepColor;
}

// Enchanted water: two translucent diamonds that widen and fade over a 108-frame cycle, each
// cell starting at its own step, and a sparkle drifting down in the first half of the cycle.
void ripples(Scene& scene, float2 at, int64_t frame, int64_t seed) {
    const int64_t p = ((frame / 9) + (seed % 12)) % 12;
    const float f = static_cast<float>(p) / 12;
    const float r = 5 * f + 3;
    const float alpha = 0.2f * (1 - f);
    for (float k : rippleScales) {
        scene.quad(at + float2{-r * k, 0}, at + float2{0, -r * k / 3}, at + float2{r * k, 0},
                   at + float2{0, r * k / 3}, rippleColor, false, alpha);
    }
    if (f < 0.5f) {
        scene.rect({at.x + static_cast<float>(seed % 7) - 3, at.y + 3 * f - 2}, 1, 1,
                   sparkleColor, false);
    }
}

}  // namespace

void Scene::lake(float2 at, bool shallow, bool frozen, int64_t frame, int64_t seed,
                 bool enchanted) {
    const float3 w = waterColor(shallow, frozen);
    // The flat footprint of one cell; water does not follow the terrain corners.
    quad(at + float2{0, -5.5f}, at + float2{11, 0}, at + float2{0, 5.5f}, at + float2{-11, 0}, w,
         true, 1);
    if (enchanted && !frozen) ripples(*this, at, frame, seed);
    // The highlight steps through four places every 18 frames; on ice it stands still.
    const int64_t e = frozen ? seed % 4 : ((frame / 18) + (seed % 4)) % 4;
    rect({at.x + static_cast<float>(e) - 4, at.y - 1}, 3, 1, w * 1.17f, true);
    if (seed % 3 == 0) rect({at.x + 2, at.y + 2}, 3, 1, w * 0.83f, true);
}

void Scene::reeds(float2 at, bool winter, int64_t seed) {
    const float3 stem = winter ? witheredStem : greenStem;
    const float3 head = stem * 0.66f;
    const int64_t s = seed % 7;
    for (const Reed& reed : reedLayout) {
        const float h = static_cast<float>(((s + reed.heightStep) % 5) + 3);
        rect({at.x + reed.dx, at.y + reed.by - h}, 1, h, stem, true);
        // The head covers the stem's top two pixels and one to its left.
        rect({at.x + reed.dx - 1, at.y + reed.by - h}, 2, 2, head, true);
    }
}

}  // namespace pellmoor
