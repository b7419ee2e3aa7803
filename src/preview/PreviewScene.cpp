// The two artist views as scenes: the growth study and the scale study.
#include <algorithm>
#include <array>

#include "preview/PreviewScene.h"

namespace pellmoor {
namespace {

constexpr float3 daylight{1, 1, 1};

// Only dusk changes the light. Snow keeps daylight and shows in the ground colour and the needle
// highlights instead.
float3 lightOf(PreviewLighting lighting) {
    return lighting == PreviewLighting::dusk ? Scene::duskLight : daylight;
}

float3 groundOf(PreviewLighting lighting) {
    return lighting == PreviewLighting::snow ? previewSnow : previewGrass;
}

// Growth study layout, in pixels of the standard viewport.
constexpr std::array<float2, 3> spots{float2{74, 109}, float2{180, 109}, float2{286, 109}};
constexpr float2 playerPoint{180, 151};
// Half sizes of each ground diamond. The spots stand 106 pixels apart and a diamond is 86 wide,
// which leaves a gap of 20.
constexpr float tileHalfWidth = 43;
constexpr float tileHalfHeight = 14;
constexpr float magnification = 2;

// Doubles everything drawn since `from` about `anchor`, on the finished clip positions.
void magnify(Scene& scene, size_t from, float2 anchor) {
    // The anchor is converted to clip space first because the vertices already are. It stays fixed
    // while the rest moves away from it: a point 5 pixels left of the foot ends up 10 left.
    const float2 a = scene.viewport.clip(anchor);
    for (size_t i = from; i < scene.vertices.size(); ++i) {
        float2& p = scene.vertices[i].position;
        p = a + magnification * (p - a);
    }
}

Scene growthStudy(const ArtPreview& preview) {
    Scene scene(lightOf(preview.lighting), PellmoorViewport::standard());
    const float3 ground = groundOf(preview.lighting);
    const bool winter = preview.lighting == PreviewLighting::snow;
    for (size_t i = 0; i < spots.size(); ++i) {
        const float2 s = spots[i];
        scene.quad({s.x - tileHalfWidth, s.y}, {s.x, s.y - tileHalfHeight},
                   {s.x + tileHalfWidth, s.y}, {s.x, s.y + tileHalfHeight}, ground, true, 1);
        // Taken after the tile is drawn, so the tile keeps its size and only the subject with its
        // shadow is doubled. Magnify runs to the end of the vertices, so it must follow each
        // subject before anything else is drawn.
        const size_t subject = scene.vertices.size();
        if (i < 2) {
            // Seed 7 fixes the mature trunk height: 12 + 7 % 5 = 14 for the pine, 4 + 2 = 6 for
            // the spruce.
            scene.drawConifer(s, winter, 7, i == 1, preview.frame, preview.stage);
        } else {
            scene.hare(s, preview.stage, preview.frame, 0, false);
        }
        magnify(scene, subject, s);
    }
    const size_t player = scene.vertices.size();
    // Stride 0 is a standing frame, so the figure holds still as a measure while stage and frame
    // change.
    scene.person(playerPoint, 0, 1, false);
    magnify(scene, player, playerPoint);
    return scene;
}

constexpr float2 harePoint{233, 134};

// The ground patch of the scale study with its grass tufts.
void scaleStudyGround(Scene& scene, float3 ground) {
    scene.quad({22, 129}, {180, 77}, {338, 129}, {180, 181}, ground, true, 1);
    for (int x = 64; x <= 294; x += 11) {
        const auto px = static_cast<float>(x);
        // Scatters the tufts over rows 111 to 146 from x alone, so they stay put between frames: x
        // = 64 gives 1088 % 36 + 111 = 119.
        const auto py = static_cast<float>((17 * x) % 36 + 111);
        scene.rect({px, py}, 2, 1, ground * 0.79f, true);
        scene.rect({px + 1, py - 1}, 1, 1, ground * 1.16f, true);
    }
}

}  // namespace

Scene previewScene(const ArtPreview& preview) {
    return preview.scaleStudy ? scaleStudyScene(*preview.scaleStudy, preview.lighting, preview.frame)
                              : growthStudy(preview);
}

Scene scaleStudyScene(const ScalePreview& scalePreview, PreviewLighting lighting, int64_t frame) {
    Scene scene(lightOf(lighting), PellmoorViewport::standard());
    scaleStudyGround(scene, groundOf(lighting));

    // Pine, figure and hare by depth; equal heights keep this order.
    enum class Subject { pine, figure, hare };
    struct Placed {
        Subject subject;
        float2 at;
    };
    std::array<Placed, 3> subjects{Placed{Subject::pine, ScalePreview::pine},
                                   Placed{Subject::figure, scalePreview.player},
                                   Placed{Subject::hare, harePoint}};
    // Smaller y is drawn first, so nearer subjects cover farther ones. With the figure at y 133
    // the order is pine, figure, hare; at 140 the figure comes last.
    std::stable_sort(subjects.begin(), subjects.end(),
                     [](const Placed& a, const Placed& b) { return a.at.y < b.at.y; });
    for (const Placed& placed : subjects) {
        switch (placed.subject) {
            case Subject::pine:
                scene.maturePine(placed.at, lighting == PreviewLighting::snow, 0);
                break;
            case Subject::figure:
                scene.worldPerson(placed.at, scalePreview.stride, scalePreview.facing, false);
                break;
            case Subject::hare:
                scene.hare(placed.at, GrowthStage::mature, frame, 0, false);
                break;
        }
    }
    return scene;
}

}  // namespace pellmoor
